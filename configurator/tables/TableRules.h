#pragma once
// Questions about cards, ports and routes that several table generators ask.

#include "model/Card.h"
#include "model/Port.h"
#include "model/Route.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace mwr {

// The status report routes: 0x401 from every card, 0x400 for the ports numbered 0x20.
constexpr uint16_t STATUS_REPORT_ROUTE_400 = 0x400;
constexpr uint16_t STATUS_REPORT_ROUTE_401 = 0x401;

// Route-table indexes of a port: from FIRST_ROUTE_INDEX (0 on ARINC825, ARINC429 and ARM
// ports) to LAST_ROUTE_INDEX, or LAST_ARINC825_INDEX on an ARINC825 port.
constexpr uint16_t FIRST_ROUTE_INDEX = 48;
constexpr uint16_t LAST_ROUTE_INDEX = 4047;
constexpr uint16_t LAST_ARINC825_INDEX = 63;
// Storage indexes of the base station, one or more per route stored on the card.
constexpr uint16_t FIRST_STORAGE_INDEX = 0x30;
constexpr uint16_t LAST_STORAGE_INDEX = 0xFFF;
// Top 4 bits of the base-station storage words (kind 0x8000 + storage index).
constexpr uint64_t STORAGE_WORD_NIBBLE = 0x8;

// A card's own configuration route fills the storage and route indexes up to korvanId - 0x4D0,
// so the loader finds the card's configuration area from the identifier alone. This is the
// end of that range (one past its last index).
inline int ownConfigIndexEnd(const Card& card) { return static_cast<int>(card.korvanId) - 0x4CF; }
bool isOwnConfigRoute(const Card& card, const Route& route);

class AfdxRoute;
class EthMotherRoute;

// The route's Ethernet part for ETH routes only (route type ETH), else null.
const EthMotherRoute* asEthRoute(const Route& route);
// The route's AFDX part for A664P7 routes, else null.
const AfdxRoute* asAfdxRoute(const Route& route);

bool isTargetRoute(const Card& card, const Route& route);
bool isEndSystemRoute(const Card& card, const Route& route);
// The card is an end system of some A664P7 route.
bool isA664P7EndSystem(const Card& card);
// Some application hosted by the card consumes the route in cyclic data mode.
bool isTargetOfCyclicApp(const Card& card, const Route& route);

// 1 when the card queues the route, 0 when it samples it.
uint32_t getStorageMethod(const Route& route, bool isEndSystem, bool isTarget);
uint32_t getStorageMethod(const Route& route, const Card& card);

// Port::getTargetedPorts for a record known to be one of the port's own.
std::vector<Port*> targetedPorts(const Port& port, const Port::RoutePorts& record, const Card& card);

// One record per route identifier over the card's ports (the first met, ports in card order),
// by identifier.
std::vector<const Port::RoutePorts*> getRoutesByKorvanId(const Card& card);

// The first port of the card, in card order, with its record for `route` forwarding to
// `out`; {nullptr, nullptr} when there is none.
struct PortRecord {
    const Port* port = nullptr;
    const Port::RoutePorts* record = nullptr;
};
PortRecord getRoutePortByPortOut(const Card& card, const Route& route, const Port& out);

// Some port of the card forwards a route of this type to `port`.
bool isTransmittingRouteType(const Card& card, const Port& port, RouteType type);

bool isOneOf(e_port_type type, std::initializer_list<e_port_type> types);
bool is10G(const Port& port);

} // namespace mwr
