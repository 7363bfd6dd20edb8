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
std::string exampleRoutes() { return std::string(KORVAN_SOURCE_DIR) + "/tests/verifier/data/example_routes.json"; }

const std::string& exampleKtb() {
  static const std::string path = [] {
    const std::string dir = std::string(KORVAN_BINARY_DIR) + "/tests/verifier/example_run";
    const std::string ktb = dir + "/korvanConfiguration.ktb";
    const std::string command = "mkdir -p " + dir + " && " + KORVAN_BINARY_DIR +
                                "/configurator/korvan_meshwright -i " + exampleBench() +
                                " -e HOST1.PCI_1 -o " + ktb + " -m " + dir + "/lynkware/ >" + dir +
                                "/configurator.log 2>&1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("configurator failed: " + command);
    return ktb;
  }();
  return path;
}

}  // namespace verifier_test
