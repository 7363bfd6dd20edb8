#include "verifier_helpers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace verifier_test {

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string exampleBench() {
    return std::string(KORVAN_SOURCE_DIR) + "/examples/bench/korvanConfiguration.xml";
}
namespace {

// The configurator's run on the example bench, with its route map (once per test program).
// CTest starts each test in its own process and runs them side by side, so every process
// writes to a folder of its own: a shared one would be emptied under a neighbour's feet.
struct RunFolder {
    std::string path;
    ~RunFolder() { std::filesystem::remove_all(path); }
};

const std::string& exampleRun() {
    static const RunFolder run{[] {
        const std::string folder =
            std::string(KORVAN_BINARY_DIR) + "/tests/verifier/example_run." + std::to_string(getpid());
        const std::string command = "rm -rf " + folder + " && mkdir -p " + folder + " && " +
                                    KORVAN_BINARY_DIR + "/configurator/korvan_meshwright -i " +
                                    exampleBench() + " -e HOST1.PCI_1 -o " + folder +
                                    "/korvanConfiguration.ktb -m " + folder + "/lynkware/ --explore " +
                                    folder + "/explore >" + folder + "/configurator.log 2>&1";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("configurator failed: " + command);
        return folder;
    }()};
    return run.path;
}

} // namespace

const std::string& exampleKtb() {
    static const std::string path = exampleRun() + "/korvanConfiguration.ktb";
    return path;
}

const std::string& exampleRoutes() {
    static const std::string path = exampleRun() + "/explore/routes.json";
    return path;
}

} // namespace verifier_test
