#pragma once
// The route map's timing members (docs/timing.md, docs/route-map.md): per route its bounds,
// or why it has none, or why it is outside the model; per port the load and delay of what it
// sends.
namespace mwr {

class JsonWriter;
class Port;
class Route;
struct BenchTiming;

// Writes the key "timing" and its object.
void writeRouteTiming(JsonWriter& json, const BenchTiming& timing, const Route& route);
// Writes the key "timing" and its object, or null when no route of the model leaves by the port.
void writePortTiming(JsonWriter& json, const BenchTiming& timing, const Port& port);

} // namespace mwr
