/*
 * Renders the route map as a single JSON object. renderRouteMap creates a RouteMapWriter whose
 * render writes, through one JsonWriter and in a fixed order: the cards and their ports, the
 * links, the routes with their recorded paths, the applications, the warnings, and the
 * configuration file's line ranges. BenchNames, built once from the System's equipments when the
 * writer is constructed, turns card and port objects back into dotted names. Its at() lookups
 * throw std::out_of_range for any card or port that those equipments do not reach. Timing members
 * are written by the functions of TimingJson.
 */
#include "explore/RouteMap.h"

#include "explore/CardUsage.h"
#include "explore/JsonWriter.h"
#include "explore/PortRate.h"
#include "explore/TimingJson.h"
#include "model/RouteDescription.h"
#include "model/System.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace mwr {

namespace {

// Values of a configuration-file page's "what" member, chosen by isBaseStation.
const char* const BASE_STATION_PAGE = "base station";
const char* const COMSET_PAGE = "comset";

// Names of the bench's cards and ports by object, built once for the whole map.
struct BenchNames {
    // Every card of every equipment, Extern cards included, named "EQUIPMENT.CARD".
    std::map<const Card*, std::string> cards;
    // Lets a port pointer, such as a hop's input or a linked port, be traced back to the card that
    // owns it.
    std::map<const Port*, const Card*> cardOfPort;

    explicit BenchNames(const System& system) {
        for (const auto& equipment : system.equipments)
            for (const auto& card : equipment->cards) {
                cards[card.get()] = equipment->name + "." + card->name;
                for (const auto& port : card->ports)
                    cardOfPort[port.get()] = card.get();
            }
    }

    // Throws std::out_of_range when the port belongs to no card of this System.
    std::string portName(const Port* port) const { return cards.at(cardOfPort.at(port)) + "." + port->name; }
};

class RouteMapWriter {
public:
    // names_ is built from input.system, so all lookups refer to the same System the writer walks.
    explicit RouteMapWriter(const RouteMapInput& input) : in_(input), names_(input.system) {}

    std::string render() {
        json_.beginObject();
        json_.key("format").value(static_cast<int64_t>(ROUTE_MAP_FORMAT));
        json_.key("bench").value(in_.bench);
        json_.key("entryPoint").value(in_.entryPoint);
        writeCards();
        writeLinks();
        writeRoutes();
        writeApplications();
        json_.key("warnings").textArray(in_.warnings);
        writeKtb();
        json_.endObject();
        // The closing newline makes the file end with a line break.
        return json_.text() + "\n";
    }

private:
    // Follows the System's equipment and card order, and includes Extern cards, which the
    // configuration-file map leaves out.
    void writeCards() {
        json_.key("cards").beginArray();
        for (const auto& equipment : in_.system.equipments)
            for (const auto& card : equipment->cards)
                writeCard(*equipment, *card);
        json_.endArray();
    }

    void writeCard(const Equipment& equipment, const Card& card) {
        // at() cannot fail here, because BenchNames was filled by the same walk over equipments
        // and cards.
        const std::string name = names_.cards.at(&card);
        json_.beginObject();
        json_.key("name").value(name);
        json_.key("type").value(cardTypeText(card.type));
        json_.key("korvanId").value(idText(card.korvanId));
        writeLine(card.place);
        json_.key("equipment").value(equipment.name);
        json_.key("ports").beginArray();
        for (const auto& port : card.ports)
            writePort(name, *port);
        json_.endArray();
        json_.key("baseStation").beginObject();
        json_.key("used");
        // A card without a generated table reports null usage rather than 0; the limit is written
        // in every case.
        if (card.tableGenerated)
            json_.value(static_cast<int64_t>(baseStationStorageUsed(card)));
        else
            json_.null();
        json_.key("limit").value(static_cast<int64_t>(baseStationStorageLimit()));
        json_.endObject();
        json_.endObject();
    }

    void writePort(const std::string& cardName, const Port& port) {
        json_.beginObject();
        json_.key("name").value(cardName + "." + port.name);
        json_.key("type").value(portTypeText(port.type));
        json_.key("phyNum").value(static_cast<int64_t>(port.phyNum));
        json_.key("linkedTo");
        // The name of the port at the other end, or null when the port is not linked.
        if (port.linkedPort != nullptr)
            json_.value(names_.portName(port.linkedPort));
        else
            json_.null();
        json_.key("tableLimit").value(static_cast<int64_t>(portTableLimit(port)));
        json_.key("routes").value(static_cast<int64_t>(portRouteCount(port)));
        json_.key("speed").value(portRateText(port));
        json_.key("isBackbone").value(port.isBackbone);
        writePortTiming(json_, in_.timing, port);
        json_.endObject();
    }

    // The element's line in the bench document; null for what the configurator made.
    void writeLine(const SourcePlace& place) {
        json_.key("line");
        if (place.known())
            json_.value(static_cast<int64_t>(place.line));
        else
            json_.null();
    }

    void writeLinks() {
        json_.key("links").beginArray();
        // linkPlaces runs parallel to links, position by position.
        const auto& links = in_.system.links;
        for (size_t i = 0; i < links.size(); ++i) {
            json_.beginObject();
            json_.key("a").value(dottedName(links[i].first));
            json_.key("b").value(dottedName(links[i].second));
            json_.key("speed").value(linkRateText(in_.system, links[i].first, links[i].second));
            // A link with no entry in linkPlaces gets a default-constructed SourcePlace.
            writeLine(i < in_.system.linkPlaces.size() ? in_.system.linkPlaces[i] : SourcePlace());
            json_.endObject();
        }
        json_.endArray();
    }

