// Memory-map responses: every bench card answers the loader's memory reads back to the entry
// point, along the reverse of the configuration routes.
#include "model/Exceptions.h"
#include "model/LogTracer.h"
#include "model/System.h"
#include "propagation/PathSearch.h"
#include "propagation/StepLookups.h"

#include <algorithm>
#include <iostream>
#include <unordered_map>

namespace mwr {

namespace {
const char* const MM_NO_CARD = "addMmResponseRoute Error no card found for the given route ";
const char* const MM_NO_PORT = "addMmResponseRoute Error no port found for the given route ";
const char* const BROADCAST_NO_CARD = "addMmResponseRouteBroadcast Error no card found for the given route ";
const char* const NO_LINKED_PORT = "addMmResponseRouteBroadcast Error no port linked found ";
const char* const RECEIVER_NO_CARD = "Error no card found for the given route ";
const char* const LINKED_NO_CARD = "Error propagate_mm_response_route no card found for the given route ";
const char* const LINKED_NO_PORT = "Error propagate_mm_response_route no port found for the given route ";
const char* const NO_SERVITUDE = "Error - Missing servitude comset on card ";
const char* const NO_PCI = "Error - Missing PCI comset on card ";
const char* const NO_PATH = "ERROR - no path found for trafic route ";
const char* const MM_TRACE = " ------------------- Propagate MM_RESPONSE Route ";
const char* const TRACE_END = " ------------------- ";

// Clears the status-report flag and sets the memory-map-response flag, then hands the route back
// so it can be built inline.
std::unique_ptr<Route> newMmResponseRoute(std::unique_ptr<Route> route) {
    route->isStatusReportRoute = false;
    route->isMmResponseRoute = true;
    return route;
}

// Ports of the entry card on which the responses arrive.
std::vector<const Port*> receivingPorts(const Card& entryCard) {
    std::vector<const Port*> receiving;
    // A bench entry card receives only on its first PCI port, or on none when it has no PCI port.
    // Any other entry card receives on every linked port.
    if (entryCard.isBenchCard()) {
        if (const Port* pci = entryCard.firstPortOfType(e_port_type::PCI))
            receiving.push_back(pci);
        return receiving;
    }
    for (const auto& port : entryCard.ports)
        if (port->linkedPort != nullptr)
            receiving.push_back(port.get());
    return receiving;
}

// A response may only leave a card by a port on which configuration frames arrive.
class ConfigurationExits {
public:
    // Results are cached per port for the lifetime of this object. A port counts as an exit when
    // any route recorded on it is a configuration route.
    bool operator()(const Port& out) {
        auto known = carries.find(&out);
        if (known != carries.end())
            return known->second;
        const bool result = std::any_of(
            out.routePorts.begin(), out.routePorts.end(),
            [](const std::unique_ptr<Port::RoutePorts>& record) { return record->route->isConfigRoute; });
        carries.emplace(&out, result);
        return result;
    }

private:
    std::unordered_map<const Port*, bool> carries;
};

bool leavesByConfigurationPorts(const Path& path, ConfigurationExits& exits) {
    return std::all_of(path.begin(), path.end(), [&exits](const Hop& hop) {
        // Hops with no `in` (the card emits) or no `out` (the route ends) are not exits and pass
        // unchecked.
        return hop.in == nullptr || hop.out == nullptr || exits(*hop.out);
    });
}

// The strict `<` keeps the first of equal lengths; an empty list gives null.
const Path* firstShortest(const PathList& paths) {
    const Path* shortest = nullptr;
    for (const Path& path : paths)
        if (shortest == nullptr || path.size() < shortest->size())
            shortest = &path;
    return shortest;
}
} // namespace

void System::addMmResponseRoute(PathName entry) {
    // Every bench card gets its servitude port here. propagate_mm_response_route throws for a
    // bench card without one, so this must run before propagation.
    for (const auto& equipment : equipments)
        for (const auto& card : equipment->cards)
            if (card->isBenchCard())
                card->addServitudePort();
    Equipment* entryEquipment = findEquipment(entry.equipment);
    const Card* entryCard = cardNamed(*this, entry, MM_NO_CARD);
    const std::vector<const Port*> receiving = receivingPorts(*entryCard);
    // An entry card with no receiving port cannot take responses, and the route is refused.
    if (receiving.empty())
        throw mwr_text_exception(MM_NO_PORT + entry.asString());
    // The first receiving port is handed to the Route constructor, and the loop from index 1 adds
    // the others as receivers.
    auto route = newMmResponseRoute(
        std::make_unique<Route>(PathName(entryEquipment->name, entryCard->name, receiving.front()->name)));
    for (size_t i = 1; i < receiving.size(); ++i)
        route->receivers.emplace_back(entryEquipment->name, entryCard->name, receiving[i]->name);
    addRoute(std::move(route));
}

void System::addMmResponseRouteBroadcast(PathName entry) {
    // The broadcast form targets the far end of each link of the entry card. Servitude and NIOS
    // ports are skipped, and any other unlinked port throws.
    const Card* entryCard = cardNamed(*this, entry, BROADCAST_NO_CARD);
    auto route = newMmResponseRoute(std::make_unique<Route>());
    for (const auto& port : entryCard->ports) {
        if (port->type == e_port_type::SERVITUDE || port->type == e_port_type::NIOS)
            continue;
        if (port->linkedPort == nullptr)
            throw mwr_text_exception(NO_LINKED_PORT);
        const Card* linkedCard = getCardForPort(port->linkedPort);
        route->receivers.emplace_back(getEquipmentForCard(linkedCard)->name, linkedCard->name,
                                      port->linkedPort->name);
    }
    addRoute(std::move(route));
}

void System::propagate_mm_response_route(Route& route) {
    // One cache serves every card, source and receiver of this call.
    ConfigurationExits exits;
    for (const auto& equipment : equipments)
        for (const auto& ownedCard : equipment->cards) {
            Card* card = ownedCard.get();
            // Only bench cards answer memory reads.
            if (!card->isBenchCard())
                continue;
            const PathName cardName = cardLevelName(*equipment, *card);
            if (log().isVerbose())
                std::cout << MM_TRACE << equipment->name << "." << card->name << TRACE_END << "\n";
            Port* servitude = card->findServitudePort();
            if (servitude == nullptr)
                throw mwr_text_exception(NO_SERVITUDE + cardName.asString());
            // Responses start from the servitude port and also from the first NIOS port, if there
            // is one. Each source gets its own path to each receiver.
            std::vector<Port*> sources{servitude};
            if (Port* nios = card->firstPortOfType(e_port_type::NIOS))
                sources.push_back(nios);
            for (Port* source : sources)
                for (const PathName& receiver : route.receivers) {
                    const Card* receiverCard = cardNamed(*this, receiver, RECEIVER_NO_CARD);
                    PathList found;
                    // The receiver is on this same card, so the path is the single hop source →
                    // PCI, with no search.
                    if (receiverCard == card) {
                        Port* pci = card->firstPortOfType(e_port_type::PCI);
                        if (pci == nullptr)
                            throw mwr_text_exception(NO_PCI + cardName.asString());
                        found.push_back({{source, pci}});
                    } else {
                        // Otherwise a search starts behind each linked port that is neither NIOS
                        // nor servitude. The hop source → out is already placed, and cardName is
                        // handed over as visited.
                        for (const auto& out : card->ports) {
                            if (out->type == e_port_type::NIOS || out->type == e_port_type::SERVITUDE)
                                continue;
                            const PathName linked =
                                getPortLinked(PathName(equipment->name, card->name, out->name));
                            if (linked.isEmpty())
                                continue;
                            Equipment* nextEquipment = findEquipment(linked.equipment);
                            Card* next = cardNamed(*this, linked, LINKED_NO_CARD);
                            Port* entry = portNamed(*next, linked, LINKED_NO_PORT);
                            // The exit filter prunes bench-card exits during the search. The
                            // filter at 359 then rechecks every hop, including the seeded source →
                            // out hop, which the search never tested.
                            findPathsLeavingBy(*this, route, nextEquipment, next, entry, receiver,
                                               {{source, out.get()}}, {cardName}, found, std::ref(exits));
                        }
                    }
                    PathList kept;
                    for (Path& path : found)
                        if (leavesByConfigurationPorts(path, exits))
                            kept.push_back(std::move(path));
                    const Path* shortest = firstShortest(kept);
                    // Each source/receiver pair needs a non-empty path, or the whole propagation
                    // stops with the route's identifier.
                    if (shortest == nullptr || shortest->empty())
                        throw mwr_text_exception(NO_PATH + std::to_string(route.korvanId));
                    // Only the first shortest path kept is recorded, once per source and receiver.
                    propagatePath(*shortest, route);
                }
        }
}

} // namespace mwr
