/*
 * Shared pieces of the frame-memory estimates: filters that pick which routes and ports count,
 * report line helpers, and a 32-bit counter that drops the fraction at every step. The helpers
 * keep no state between calls.
 */
#include "tables/TrafficTiming.h"

#include "model/Port.h"
#include "model/Route.h"

#include <cmath>
#include <limits>

namespace mwr {
namespace timing {

namespace {
const char* const NOT_OK = " ------------> not OK ";
const char* const SECTION_END = "**************************";
const char* const RLDRAM_LABEL = "RLDRAM ";
const char* const DDR3_LABEL = "DDR3 ";
// Only ramType 1 selects the RLDRAM label; any other value reads as DDR3.
const uint32_t RLDRAM3 = 1;

// NaN gives 0, values beyond the int32 range clamp to its limits, and the rest truncate toward
// zero: -2.7 gives -2 and 3e9 gives 2147483647.
int32_t truncateToInt32(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
} // namespace

bool isPolicedRoute(const Route& route) { return !route.isConfigRoute && !route.isMmResponseRoute; }

size_t countPolicedRecords(const Port& port) {
    size_t count = 0;
    for (const auto& record : port.routePorts)
        if (isPolicedRoute(*record->route))
            ++count;
    return count;
}

bool isNetworkPort(const Port& port) {
    switch (port.type) {
    case e_port_type::NIOS:
    case e_port_type::PCI:
    case e_port_type::SERVITUDE:
    case e_port_type::ARM:
        return false;
    default:
        return true;
    }
}

bool isTimedTransmitPort(const Port& port) {
    // Unlike isNetworkPort, PCI and ARM ports count here, while backbone ports do not.
    return port.type != e_port_type::NIOS && port.type != e_port_type::SERVITUDE && !port.isBackbone;
}

const char* ramLabel(uint32_t ramType) { return ramType == RLDRAM3 ? RLDRAM_LABEL : DDR3_LABEL; }

void writeRatioLine(std::ostream& report, const char* label, float value) {
    report << label << value;
    // Only values strictly above 1 are flagged; exactly 1 passes.
    if (value > 1)
        report << NOT_OK;
    report << '\n';
}

void writeSectionEnd(std::ostream& report) { report << SECTION_END << '\n'; }

int32_t addTruncating(int32_t total, float value) {
    // The total is turned into a float before the addition, so totals above 2^24 lose their low
    // bits.
    return truncateToInt32(static_cast<float>(total) + value);
}

int32_t truncatingSum(const std::vector<float>& values) {
    // The fraction is dropped after each value: {1.6, 1.6, 1.6} sums to 3, not 4.
    int32_t total = 0;
    for (float value : values)
        total = addTruncating(total, value);
    return total;
}

} // namespace timing
} // namespace mwr
