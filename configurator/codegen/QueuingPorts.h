#pragma once
// The queuing-port elements of a partition description, shared by the application side
// and the card side: at most 20 messages of at most 1518 bytes, polled.
#include "codegen/LineWriter.h"

#include <string>

namespace mwr {

// A port the partition writes into; it discards when full.
void sourceQueuingPort(LineWriter& out, const std::string& portName);
// A port the partition reads from.
void destinationQueuingPort(LineWriter& out, const std::string& portName);

} // namespace mwr
