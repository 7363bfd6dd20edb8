/*
 * Both entry points first load the constraint document's constants into the cards, because the
 * policing computations read them; they differ only in whether the report is written or returned.
 */
#include "tables/PolicingCheck.h"

#include "model/System.h"
#include "tables/ConstraintDocument.h"

namespace mwr {

void check_system(System& system, const tinyxml2::XMLDocument& constraints, const std::string& reportPath) {
    readConstraintDocument(system, constraints);
    system.checkPolicing(reportPath);
}

std::string policingReport(System& system, const tinyxml2::XMLDocument& constraints,
                           const std::string& reportPath) {
    readConstraintDocument(system, constraints);
    return system.policingReport(reportPath);
}

} // namespace mwr
