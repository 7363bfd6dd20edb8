// korvan_meshwright on bench documents that are cut short, far too large or noise.
#include <gtest/gtest.h>

#include "ProgramRuns_helpers.h"

namespace robustness {
namespace {

// Paths of the built configurator and of a bench document in the source tree.
const char *const kMeshwright = KORVAN_BINARY_DIR "/configurator/korvan_meshwright";
const char *const kBench = KORVAN_SOURCE_DIR "/examples/bench/korvanConfiguration.xml";

// Each run reads the document as bench.xml with -i and selects HOST1.PCI_1 with -e.
RunEnd configure(const Scratch &folder, const std::string &document) {
    const std::string input = folder.write("bench.xml", document);
    return runProgram({kMeshwright, "-i", input, "-e", "HOST1.PCI_1"}, folder.path());
}

// Opening and closing tags match, so the document is well formed and only its depth is hostile.
std::string nested(size_t depth) {
    std::string text = "<KORVAN_CONFIGURATION>";
    for (size_t i = 0; i < depth; ++i)
        text += "<PHYSICAL_ARCHITECTURE>";
    for (size_t i = 0; i < depth; ++i)
        text += "</PHYSICAL_ARCHITECTURE>";
    return text + "</KORVAN_CONFIGURATION>\n";
}

// When the document has no eqpName="HOST2", it is returned unchanged.
std::string withLongName(const std::string &bench, size_t length) {
    std::string text = bench;
    const std::string name = "eqpName=\"HOST2\"";
    const size_t at = text.find(name);
    return at == std::string::npos
               ? text
               : text.replace(at, name.size(), "eqpName=\"" + std::string(length, 'H') + "\"");
}

// Each cut gets a fresh folder; only a clean end is required, whatever the status.
TEST(MeshwrightRobustness, CutDocumentsEndWithAnExitStatus) {
    for (const HostileInput &input : truncations(readBytes(kBench))) {
        Scratch folder;
        EXPECT_EQ(faultOf(configure(folder, input.bytes)), "") << input.what;
    }
}

TEST(MeshwrightRobustness, OversizedAndRandomDocumentsAreRefused) {
    const std::string bench = readBytes(kBench);
    const std::vector<HostileInput> inputs = {
        {"elements nested 100000 deep", nested(100000)},
        {"a 4 MB equipment name", withLongName(bench, 4u << 20)},
        {"a 4 MB line of blanks before the root", std::string(4u << 20, ' ') + bench},
        {"random bytes", randomBytes(1, 16384)},
        {"random bytes after the declaration",
         "<?xml version=\"1.0\"?>\n<KORVAN_CONFIGURATION>" + randomBytes(2, 8192)},
    };
    for (const HostileInput &input : inputs) {
        Scratch folder;
        RunEnd end = configure(folder, input.bytes);
        EXPECT_EQ(faultOf(end), "") << input.what;
        // Every input here must also be refused with a nonzero status.
        EXPECT_NE(end.status, 0) << input.what;
    }
}

// The parser's namespace lookup walks every open element: nesting is bounded so that a deep
// document is refused at once instead of keeping the validator busy for minutes.
TEST(MeshwrightRobustness, DeepNestingIsRefusedAtOnce) {
    Scratch folder;
    // 300000 levels is far above the 256-level limit in the expected message.
    RunEnd end = configure(folder, nested(300000));
    EXPECT_EQ(faultOf(end), "");
    // The refusal must exit with status 255 and name the limit on the error stream.
    EXPECT_EQ(end.status, 255);
    EXPECT_NE(end.errors.find("Validation stopped: elements nested deeper than 256 levels\n"),
              std::string::npos)
        << end.errors;
}

} // namespace
} // namespace robustness
