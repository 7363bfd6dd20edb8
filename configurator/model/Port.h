#pragma once
// A port of a card. The base class is the port of kinds without parameters (KORVAN, PCI,
// EXTERN, ARM, NIOS, SERVITUDE); PortKinds.h holds the eight kinds with parameters.
#include "model/ModelTypes.h"
#include "model/SourcePlace.h"
#include "model/PortStat.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mwr {

class Card;
class Route;

class Port {
public:
    // One route's use of this port: the route and the ports of the same card it leaves by
    // (in the order added, without duplicates). Both pointers are non-owning.
    struct RoutePorts {
        Route* route = nullptr;
        std::vector<Port*> outputPorts;
    };

    Port() = default;
    explicit Port(e_port_type portType) : type(portType) {}
    virtual ~Port() = default;

    // Exact document word to port type; other texts throw "Error - Bad Port type : " + text.
    static e_port_type str2_port_type(const std::string& text);
    void setType(const std::string& text);

    // True when some record forwards to a backbone port running at 10G.
    bool hasRouteTo10GoBB() const;

    // --- Document data ---
    uint16_t phyNum = 0;
    bool isBackbone = false;
    PortSpeed speed = PortSpeed::SPEED_1G;
    std::string name;
    SourcePlace place;
    e_port_type type = e_port_type::KORVAN;
    bool ptpActive = false;
    uint32_t msbMask = 0;
    uint32_t lsbMask = 0;
    bool statusReportMonitor = false;
    bool timer0Enabled = false;
    // PCI timers 1 to 5 at indices 1..5; index 0 is unused (timer 0 is only switched on).
    std::array<uint16_t, 6> timerPeriod{};
    uint8_t minRxIfg = 0;
    // Ports of the same card that alone may consume what arrives on this port.
    std::vector<std::string> restrictivePorts;

    // --- Route propagation state ---
    bool isUsedAsOutput = false;
    bool hasRoutes = false;
    // One record per route using the port. Kept in insertion order so that every walk over
    // them is reproducible; consumers that need a meaningful order sort a copy.
    std::vector<std::unique_ptr<RoutePorts>> routePorts;
    // 0 none, 1 master side, 2 slave side of clock synchronisation.
    uint32_t ptpState = 0;
    bool isConfigSpeedPort = false;
    Port* linkedPort = nullptr;

    // --- Route records (propagation/PortRoutes.cpp) ---
    // True when what arrives on this port may be forwarded to `other`.
    bool canPropagateTo(const Port* other) const;
    // The record that carries `route` on this port: the route's own record, or the shared
    // record of its family (special TSN routes of one kind, memory-map responses); or null.
    RoutePorts* findRoutePorts(const Route* route) const;
    // Adds a record for the route unless one already carries it.
    void addRoute(Route* route);
    // Adds `out` to the record carrying the route; throws when the port does not carry it.
    void addOutputPort(Route* route, Port* out);
    // Drops the record of that very route object, if any.
    void removeRoute(const Route* route);

    // The records sorted by route identifier, as a new list (Port.cpp).
    std::vector<RoutePorts*> getRoutePortsSortedByKorvanId() const;

    // --- Route tables (tables/RouteOrder.cpp, tables/PortRouteQueries.cpp) ---
    // The records in route-table order: by identifier on PCI, ARM, backbone and 10G ports;
    // elsewhere after the dichotomic-identifier collision rules, by type, key and identifier.
    std::vector<RoutePorts*> getRoutePortsSorted() const;
    // The output ports of `record` on which its route really leaves `card`.
    std::vector<Port*> getTargetedPorts(const RoutePorts& record, const Card& card) const;
    // Distinct source addresses of the Ethernet and TSN routes of the port, ascending.
    std::vector<uint32_t> getIpSrcSorted() const;
    std::vector<uint64_t> getMacSrcSorted() const;

    // --- Traffic timing of the policing report (tables/PortStatAccess.cpp) ---
    PortStat portStat;
    PortStat& getPortStat() { return portStat; }
    void addPortStatRouteTx(Route* route);
    void addPortStatRouteRx(Route* route);
    // The bit time of the port's own speed.
    void setPortStatFrequency();
    void setPortStatEncapsSize(uint32_t value);
    void setPortStatInterframe(uint32_t value);
    void setPortStatInternalClock(uint32_t value);
};

// Orders a card's ports by physical number.
struct PortPtrComp {
    bool operator()(const std::unique_ptr<Port>& a, const std::unique_ptr<Port>& b) const {
        return a->phyNum < b->phyNum;
    }
};

} // namespace mwr
