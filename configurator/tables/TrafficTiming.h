#pragma once
// Pieces shared by the reception and transmission estimates of a card's frame memory
// (TrafficTimingRx.cpp, TrafficTimingTx.cpp).
#include <cstdint>
#include <ostream>
#include <vector>

namespace mwr {

class Port;
class Route;

namespace timing {

// Configuration and memory-map response routes are the card's own service traffic: the
// frame memory budget leaves them out.
bool isPolicedRoute(const Route& route);
size_t countPolicedRecords(const Port& port);

// Ports that face the network, whose frames go through the frame memory: not the card's
// internal ports (NIOS, PCI, SERVITUDE, ARM).
bool isNetworkPort(const Port& port);
// Ports whose own speed limits reading frames out of the frame memory.
bool isTimedTransmitPort(const Port& port);

// "RLDRAM " for ramType 1, "DDR3 " otherwise.
const char* ramLabel(uint32_t ramType);

// label + value, flagged when the value is above 1, and the line end.
void writeRatioLine(std::ostream& report, const char* label, float value);
void writeSectionEnd(std::ostream& report);

// The card's bus-wait counter: 32 bits, the fraction dropped at every addition. A step out
// of its range saturates instead of wrapping.
int32_t addTruncating(int32_t total, float value);
int32_t truncatingSum(const std::vector<float>& values);

} // namespace timing
} // namespace mwr
