#pragma once
// --wopanets FILE.xml: the shaped routes of the model, their recorded paths and the network
// they cross, in the WOPANets XML format that published delay-analysis tools read, so a
// user can hold this model's bounds against theirs. Forwarding cards (KorvanBS, KorvanLS)
// are switches, the cards where routes start or end (KorvanPCI, Extern) stations, every
// document link a full-duplex link.
#include "timing/BenchTiming.h"

#include <string>

namespace mwr {

class System;

// `networkName` names the network element (the bench document, as given).
std::string renderWopanets(const System& system, const BenchTiming& timing, const std::string& networkName);

} // namespace mwr
