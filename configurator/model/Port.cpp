#include "model/Port.h"
#include "model/Exceptions.h"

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

bool Port::hasRouteTo10GoBB() const {
    for (const auto& record : routePorts)
        for (const Port* out : record->outputPorts)
            if (out->isBackbone && out->speed == PortSpeed::SPEED_10G)
                return true;
    return false;
}

} // namespace mwr
