/*
 * Builds the System for post-propagation tests by hand, through CardBench and two free helpers
 * that other tests can share. equipmentNamed returns the first equipment of a name or adds one, so
 * addCard groups cards under it. addPort and addRoute set the fields they are given, and forward
 * delegates to recordRoute, which pushes an input port's route record and sets its hasRoutes flag.
 */
#include "support/CardBench.h"

#include <memory>

namespace mwr_test {

using namespace mwr;

// The returned reference points into the record held by unique_ptr, so it stays valid when later
// records grow the port's vector. The route is held only by pointer and must outlive the port.
Port::RoutePorts& recordRoute(Port& in, Route& route, const std::vector<Port*>& outs) {
    auto record = std::make_unique<Port::RoutePorts>();
    record->route = &route;
    record->outputPorts = outs;
    in.routePorts.push_back(std::move(record));
    in.hasRoutes = true;
    return *in.routePorts.back();
}

Equipment& equipmentNamed(System& system, const std::string& name) {
    for (const auto& held : system.equipments)
        if (held->name == name)
            return *held;
    return *system.addEquipment(std::make_unique<Equipment>(name));
}

Card& CardBench::addCard(const std::string& equipment, const std::string& card, const std::string& type,
                         uint16_t phyNum) {
    return *equipmentNamed(system, equipment).addCard(std::make_unique<Card>(card, type, phyNum));
}

Port& CardBench::addPort(Card& card, const std::string& name, e_port_type type, uint16_t phyNum,
                         PortSpeed speed, bool backbone) {
    auto port = std::make_unique<Port>(type);
    port->name = name;
    port->phyNum = phyNum;
    port->speed = speed;
    port->isBackbone = backbone;
    return *card.addPort(std::move(port));
}

Route& CardBench::addRoute(uint16_t korvanId, uint32_t frameSize, uint32_t interframe, float bandwidth) {
    auto route = std::make_unique<Route>();
    route->setKorvanId(korvanId);
    route->frameSize = frameSize;
    route->interframe = interframe;
    route->bandwidth = bandwidth;
    return *system.addRoute(std::move(route));
}

void CardBench::forward(Route& route, Port& in, const std::vector<Port*>& outs) {
    recordRoute(in, route, outs);
}

} // namespace mwr_test
