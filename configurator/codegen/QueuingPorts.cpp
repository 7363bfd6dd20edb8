/*
 * Writes the XML QueuingPort elements of a partition description, three lines for a source port
 * and two for a destination. The fixed limits are the same for both.
 */
#include "codegen/QueuingPorts.h"

namespace mwr {

void sourceQueuingPort(LineWriter& out, const std::string& portName) {
    out.line("\t\t<QueuingPort Name=\"", portName, "\" Direction=\"SOURCE\"");
    // Only the source port carries a WhenFull policy.
    out.line("\t\t\tFlowControl=\"POLL\" WhenFull=\"DISCARD\" MaxNbMessage=\"20\"");
    out.line("\t\t\tMaxMessageSize=\"1518\" />");
}

void destinationQueuingPort(LineWriter& out, const std::string& portName) {
    out.line("\t\t<QueuingPort Name=\"", portName, "\" Direction=\"DESTINATION\"");
    out.line("\t\t\tFlowControl=\"POLL\" MaxNbMessage=\"20\" MaxMessageSize=\"1518\" />");
}

} // namespace mwr
