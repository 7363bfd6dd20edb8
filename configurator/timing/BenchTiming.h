#pragma once
// The delay model applied to a configured bench: the document routes with their recorded
// paths become flows, the cabled output ports they leave by become ports. The routes the
// configurator added stay outside the model, each with the reason.
#include "timing/TimingModel.h"

#include <map>
#include <string>
#include <vector>

namespace mwr {

class Card;
class Port;
class Route;
class System;

struct OutsideRoute {
    const Route* route;
    std::string reason;
};

struct BenchTiming {
    TimingNetwork network;
    TimingResult result;
    // Model index to bench object, and back.
    std::vector<const Port*> ports;
    std::vector<const Route*> flows;
    std::map<const Port*, size_t> portIndex;
    std::map<const Route*, size_t> flowIndex;
    std::vector<OutsideRoute> outside;
    std::map<const Route*, size_t> outsideIndex;

    // The port's timing, or null when no route of the model leaves by it.
    const PortTiming* portTiming(const Port& port) const;
    // The route's timing, or null when the route is outside the model.
    const FlowTiming* flowTiming(const Route& route) const;
    // The reason a route is outside the model; empty for a route of the model.
    std::string outsideReason(const Route& route) const;
};

// A figure rounded to 0.001, as every timing output writes delays and loads ("277.308").
std::string thousandthsText(double value);

// The model of the bench's document routes, with forwarding cards adding latencyUs.
BenchTiming analyseBenchTiming(const System& system, double forwardLatencyUs = DEFAULT_FORWARD_LATENCY_US);

} // namespace mwr
