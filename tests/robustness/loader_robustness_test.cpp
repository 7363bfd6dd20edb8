// korvan_loader on KTB files that are cut short, far too large or noise, in the operations
// that read a file without a card: the range check and the dry runs.
#include <gtest/gtest.h>

#include "ProgramRuns_helpers.h"

namespace robustness {
namespace {

// Both paths come from build-time macros pointing into the build and source trees.
const char *const kLoader = KORVAN_BINARY_DIR "/loader/korvan_loader";
const char *const kKtb = KORVAN_SOURCE_DIR "/tests/loader/fixtures/two_cards.ktb";

// The operations that read the whole file without a card.
const std::vector<std::vector<std::string>> kReadingOperations = {
    {"-c"}, {"-d", "-t", "eth"}, {"-e"}, {"-e", "-N"}};

// Each operation runs in its own fresh folder, so no run sees files left by another; one input
// gives four runs.
std::vector<RunEnd> loadEverywhere(const std::string &ktb) {
    std::vector<RunEnd> ends;
    for (const std::vector<std::string> &operation : kReadingOperations) {
        Scratch folder;
        std::vector<std::string> args{kLoader};
        args.insert(args.end(), operation.begin(), operation.end());
        args.push_back(folder.write("bench.ktb", ktb));
        ends.push_back(runProgram(args, folder.path()));
    }
    return ends;
}

// Reserving first avoids repeated growth for the 200000-copy inputs.
std::string repeated(const std::string &line, size_t times) {
    std::string text;
    text.reserve(line.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += line;
    return text;
}

// The same first line begins most oversized inputs, so they get past the start of the file.
const std::string kBaseStation = "// INIT BASE STATION 0x500 KorvanPCI\n";

// Cut files only need a clean end; a cut that is still valid may exit 0.
TEST(LoaderRobustness, CutFilesEndWithAnExitStatus) {
    for (const HostileInput &input : truncations(readBytes(kKtb))) {
        for (const RunEnd &end : loadEverywhere(input.bytes)) {
            EXPECT_EQ(faultOf(end), "") << input.what;
        }
    }
}

TEST(LoaderRobustness, OversizedFilesEndWithAnExitStatus) {
    const std::vector<HostileInput> inputs = {
        {"a 1 MB data line", kBaseStation + std::string(1u << 20, 'A') + "\n"},
        {"a 1 MB header line", kBaseStation + "// " + std::string(1u << 20, 'x') + "\n"},
        {"200000 blocks", repeated(kBaseStation + "0001000000000100\n", 200000)},
        {"200000 route words", kBaseStation + repeated("8030010C00000038\n", 200000)},
        {"a 1 MB line without line end", std::string(1u << 20, '/')},
    };
    for (const HostileInput &input : inputs) {
        for (const RunEnd &end : loadEverywhere(input.bytes)) {
            EXPECT_EQ(faultOf(end), "") << input.what;
        }
    }
}

TEST(LoaderRobustness, RandomFilesAreRefused) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        // 4096 << seed gives files of 8192, 16384 and 32768 bytes. Noise must both end cleanly and
        // be refused with a nonzero status.
        for (const RunEnd &end : loadEverywhere(randomBytes(seed, 4096u << seed))) {
            EXPECT_EQ(faultOf(end), "") << "seed " << seed;
            EXPECT_NE(end.status, 0) << "seed " << seed;
        }
    }
}

} // namespace
} // namespace robustness
