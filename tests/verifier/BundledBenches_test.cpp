// Every bundled bench document, configured with its route map, checks without fault and
// with every route modelled (docs/verifier.md explains their `twice` warnings).
#include "verifier_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct BundledBench {
    const char* document; // under the source folder
    const char* entry;
};

// The bench documents of the repository that the configurator turns into a KTB. The
// others are fragments or templates (tests/configurator/xml/data, propagation/benches) or
// stop the configurator before its tables ("The port is transmitting eth and afdx":
// base_bench.xml, codegen_golden/middleware).
const std::vector<BundledBench> kBenches = {
    {"examples/bench/korvanConfiguration.xml", "HOST1.PCI_1"},
    {"examples/two-hosts/korvanConfiguration.xml", "HOST1.PCI_1"},
    {"examples/policing/korvanConfiguration.xml", "HOST1.PCI_1"},
    {"tests/configurator/driver/data/two_cards.xml", "HOST1.PCI_1"},
    {"tests/configurator/codegen_golden/overseer/input.xml", "H1.P1"},
    {"tests/configurator/codegen_golden/partitioned/input.xml", "H1.P1"},
};

int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(BundledBenches, CheckClean) {
    const std::string build = KORVAN_BINARY_DIR;
    for (const BundledBench& bench : kBenches) {
        SCOPED_TRACE(bench.document);
        const std::string document = std::string(KORVAN_SOURCE_DIR) + "/" + bench.document;
        std::string dir = build + "/tests/verifier/bundled/" + bench.document;
        const std::string configure =
            "mkdir -p " + dir + " && " + build + "/configurator/korvan_meshwright -i " + document + " -e " +
            bench.entry + " -o " + dir + "/bench.ktb -m " + dir + "/lynkware/ --explore " + dir +
            "/explore >" + dir + "/configurator.log 2>&1";
        ASSERT_EQ(run(configure), 0) << verifier_test::readFile(dir + "/configurator.log");
        const std::string check = build + "/verifier/korvan_verify " + document + " " + dir + "/bench.ktb " +
                                  dir + "/explore/routes.json >" + dir + "/verify.log 2>&1";
        EXPECT_EQ(run(check), 0) << verifier_test::readFile(dir + "/verify.log");
        EXPECT_NE(verifier_test::readFile(dir + "/verify.log").find(" looped, 0 not modelled"),
                  std::string::npos)
            << verifier_test::readFile(dir + "/verify.log");
    }
}
