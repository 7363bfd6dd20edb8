#pragma once
// Why the entry point of -e cannot send the configuration, for the errors it leads to: the
// steps that use it report what they miss ("equipment does not exist : ...", "no port found
// ..."), this says which part of -e is wrong and what -e needs.
#include "model/PathName.h"

#include <string>

namespace mwr {

class System;

// What -e needs, the end of every cause below.
extern const char* const ENTRY_POINT_NEEDS;

// Empty when the entry point names a KorvanPCI or Extern card of the bench; else the cause,
// naming the equipment or card that is missing or the kind of card that cannot send the
// configuration.
std::string entryPointProblem(const System& system, const PathName& entry);

} // namespace mwr
