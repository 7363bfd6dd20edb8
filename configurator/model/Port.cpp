/*
 * Port behaviour that needs no route propagation: reading the port type from its document word,
 * listing the route records by route identifier, and detecting forwarding to a backbone port
 * running at 10G.
 */
#include "model/Port.h"
#include "model/Exceptions.h"
#include "model/Route.h"

#include <algorithm>

namespace mwr {

namespace {
const char* const BAD_PORT_TYPE = "Error - Bad Port type : ";
} // namespace

e_port_type Port::str2_port_type(const std::string& text) {
    e_port_type portType;
    if (!findPortType(text, portType))
        throw mwr_text_exception(BAD_PORT_TYPE + text);
    return portType;
}

void Port::setType(const std::string& text) { type = str2_port_type(text); }

std::vector<Port::RoutePorts*> Port::getRoutePortsSortedByKorvanId() const {
    std::vector<RoutePorts*> records;
    for (const auto& record : routePorts)
        records.push_back(record.get());
    // A stable sort keeps records of equal identifier in insertion order, so the returned list is
    // reproducible from run to run.
    std::stable_sort(records.begin(), records.end(), [](const RoutePorts* a, const RoutePorts* b) {
        return a->route->korvanId < b->route->korvanId;
    });
    return records;
}

bool Port::hasRouteTo10GoBB() const {
    for (const auto& record : routePorts)
        for (const Port* out : record->outputPorts)
            if (out->isBackbone && out->speed == PortSpeed::SPEED_10G)
                return true;
    return false;
}

} // namespace mwr
