#pragma once
// The rate a port runs at, as the explorer shows it. A network port runs at its speed ("1G");
// a bus port at its bus's rate, which its own parameters give (the dataRate of an ARINC 825
// port, the transmit rate of an ARINC 429 port), not at the speed every port is given by
// default.
#include <string>

namespace mwr {

class PathName;
class Port;
class System;

std::string portRateText(const Port& port);
// The rate of the cable between two ports: that of the end on a bench card, whose parameters
// set the bus (a device outside the bench is described by its port's kind alone); the first
// end's when both or neither are. Empty when neither end names a port of the bench.
std::string linkRateText(const System& system, const PathName& first, const PathName& second);

} // namespace mwr
