// The korvan_verify command line: reads the three inputs, runs the check, prints the
// report. Exit statuses: 0 no fault, 1 a fault, 2 unreadable input or a bad command line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace korvan::verify {

constexpr int kExitClean = 0;
constexpr int kExitFault = 1;
constexpr int kExitUnreadable = 2;

int runVerify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace korvan::verify
