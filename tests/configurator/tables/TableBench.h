#pragma once
// A lone card built by hand, with route records set directly on its ports, for checking the
// words its table generation writes.
#include "model/Card.h"
#include "model/Port.h"
#include "model/PortKinds.h"
#include "model/Route.h"
#include "model/RouteKinds.h"
#include "support/ThrownText.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace mwr {

// What `action` threw as the configurator prints it; empty when nothing was thrown.
using mwr_test::thrownText;

// The text of a generation error (mwr_generate_exception).
std::string generationError(const std::string& detail);

struct TableBench {
    explicit TableBench(const std::string& cardType = "KorvanBS", uint16_t korvanId = 0x501);

    template <typename P = Port>
    P& addPort(e_port_type type, uint16_t phyNum, PortSpeed speed = PortSpeed::SPEED_1G) {
        auto port = std::make_unique<P>();
        port->type = type;
        port->phyNum = phyNum;
        port->speed = speed;
        port->name = "PORT_" + std::to_string(phyNum);
        return static_cast<P&>(*card->addPort(std::move(port)));
    }

    template <typename R = Route> R& addRoute(uint16_t korvanId, RouteType type = RouteType::KORVAN) {
        auto route = std::make_unique<R>();
        route->korvanId = korvanId;
        route->type = type;
        R& added = *route;
        routes.push_back(std::move(route));
        return added;
    }

    Route& addConfigRoute(uint16_t korvanId);

    // Records the route on the port with its output ports, as propagation would.
    Port::RoutePorts& record(Port& port, Route& route, std::initializer_list<Port*> outputs = {});

    // Generates the table for equipment 1.
    ConfTable& generate(uint16_t eqpPhyNum = 1);

    // The words of one comset, in generation order.
    const std::vector<uint64_t>& comset(uint16_t phyNum);
    // Words whose top 16 bits are within [first, last].
    static std::vector<uint64_t> ofKinds(const std::vector<uint64_t>& words, uint16_t first, uint16_t last);

    std::vector<std::unique_ptr<Route>> routes;
    std::unique_ptr<Card> card;
};

} // namespace mwr
