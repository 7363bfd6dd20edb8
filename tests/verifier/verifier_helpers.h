#pragma once

#include <string>

namespace verifier_test {

std::string readFile(const std::string& path);
std::string exampleBench();
std::string exampleRoutes();
// The KTB the configurator writes for the example bench (written once per test program).
const std::string& exampleKtb();

}  // namespace verifier_test
