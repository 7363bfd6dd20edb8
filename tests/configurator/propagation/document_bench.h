#pragma once
// Bench documents of benches/ with placeholders, read and configured in one go by the
// shared document reader, and stable text views of what the pipeline computed.
#include "model/System.h"
#include "support/DocumentBench.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace benchtest {

using Substitutions = std::vector<std::pair<std::string, std::string>>;

// The bench document `fileName` of benches/, each placeholder replaced by its text.
std::string benchText(const std::string& fileName, const Substitutions& substitutions);

using mwr_test::readBench;
using mwr_test::readFailure;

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
