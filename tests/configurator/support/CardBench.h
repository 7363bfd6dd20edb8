#pragma once
// Benches built by hand in code: equipments, cards, ports and routes with the port records
// route propagation would leave, for the steps that come after propagation.
#include "model/System.h"

#include <string>
#include <vector>

namespace mwr_test {

// Records that `route` arrives on `in` and leaves the card by `outs`, as propagation does.
mwr::Port::RoutePorts& recordRoute(mwr::Port& in, mwr::Route& route,
                                   const std::vector<mwr::Port*>& outs = {});

// The equipment of that name, added to the system when it has none yet.
mwr::Equipment& equipmentNamed(mwr::System& system, const std::string& name);

class CardBench {
public:
    mwr::Card& addCard(const std::string& equipment, const std::string& card, const std::string& type,
                       uint16_t phyNum = 1);
    mwr::Port& addPort(mwr::Card& card, const std::string& name, mwr::e_port_type type, uint16_t phyNum,
                       mwr::PortSpeed speed = mwr::PortSpeed::SPEED_1G, bool backbone = false);
    mwr::Route& addRoute(uint16_t korvanId, uint32_t frameSize, uint32_t interframe = 0, float bandwidth = 0);
    // The route arrives on `in` and leaves the card by `outs`.
    void forward(mwr::Route& route, mwr::Port& in, const std::vector<mwr::Port*>& outs = {});

    mwr::System system;
};

} // namespace mwr_test
