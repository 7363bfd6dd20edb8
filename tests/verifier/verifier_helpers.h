#pragma once

#include <string>

namespace verifier_test {

std::string readFile(const std::string& path);
std::string exampleBench();
// The KTB and the route map the configurator writes for the example bench (written once per
// test program).
const std::string& exampleKtb();
const std::string& exampleRoutes();

// A bench of tests/verifier/data (by file name), configured once per test program from
// `entry`: the document's path, the KTB and the route map.
struct ConfiguredBench {
    std::string document, ktb, routes;
};
const ConfiguredBench& configuredFixture(const std::string& name, const std::string& entry);

} // namespace verifier_test
