// The port's side of its traffic timing: it hands its own speed and the card constants to
// its PortStat.
#include "model/Port.h"

namespace mwr {

void Port::addPortStatRouteTx(Route* route) { portStat.addRouteTx(route); }

void Port::addPortStatRouteRx(Route* route) { portStat.addRouteRx(route); }

void Port::setPortStatFrequency() { portStat.setFrequency(static_cast<unsigned>(speed)); }

void Port::setPortStatEncapsSize(uint32_t value) { portStat.encapsSize = value; }

void Port::setPortStatInterframe(uint32_t value) { portStat.interframe = value; }

void Port::setPortStatInternalClock(uint32_t value) { portStat.internalClock = value; }

} // namespace mwr