    void writeRoutes() {
        // Groups the recorded paths by route, keeping their order in recordedPaths.
        std::map<const Route*, std::vector<const RecordedPath*>> paths;
        for (const RecordedPath& recorded : in_.system.recordedPaths)
            paths[recorded.route].push_back(&recorded);
        // Document routes come first in the System, in document order.
        std::vector<size_t> order(in_.system.routes.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        const auto& routes = in_.system.routes;
        // The stable sort orders by identifier and keeps System order among equal identifiers. For
        // example, a document route 0x505, an added route 0x503 and an added route 0x505 come out
        // as 0x503, document 0x505, added 0x505.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return routes[a]->korvanId < routes[b]->korvanId; });
        json_.key("routes").beginArray();
        for (size_t index : order)
            writeRoute(*routes[index], paths[routes[index].get()]);
        json_.endArray();
    }

    void writeRoute(const Route& route, const std::vector<const RecordedPath*>& paths) {
        const RouteDescription description = describeRoute(route);
        json_.beginObject();
        json_.key("korvanId").value(idText(route.korvanId));
        json_.key("kind").value(description.kind);
        json_.key("type").value(routeTypeText(route.type));
        json_.key("name").value(description.name);
        json_.key("transmitter").textOrNull(dottedName(route.transmitter));
        json_.key("receivers").beginArray();
        for (const PathName& receiver : route.receivers)
            json_.value(dottedName(receiver));
        json_.endArray();
        writeLine(route.place);
        json_.key("addedFor").textOrNull(description.addedFor);
        json_.key("paths").beginArray();
        for (const RecordedPath* path : paths)
            writePath(*path);
        json_.endArray();
        writeRouteTiming(json_, in_.timing, route);
        json_.endObject();
    }

    void writePath(const RecordedPath& recorded) {
        json_.beginArray();
        for (const Hop& hop : recorded.path) {
            // A hop's card is the owner of its input port. A hop with no input port, where the
            // path starts, takes the route's emitter, and a null emitter is written as an empty
            // name.
            const Card* card = hop.in != nullptr ? names_.cardOfPort.at(hop.in) : recorded.emitter;
            json_.beginObject();
            json_.key("card").textOrNull(card != nullptr ? names_.cards.at(card) : "");
            json_.key("in").textOrNull(hop.in != nullptr ? hop.in->name : "");
            json_.key("out").textOrNull(hop.out != nullptr ? hop.out->name : "");
            json_.endObject();
        }
        json_.endArray();
    }

    void writeApplications() {
        json_.key("applications").beginArray();
        for (const auto& application : in_.system.applications) {
            json_.beginObject();
            json_.key("name").value(application->name);
            json_.key("card").textOrNull(
                application->hostCard != nullptr ? names_.cards.at(application->hostCard) : "");
            // An application is written as cyclic exactly when it is not notified.
            json_.key("cyclic").value(!application->isNotified);
            writeRouteIds("reads", application->inputRoutes);
            writeRouteIds("writes", application->outputRoutes);
            writeLine(application->place);
            json_.endObject();
        }
        json_.endArray();
    }

    // Lists routes by their identifier text, in the order the application holds them.
    void writeRouteIds(const char* key, const std::vector<Route*>& routes) {
        json_.key(key).beginArray();
        for (const Route* route : routes)
            json_.value(idText(route->korvanId));
        json_.endArray();
    }

    void writeKtb() {
        json_.key("ktb").beginObject();
        json_.key("sections").beginArray();
        // Sections appear in the order mapKtbLines produced them; empty configuration text gives
        // an empty array.
        for (const KtbSectionRange& section : in_.ktb) {
            json_.beginObject();
            json_.key("name").value(section.name);
            writeRange(section.first, section.last);
            json_.key("cards").beginArray();
            for (const KtbCardRange& card : section.cards)
                writeKtbCard(card);
            json_.endArray();
            json_.endObject();
        }
        json_.endArray();
        json_.endObject();
    }

    void writeKtbCard(const KtbCardRange& card) {
        json_.beginObject();
        json_.key("card").value(card.card);
        json_.key("korvanId").value(idText(card.korvanId));
        writeRange(card.first, card.last);
        json_.key("pages").beginArray();
        for (const KtbPageRange& page : card.pages) {
            json_.beginObject();
            json_.key("comset").value(static_cast<int64_t>(page.comset));
            json_.key("what").value(page.isBaseStation ? BASE_STATION_PAGE : COMSET_PAGE);
            // Empty for base-station pages.
            json_.key("port").textOrNull(page.port);
            json_.key("ports").textArray(page.ports);
            writeRange(page.first, page.last);
            json_.endObject();
        }
        json_.endArray();
        json_.endObject();
    }

    void writeRange(int first, int last) {
        json_.key("first").value(static_cast<int64_t>(first));
        json_.key("last").value(static_cast<int64_t>(last));
    }

    // Held by reference, so the input and everything it points to must outlive the writer.
    const RouteMapInput& in_;
    BenchNames names_;
    JsonWriter json_;
};

} // namespace

std::string idText(unsigned id) { return routeIdText(id); }

// A new writer for each call, so each map starts from an empty JsonWriter.
std::string renderRouteMap(const RouteMapInput& input) { return RouteMapWriter(input).render(); }

} // namespace mwr
