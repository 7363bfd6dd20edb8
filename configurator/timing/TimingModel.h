#pragma once
// The delay model of shaped traffic: per output port, a FIFO whose delay is its latency plus
// the bursts of the routes leaving by it over its rate; a route's burst grows by its rate times
// the delay of every port it crossed before. docs/timing.md writes the model down with a
// worked example. This part knows ports and flows by index only: the bench is mapped onto it
// in BenchTiming.h.
#include <cstddef>
#include <string>
#include <vector>

namespace mwr {

// The latency of a card that forwards a frame, in microseconds (--timing-latency).
constexpr double DEFAULT_FORWARD_LATENCY_US = 16.0;
// The iteration over a cycle of paths stops when no delay moves by more than this...
constexpr double CYCLE_TOLERANCE_US = 0.001;
// ...and gives up after this many rounds.
constexpr int CYCLE_MAX_ROUNDS = 1000;

struct TimingPortInput {
    std::string name;
    double rateBitsPerUs = 0; // the link's rate C
};

struct TimingPathInput {
    size_t receiver = 0;       // index into the flow's receivers
    std::vector<size_t> ports; // the counted ports crossed, in order
    // False when the first counted port is already on a forwarding card: the transmitter's
    // own port is not counted (an Extern device's, where no hop is recorded).
    bool fromTransmitterCard = true;
};

struct TimingFlowInput {
    std::string name;
    unsigned bagMs = 0; // 0: the route has no BAG
    double frameBits = 0;
    std::vector<std::string> receivers;
    std::vector<TimingPathInput> paths;
};

struct TimingNetwork {
    std::vector<TimingPortInput> ports;
    std::vector<TimingFlowInput> flows;
    double forwardLatencyUs = DEFAULT_FORWARD_LATENCY_US;
};

struct PortTiming {
    bool used = false; // some flow leaves by the port
    double latencyUs = 0;
    double loadPercent = 0;
    bool bounded = true;
    double delayUs = 0;
    std::string reason; // why the port is unbounded
};

constexpr size_t NO_PORT = static_cast<size_t>(-1);

struct ReceiverTiming {
    double boundUs = 0;
    size_t dominatingPort = NO_PORT; // the port of largest delay on the path of the bound
};

struct FlowTiming {
    bool bounded = true;
    std::string reason; // why the flow is unbounded
    double boundUs = 0;
    std::vector<ReceiverTiming> receivers;
};

struct TimingResult {
    std::vector<PortTiming> ports;
    std::vector<FlowTiming> flows;
};

// The flow's rate in bits per microsecond; 0 without a BAG.
double flowRate(const TimingFlowInput& flow);

TimingResult computeTiming(const TimingNetwork& network);

} // namespace mwr
