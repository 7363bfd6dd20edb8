// Which port kinds carry which route types, for the receiver warning: internal and korvan
// ports carry everything, a korvan route goes anywhere, Ethernet and AFDX carry each other's
// frames, and a bus or TSN port carries its own kind only.
#include "propagation/PortUseCheck.h"

#include <gtest/gtest.h>

#include <vector>

using mwr::e_port_type;
using mwr::RouteType;

TEST(PortUse, ReceiverPortKindsCarryTheirOwnRouteTypes) {
    struct Case {
        e_port_type port;
        RouteType route;
        bool carries;
    };
    const std::vector<Case> cases = {
        {e_port_type::ARINC825, RouteType::ETH, false},
        {e_port_type::ARINC825, RouteType::ARINC825, true},
        {e_port_type::ETH, RouteType::A664P7, true},
        {e_port_type::A664P7, RouteType::ETH, true},
        {e_port_type::TSN, RouteType::ETH, false},
        {e_port_type::ETH, RouteType::TSN, false},
        {e_port_type::DISCRET, RouteType::MIL1553, false},
        {e_port_type::ARINC429, RouteType::KORVAN, true},
        {e_port_type::KORVAN, RouteType::ARINC429, true},
        {e_port_type::PCI, RouteType::DISCRET, true},
        {e_port_type::ARM, RouteType::FIBER_CHANNEL, true},
        {e_port_type::EXTERN, RouteType::TSN, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mwr::portCarries(c.port, c.route), c.carries)
            << static_cast<int>(c.port) << " " << static_cast<int>(c.route);
}
