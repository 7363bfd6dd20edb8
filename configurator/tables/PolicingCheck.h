#pragma once
// The policing check: whether the frame memory of every switch card keeps up with the
// traffic routed through it, written as the policing report.
#include <string>

namespace tinyxml2 {
class XMLDocument;
}

namespace mwr {

class System;

// Reads the hardware constants of the constraint document into every card, then writes the
// policing report at reportPath (System::checkPolicing). Errors are thrown as texts.
void check_system(System& system, const tinyxml2::XMLDocument& constraints, const std::string& reportPath);
// The same check; the report's text is returned instead of written when the check passes.
std::string policingReport(System& system, const tinyxml2::XMLDocument& constraints,
                           const std::string& reportPath);

} // namespace mwr
