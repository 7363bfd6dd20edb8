#include "verifier_helpers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

std::string configure(const std::string& document, const std::string& entry, const std::string& name) {
    const std::string folder =
        std::string(KORVAN_BINARY_DIR) + "/tests/verifier/" + name + "_run." + std::to_string(getpid());
    const std::string command = "rm -rf " + folder + " && mkdir -p " + folder + " && " + KORVAN_BINARY_DIR +
                                "/configurator/korvan_meshwright -i " + document + " -e " + entry + " -o " +
                                folder + "/korvanConfiguration.ktb -m " + folder + "/lynkware/ --explore " +
                                folder + "/explore >" + folder + "/configurator.log 2>&1";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("configurator failed: " + command);
    return folder;
}

const std::string& exampleRun() {
    static const RunFolder run{configure(exampleBench(), "HOST1.PCI_1", "example")};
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

const ConfiguredBench& configuredFixture(const std::string& name, const std::string& entry) {
    static std::map<std::string, std::pair<RunFolder, ConfiguredBench>> runs;
    const auto known = runs.find(name);
    if (known != runs.end())
        return known->second.second;
    const std::string document = std::string(KORVAN_SOURCE_DIR) + "/tests/verifier/data/" + name;
    const std::string folder = configure(document, entry, name.substr(0, name.find('.')));
    auto& run = runs[name];
    run.first.path = folder;
    run.second = {document, folder + "/korvanConfiguration.ktb", folder + "/explore/routes.json"};
    return run.second;
}

} // namespace verifier_test
