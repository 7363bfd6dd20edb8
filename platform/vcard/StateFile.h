// The state file tests read: every card's load state as JSON, replaced atomically.
#ifndef KORVAN_PLATFORM_STATEFILE_H
#define KORVAN_PLATFORM_STATEFILE_H

#include "vcard/CardState.h"

#include <string>

namespace korvan::vcard {

std::string renderStateJson(const BenchState &bench);

// Writes `text` to a temporary name beside `path`, then renames it over `path`.
bool writeFileAtomically(const std::string &path, const std::string &text);

} // namespace korvan::vcard

#endif
