#pragma once

#include <string>

namespace verifier_test {

std::string readFile(const std::string& path);
std::string exampleBench();
// The KTB and the route map the configurator writes for the example bench (written once per
// test program).
const std::string& exampleKtb();
const std::string& exampleRoutes();

} // namespace verifier_test
