#include "verifier_helpers.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace verifier_test {

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string exampleBench() { return std::string(KORVAN_SOURCE_DIR) + "/examples/bench/korvanConfiguration.xml"; }
namespace {

// The configurator's run on the example bench, with its route map (once per test program).
const std::string& exampleRun() {
  static const std::string dir = [] {
    const std::string folder = std::string(KORVAN_BINARY_DIR) + "/tests/verifier/example_run";
    const std::string command = "rm -rf " + folder + " && mkdir -p " + folder + " && " + KORVAN_BINARY_DIR +
                                "/configurator/korvan_meshwright -i " + exampleBench() +
                                " -e HOST1.PCI_1 -o " + folder + "/korvanConfiguration.ktb -m " + folder +
                                "/lynkware/ --explore " + folder + "/explore >" + folder +
                                "/configurator.log 2>&1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("configurator failed: " + command);
    return folder;
  }();
  return dir;
}

}  // namespace

const std::string& exampleKtb() {
  static const std::string path = exampleRun() + "/korvanConfiguration.ktb";
  return path;
}

const std::string& exampleRoutes() {
  static const std::string path = exampleRun() + "/explore/routes.json";
  return path;
}

}  // namespace verifier_test
