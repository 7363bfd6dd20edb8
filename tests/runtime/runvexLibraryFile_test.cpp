/*
 * Tests runvexLibraryComplete, which returns 0 for an ELF file shorter than its headers declare
 * and 1 otherwise. Also tests runvexSetupOpen, which refuses such a file with the setup open
 * error, a line on standard error and a null handle. The cut files are prefixes of the built timer
 * setup library, written into a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "runvexBinding.h"
#include "runvexLibraryFile.h"
#include "runvexTest_helpers.h"

namespace {

std::string bytesOf(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

// A library cut short used to kill runvex with SIGBUS inside dlopen.
TEST(RunvexLibraryFile, TruncatedLibrariesAreRefusedOthersLeftToTheLoader) {
    const std::string library = bytesOf(SETUP_LOOP_TIMER);
    // Above 4096 bytes, the cuts at 40 bytes, at 1024 bytes and at half the size give three
    // distinct truncations.
    ASSERT_GT(library.size(), 4096u);
    struct Case {
        const char *what;
        std::string bytes;
        int complete;
    };
    const Case cases[] = {
        {"whole library", library, 1},
        {"cut inside the ELF header", library.substr(0, 40), 0},
        {"cut after the program headers", library.substr(0, 1024), 0},
        {"cut in the middle", library.substr(0, library.size() / 2), 0},
        {"not an ELF file", std::string(5000, 'x'), 1},
        {"empty file", std::string(), 1},
    };
    runvextest::TempDir dir;
    for (const Case &c : cases) {
        const std::string path = dir.file("lib.so");
        writeBytes(path, c.bytes);
        EXPECT_EQ(runvexLibraryComplete(path.c_str()), c.complete) << c.what;
    }
    // A missing file and a folder also return 1, which leaves them for the loader to report.
    EXPECT_EQ(runvexLibraryComplete(dir.file("missing.so").c_str()), 1);
    EXPECT_EQ(runvexLibraryComplete(dir.path().c_str()), 1);
}

TEST(RunvexLibraryFile, TruncatedSetupLibraryGivesTheOpenError) {
    runvextest::TempDir dir;
    const std::string path = dir.file("libsetup.so");
    writeBytes(path, bytesOf(SETUP_LOOP_TIMER).substr(0, 3000));
    // A non-null starting value shows that a failed open sets the handle to null.
    void *lib = reinterpret_cast<void *>(1);
    unsigned err = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(runvexSetupOpen(&lib, path.c_str(), &err), RUNVEX_ERROR_OPEN_SETUP_LIB);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "dlopen of " + path +
                  " failed with error : the file is shorter than its ELF headers declare\n");
    // The same code that is returned is also stored in err, as an unsigned value.
    EXPECT_EQ(err, static_cast<unsigned>(RUNVEX_ERROR_OPEN_SETUP_LIB));
    EXPECT_EQ(lib, nullptr);
}
