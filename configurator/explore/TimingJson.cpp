/*
 * Writes the "timing" members of routes and ports from a BenchTiming. A route gets one of three
 * shapes: "outside" with the reason it is not in the model, "unbounded" with the reason it has no
 * bound, or its flow inputs with its bounds. A port gets null, or its load followed by either a
 * delay or "unbounded". Bounds and loads are written as number text through thousandthsText.
 */
#include "explore/TimingJson.h"

#include "explore/JsonWriter.h"
#include "timing/BenchTiming.h"

namespace mwr {

namespace {
const char* const TIMING_KEY = "timing";
const char* const UNBOUNDED_KEY = "unbounded";
} // namespace

void writeRouteTiming(JsonWriter& json, const BenchTiming& timing, const Route& route) {
    json.key(TIMING_KEY).beginObject();
    // A null flow means the route is outside the timing model.
    const FlowTiming* flow = timing.flowTiming(route);
    if (flow == nullptr) {
        json.key("outside").value(timing.outsideReason(route));
    } else if (!flow->bounded) {
        json.key(UNBOUNDED_KEY).value(flow->reason);
    } else {
        // at() throws std::out_of_range when the route has no flow index.
        const TimingFlowInput& input = timing.network.flows[timing.flowIndex.at(&route)];
        json.key("bagMs").value(static_cast<int64_t>(input.bagMs));
        json.key("frameBits").value(static_cast<int64_t>(input.frameBits));
        json.key("boundUs").numberText(thousandthsText(flow->boundUs));
        json.key("receivers").beginArray();
        // Results are paired by index with input.receivers, so both lists must share one order,
        // and the input list must be at least as long.
        for (size_t i = 0; i < flow->receivers.size(); ++i) {
            const ReceiverTiming& receiver = flow->receivers[i];
            json.beginObject();
            json.key("port").value(input.receivers[i]);
            json.key("boundUs").numberText(thousandthsText(receiver.boundUs));
            // NO_PORT means no port dominates the bound, and it is written as empty text.
            json.key("dominatingPort")
                .textOrNull(receiver.dominatingPort != NO_PORT
                                ? timing.network.ports[receiver.dominatingPort].name
                                : std::string());
            json.endObject();
        }
        json.endArray();
    }
    json.endObject();
}

void writePortTiming(JsonWriter& json, const BenchTiming& timing, const Port& port) {
    json.key(TIMING_KEY);
    const PortTiming* sent = timing.portTiming(port);
    // No timing for the port writes null in place of the object.
    if (sent == nullptr) {
        json.null();
        return;
    }
    json.beginObject();
    json.key("loadPercent").numberText(thousandthsText(sent->loadPercent));
    // Exactly one of "delayUs" and "unbounded" follows the load.
    if (sent->bounded)
        json.key("delayUs").numberText(thousandthsText(sent->delayUs));
    else
        json.key(UNBOUNDED_KEY).value(sent->reason);
    json.endObject();
}

} // namespace mwr
