// Two runs writing into one folder: each writes its own temporaries, and the second waits for
// the first to have put all its files in place, so the folder ends with one run's files.
// A folder held too long, or one that cannot hold a lock, is named with the reason.
#include "model/FileHelpers.h"
#include "model/FolderLock.h"
#include "model/OutputSet.h"
#include "model/TemporaryFile.h"
#include "support/SourceFiles.h"
#include "support/TempFolder.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace mwr;

namespace {
// Long enough never to run out on a loaded machine; the tests never wait it out.
const std::chrono::milliseconds GENEROUS(20000);
const std::chrono::milliseconds SHORT(100);
} // namespace

TEST(TemporaryFile, EachWriterGetsATemporaryOfItsOwnBesideTheFile) {
    const mwr_test::TempFolder folder;
    const std::string path = folder.file("bench.ktb");
    const std::string first = createTemporaryBeside(path);
    const std::string second = createTemporaryBeside(path);
    EXPECT_NE(first, second);
    for (const std::string& temporary : {first, second}) {
        EXPECT_EQ(temporary.rfind(path + ".tmp.", 0), 0u) << temporary;
        EXPECT_EQ(readFullFile(temporary), "");
    }
    mwr_test::writeText(folder.file("plain"), "a file, not a folder\n");
    struct Refused {
        std::string path;
        int reason;
    };
    for (const Refused& refused : {Refused{folder.file("missing/bench.ktb"), ENOENT},
                                   Refused{folder.file("plain/bench.ktb"), ENOTDIR}}) {
        SCOPED_TRACE(refused.path);
        errno = 0;
        EXPECT_EQ(createTemporaryBeside(refused.path), "");
        EXPECT_EQ(errno, refused.reason);
    }
}

TEST(FolderLocks, AFolderHeldElsewhereOrUnfitIsNamedWithTheReason) {
    const mwr_test::TempFolder folder;
    mwr_test::writeText(folder.file("plain"), "a file, not a folder\n");
    {
        const FolderLocks held({{folder.path(), "configuration file"}}, GENEROUS);
        // One run naming a folder twice, in two spellings, takes its lock once.
        EXPECT_EQ(mwr_test::thrownText([&] {
                      FolderLocks other({{folder.path() + "/", "memory report"}}, SHORT);
                  }),
                  "Error - cannot write in the folder " + folder.path() +
                      "/ for the memory report : another korvan_meshwright run is writing in it (waited "
                      "100 ms)");
    }
    EXPECT_EQ(mwr_test::thrownText([&] {
                  FolderLocks once(
                      {{folder.path(), "configuration file"}, {folder.path() + "/.", "memory report"}},
                      SHORT);
              }),
              "");
    EXPECT_EQ(mwr_test::thrownText([&] {
                  FolderLocks unfit({{folder.file("plain"), "application APP1"}}, SHORT);
              }),
              "Error - cannot write in the folder " + folder.file("plain") +
                  " for the application APP1 : Not a directory");
    // The lock files go with the locks.
    EXPECT_EQ(mwr_test::writersLeftovers(folder.path()), std::vector<std::string>());
}

namespace {

// One run's outputs: a streamed configuration file and a plain report, both naming the run.
// The streamed writer may hold the run inside its writing until told to go on.
OutputSet runOutputs(const mwr_test::TempFolder& folder, const std::string& run,
                     const std::function<void()>& whileWriting) {
    OutputSet outputs;
    outputs.addStreamedFile(
        folder.file("bench.ktb"),
        [run, whileWriting](std::ostream& out) {
            out << run << " words\n";
            whileWriting();
        },
        "configuration file");
    outputs.addDirectory(folder.file("lynkware"), "application APP1");
    outputs.addFile(folder.file("lynkware/setup.c"), run + " sources\n", "application APP1");
    outputs.addFile(folder.file("memory.vlmi"), run + " report\n", "memory report");
    return outputs;
}

// What write() threw, as text; empty when it wrote.
std::string writeOutputs(const OutputSet& outputs) {
    return mwr_test::thrownText([&] { outputs.write(); });
}

} // namespace

TEST(FolderLocks, ASecondRunWritingIntoTheFolderWaitsForTheFirst) {
    const mwr_test::TempFolder folder;
    std::promise<void> firstWriting;
    std::promise<void> firstMayGoOn;
    std::shared_future<void> goOn = firstMayGoOn.get_future().share();
    const OutputSet first = runOutputs(folder, "first", [&] {
        firstWriting.set_value();
        goOn.wait_for(GENEROUS);
    });
    const OutputSet second = runOutputs(folder, "second", [] {});

    std::string firstThrown;
    std::thread firstRun([&] { firstThrown = writeOutputs(first); });
    ASSERT_EQ(firstWriting.get_future().wait_for(GENEROUS), std::future_status::ready);
    std::atomic<bool> secondDone{false};
    std::string secondThrown;
    std::thread secondRun([&] {
        secondThrown = writeOutputs(second);
        secondDone = true;
    });
    // The second run cannot have written while the first is still writing.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(secondDone.load());
    firstMayGoOn.set_value();
    firstRun.join();
    secondRun.join();

    EXPECT_EQ(firstThrown, "");
    EXPECT_EQ(secondThrown, "");
    EXPECT_EQ(readFullFile(folder.file("bench.ktb")), "second words\n");
    EXPECT_EQ(readFullFile(folder.file("lynkware/setup.c")), "second sources\n");
    EXPECT_EQ(readFullFile(folder.file("memory.vlmi")), "second report\n");
    EXPECT_EQ(mwr_test::writersLeftovers(folder.path()), std::vector<std::string>());
}
