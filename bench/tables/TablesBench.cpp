// Generation and rendering cost of configuration tables.
#include "model/Card.h"
#include "model/Route.h"
#include "model/System.h"
#include "tables/DefaultKtbFactory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace mwr;

// The whole default configuration: factory, short pipeline and the KTB text.
void DefaultTandrelKtb(benchmark::State& state) {
    // Each iteration builds a System, fills it from the tandrel defaults and generates its KTB
    // text. Factory, pipeline and text generation are all timed.
    for (auto _ : state) {
        System system;
        mwr_default_ktb_factory::fill_with_default_values(system, mwr_default_ktb_factory::tandrel);
        benchmark::DoNotOptimize(system.getKtb());
    }
}
BENCHMARK(DefaultTandrelKtb)->Unit(benchmark::kMillisecond);

// One switch card whose four ports each carry `routes` routes forwarded to the next port.
struct BusyCard {
    // Declared before `card`, so these routes are destroyed after it. The card's port records hold
    // raw Route pointers into this vector.
    std::vector<std::unique_ptr<Route>> routes;
    std::unique_ptr<Card> card;

    explicit BusyCard(unsigned routeCount) : card(std::make_unique<Card>("CARD_1", "KorvanBS", 1)) {
        card->korvanId = 0x501;
        for (uint16_t phyNum = 1; phyNum <= 4; ++phyNum) {
            auto port = std::make_unique<Port>(e_port_type::KORVAN);
            port->phyNum = phyNum;
            port->name = "PORT_" + std::to_string(phyNum);
            card->addPort(std::move(port));
        }
        // Route ids run upward from 0x1001, frame sizes cycle through 64 to 1463, and buffer
        // counts through 1 to 8. For example, n = 1400 gives frame size 64 and one buffer.
        for (unsigned n = 0; n < routeCount; ++n) {
            auto route = std::make_unique<Route>();
            route->korvanId = static_cast<uint16_t>(0x1001 + n);
            route->frameSize = 64 + n % 1400;
            route->nbBuffers = 1 + n % 8;
            // Each route gets one record on every port, forwarding to the next port, and port 4
            // wraps to port 1 ((3+1)%4 = 0). So 500 routes make 2000 records.
            for (size_t p = 0; p < card->ports.size(); ++p) {
                auto record = std::make_unique<Port::RoutePorts>();
                record->route = route.get();
                record->outputPorts.push_back(card->ports[(p + 1) % card->ports.size()].get());
                card->ports[p]->hasRoutes = true;
                card->ports[p]->routePorts.push_back(std::move(record));
            }
            routes.push_back(std::move(route));
        }
    }
};

void BusyCardTables(benchmark::State& state) {
    for (auto _ : state) {
        // Building the card is paused, so only getKtbString is measured.
        state.PauseTiming();
        BusyCard bench(static_cast<unsigned>(state.range(0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench.card->getKtbString(1, TRANSMIT_ALL));
    }
    // Items are routes, so the rate is routes rendered per unit of time.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BusyCardTables)->Arg(500)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
