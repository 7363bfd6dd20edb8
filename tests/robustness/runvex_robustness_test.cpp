// runvex on setup and application libraries that are cut short, far too large or noise:
// each is refused with an exit status before any card is touched.
#include <gtest/gtest.h>

#include "ProgramRuns_helpers.h"

namespace robustness {
namespace {

const char *const kRunvex = KORVAN_BINARY_DIR "/runtime/runvex";
const char *const kLibrary = KORVAN_BINARY_DIR "/platform/libkorvan.so";

RunEnd runWith(const Scratch &folder, const std::string &setup, const std::string &app) {
    return runProgram({kRunvex, "-s", setup, "-a", app, "1"}, folder.path(), 60);
}

TEST(RunvexRobustness, BadLibrariesAreRefused) {
    const std::string library = readBytes(kLibrary);
    ASSERT_FALSE(library.empty()) << kLibrary;
    std::vector<HostileInput> inputs = truncations(library);
    inputs.push_back({"random bytes", randomBytes(3, 65536)});
    inputs.push_back({"16 MB of zeros", std::string(16u << 20, '\0')});
    inputs.push_back({"ELF header then noise", library.substr(0, 64) + randomBytes(4, 65536)});
    for (const HostileInput &input : inputs) {
        Scratch folder;
        const std::string path = folder.write("lib.so", input.bytes);
        for (const RunEnd &end : {runWith(folder, path, path), runWith(folder, kLibrary, path)}) {
            EXPECT_EQ(faultOf(end), "") << input.what;
            EXPECT_NE(end.status, 0) << input.what;
        }
    }
    Scratch folder;
    RunEnd end = runWith(folder, folder.path(), folder.path());
    EXPECT_EQ(faultOf(end), "") << "a folder as library";
    EXPECT_NE(end.status, 0);
}

} // namespace
} // namespace robustness
