#pragma once
// What a middleware application's setup library does with the messages of its routes. The
// library holds a table entry only for messages of korvan, AFDX and Ethernet routes; the
// message of a route of any other kind is left out, and the application finds no entry for
// it at run time. A message also has to fit its route's frame: the no-hardware declaration
// of the route (and the card's buffer) holds frames of at most frameSize bytes.
#include "model/BenchWarning.h"

#include <vector>

namespace mwr {

class System;

// An application that writes a message larger than its route's frame would write past the
// end of the frame buffer: throws the text naming the application, the message and the route,
// with the route's place as context. Checked before any source is generated.
void checkWrittenMessagesFitFrames(const System& system);

// For each middleware application, in application order: each message of a route whose kind
// the setup library does not carry, and each message it only reads that is larger than its
// route's frame (every read of it falls short).
std::vector<BenchWarning> setupLibraryWarnings(const System& system);

} // namespace mwr
