/*
 * Builds a System by hand for report tests. addCard finds or creates the equipment by name before
 * adding the card, and addPort and addRoute fill the fields they are given. forward attaches to an
 * input port the record that route propagation would leave, pointing at a route the same system
 * holds. scratchDir gives each test an empty output folder of its own.
 */
#include "ReportBench.h"

#include <filesystem>
#include <memory>

namespace mwr::test {

Card& ReportBench::addCard(const std::string& equipment, const std::string& card, const std::string& type,
                           uint16_t phyNum) {
    Equipment* owner = nullptr;
    // The scan does not stop at a match, so with two equipments of the same name the last one is
    // used.
    for (const auto& held : system.equipments)
        if (held->name == equipment)
            owner = held.get();
    if (!owner)
        owner = system.addEquipment(std::make_unique<Equipment>(equipment));
    return *owner->addCard(std::make_unique<Card>(card, type, phyNum));
}

Port& ReportBench::addPort(Card& card, const std::string& name, e_port_type type, uint16_t phyNum,
                           PortSpeed speed, bool backbone) {
    auto port = std::make_unique<Port>(type);
    port->name = name;
    port->phyNum = phyNum;
    port->speed = speed;
    port->isBackbone = backbone;
    return *card.addPort(std::move(port));
}

Route& ReportBench::addRoute(uint16_t korvanId, uint32_t frameSize, uint32_t interframe, float bandwidth) {
    auto route = std::make_unique<Route>();
    route->setKorvanId(korvanId);
    route->frameSize = frameSize;
    route->interframe = interframe;
    route->bandwidth = bandwidth;
    return *system.addRoute(std::move(route));
}

void ReportBench::forward(Route& route, Port& in, const std::vector<Port*>& outs) {
    auto record = std::make_unique<Port::RoutePorts>();
    record->route = &route;
    record->outputPorts = outs;
    in.routePorts.push_back(std::move(record));
    in.hasRoutes = true;
}

std::string scratchDir(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(KORVAN_BINARY_DIR) / "reports_scratch" / name;
    // remove_all clears what an earlier run wrote and removes nothing when the folder is missing;
    // create_directories then makes the whole chain.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace mwr::test
