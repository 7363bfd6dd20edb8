#pragma once
// Small benches for the pipeline tests: bench documents of this folder with placeholders,
// read and configured in one go, and stable text views of what the pipeline computed.
#include "model/System.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace benchtest {

using Substitutions = std::vector<std::pair<std::string, std::string>>;

// The bench document `fileName` of benches/, each placeholder replaced by its text.
std::string benchText(const std::string& fileName, const Substitutions& substitutions);

// Reads the document into a System and runs the configuration pipeline on it.
std::unique_ptr<mwr::System> configure(const std::string& xml,
                                       mwr::TypeSystem typeSystem = mwr::TypeSystem::RAM);
// The same within a given run (its verbose level, its identifier pool).
std::unique_ptr<mwr::System> configure(const std::string& xml, mwr::RunContext& run,
                                       mwr::TypeSystem typeSystem = mwr::TypeSystem::RAM);
// The message the reading or the pipeline stops with, as the configurator prints it; empty
// when the bench is configured without error.
std::string configureError(const std::string& xml, mwr::TypeSystem typeSystem = mwr::TypeSystem::RAM);

// "0x1001": route identifiers as the tests write them.
std::string hexId(unsigned id);
// One line per card: "EQP/CARD/ PORT=state PORT=state ...", ports in card order.
std::string ptpStates(const mwr::System& system);
// The card-level names of the boundary-clock grand masters, separated by blanks.
std::string ptpGrandMasters(const mwr::System& system);
// One line per card: "EQP/CARD/ on|off" followed by the routes the card emits itself,
// " 0x401 -> OUT".
std::string statusReportCards(const mwr::System& system);
// The identifiers of the routes, separated by blanks.
std::string routeIds(const std::vector<mwr::Route*>& routes);
// The application of that name; fails the test when there is none.
mwr::Application& application(const mwr::System& system, const std::string& name);

} // namespace benchtest
