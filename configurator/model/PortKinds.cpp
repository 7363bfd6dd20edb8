/*
 * Each constructor passes its kind's fixed e_port_type to Port, so a new port object's type
 * matches its class; other fields keep their member defaults.
 */
#include "model/PortKinds.h"

namespace mwr {

EthernetPort::EthernetPort() : Port(e_port_type::ETH) {}
AfdxPort::AfdxPort() : Port(e_port_type::A664P7) {}
TsnPort::TsnPort() : Port(e_port_type::TSN) {}
DiscretPort::DiscretPort() : Port(e_port_type::DISCRET) {}
FiberChannelPort::FiberChannelPort() : Port(e_port_type::FIBER_CHANNEL) {}
MIL1553Port::MIL1553Port() : Port(e_port_type::MIL1553) {}
Arinc825Port::Arinc825Port() : Port(e_port_type::ARINC825) {}
Arinc429Port::Arinc429Port() : Port(e_port_type::ARINC429) {}

} // namespace mwr
