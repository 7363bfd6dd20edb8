// Whole-output tests of code generation: each folder beside this file holds a bench
// (`input.xml`), its `args` ("-e EQUIPMENT.CARD", the entry point) and the files that the
// third configuration of that bench generates (`expected/`), byte for byte and nothing else.
// With KORVAN_REGENERATE_GOLDEN=1 the test rewrites `expected/` instead (regenerate.sh);
// review the diff before committing.
#include "model/PathName.h"
#include "support/SourceFiles.h"
#include "model/System.h"
#include "xml/SystemReader.h"
#include "xml/XmlValidator.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The fixtures are read from the source tree, so regenerating rewrites the checked-in expected/
// folders directly.
const fs::path FIXTURES = fs::path(KORVAN_SOURCE_DIR) / "tests/configurator/codegen_golden";

// Binary mode keeps line endings as they are, so the comparisons are byte for byte.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns the word after the first "-e" that has a word after it; an args file of "-e HOST1.PCI_1"
// gives HOST1.PCI_1. With no such word, a default PathName is returned.
mwr::PathName entryPoint(const fs::path& argsFile) {
    std::istringstream args(readFile(argsFile));
    std::string word;
    while (args >> word)
        if (word == "-e" && args >> word)
            return mwr::PathName(word);
    return mwr::PathName();
}

void generate(const fs::path& fixture, const fs::path& output) {
    const std::string input = (fixture / "input.xml").string();
    mwr::validateXML(input);
    // Whitespace is preserved so the reader sees the text of input.xml as written.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    ASSERT_EQ(document.LoadFile(input.c_str()), tinyxml2::XML_SUCCESS);
    mwr::System system;
    mwr::fill_system(system, document, entryPoint(fixture / "args"), mwr::TypeSystem::FLASH_NVM);
    system.generateApps(output.string());
}

bool regenerating() {
    const char* flag = std::getenv("KORVAN_REGENERATE_GOLDEN");
    return flag != nullptr && std::string(flag) == "1";
}

class GoldenCodegen : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenCodegen, GeneratesExactlyTheExpectedFiles) {
    const fs::path fixture = FIXTURES / GetParam();
    // The process id in the folder name keeps concurrent runs of the same bench from sharing an
    // output folder.
    const fs::path output =
        fs::temp_directory_path() / ("mwr_codegen_golden_" + GetParam() + "_" + std::to_string(::getpid()));
    fs::remove_all(output);
    generate(fixture, output);
    // When regenerating, expected/ is replaced by the fresh output before the comparison, so the
    // checks below only confirm the copy.
    if (regenerating()) {
        fs::remove_all(fixture / "expected");
        fs::copy(output, fixture / "expected", fs::copy_options::recursive);
    }
    const auto produced = mwr_test::readTree(output.string());
    const auto expected = mwr_test::readTree((fixture / "expected").string());
    // The first pass needs each expected file to exist and match. The second pass fails on any
    // extra produced file, so the two sets must be equal.
    for (const auto& [name, text] : expected) {
        auto found = produced.find(name);
        ASSERT_NE(found, produced.end()) << "not generated: " << name;
        EXPECT_EQ(found->second, text) << "differs: " << name;
    }
    for (const auto& [name, text] : produced)
        EXPECT_EQ(expected.count(name), 1u) << "not expected: " << name;
    fs::remove_all(output);
}

// Only subfolders that contain input.xml count as benches. Sorting keeps the order of the tests
// stable.
std::vector<std::string> fixtureNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FIXTURES))
        if (fs::exists(entry.path() / "input.xml"))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test is named after its folder, so a folder name must be a valid googletest parameter name
// (letters, digits and underscores).
INSTANTIATE_TEST_SUITE_P(Benches, GoldenCodegen, ::testing::ValuesIn(fixtureNames()),
                         [](const auto& fixture) { return fixture.param; });

} // namespace
