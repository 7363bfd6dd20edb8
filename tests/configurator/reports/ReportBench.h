#pragma once
// Small benches built in code for the report tests: equipments, cards, ports and routes
// with the port records route propagation would leave, and a scratch folder for reports.
#include "model/System.h"

#include <string>
#include <vector>

namespace mwr::test {

class ReportBench {
public:
    Card& addCard(const std::string& equipment, const std::string& card, const std::string& type,
                  uint16_t phyNum = 1);
    Port& addPort(Card& card, const std::string& name, e_port_type type, uint16_t phyNum,
                  PortSpeed speed = PortSpeed::SPEED_1G, bool backbone = false);
    Route& addRoute(uint16_t korvanId, uint32_t frameSize, uint32_t interframe = 0, float bandwidth = 0);
    // The route arrives on `in` and leaves the card by `outs`.
    void forward(Route& route, Port& in, const std::vector<Port*>& outs = {});

    System system;
};

// A fresh folder under the test build tree, emptied first.
std::string scratchDir(const std::string& name);

} // namespace mwr::test
