/*
 * Checks the support helpers: the text forms of the three stage exceptions, the log tracer's level
 * gate, whole-file reads and writes, the all-or-nothing writes of an OutputSet, directory creation
 * and the trailing-slash rule. Each test built on Files gets its own temporary folder, and its
 * path is kept in dir.
 */
#include "support/ThrownText.h"
#include "support/SourceFiles.h"
#include "support/TempFolder.h"
#include "model/Exceptions.h"
#include "model/FileHelpers.h"
#include "model/LogTracer.h"
#include "model/OutputSet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace mwr;

TEST(Exceptions, TextFormsCarryTheStageTitleAndDetail) {
    EXPECT_EQ(mwr_read_exception("detail", "title").toString(),
              "There was an issue during the reading/parsing of the file :\ntitle - detail");
    EXPECT_EQ(mwr_compile_exception("detail", "title").toString(),
              "There was an issue during the route propagation of the file :\ntitle - detail");
    mwr_generate_exception generate("detail");
    EXPECT_EQ(generate.toString(), "There was an issue during the ktb generation :\ndetail");
    // An exception built from the detail alone has an empty title, and its text has no " - "
    // separator.
    EXPECT_TRUE(generate.title.empty());
}

TEST(LogTracer, QuietUnlessLevelOne) {
    LogTracer log;
    EXPECT_EQ(log.d_ll, 0);
    testing::internal::CaptureStdout();
    log.trace("hidden");
    // Output appears only once d_ll is 1, so the captured stdout holds just the second call's
    // line.
    log.d_ll = 1;
    log.trace("shown");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "shown\n");
}

class Files : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so folder exists before dir reads its path.
    const mwr_test::TempFolder folder;
    const std::string dir = folder.path();
};

TEST_F(Files, WholeFilesAreReplacedOrTheWriteFails) {
    const std::string path = dir + "/out.txt";
    writeFullFile(path, "first\n");
    writeFullFile(path, "second\n");
    EXPECT_EQ(readFullFile(path), "second\n");
    // A missing file reads as an empty string instead of throwing.
    EXPECT_EQ(readFullFile(dir + "/missing"), "");
    // When the parent directories do not exist, the write throws, and the message quotes the full
    // target path.
    EXPECT_EQ(mwr_test::thrownText([&] { writeFullFile(dir + "/no/such/dir/out.txt", "x"); }),
              "Error - cannot write the file " + dir + "/no/such/dir/out.txt");
}

// A streamed file is written with the run's other files or, when its writer fails, nothing
// is: the older files stay and no temporary file is left beside them.
TEST_F(Files, AStreamedFileIsWrittenWithTheOthersOrNotAtAll) {
    const std::string plain = dir + "/report.txt";
    const std::string streamed = dir + "/bench.ktb";
    writeFullFile(plain, "old report\n");
    writeFullFile(streamed, "old words\n");
    // Each call builds a fresh set, so the failing run and the succeeding run share no state; the
    // plain file is added after the streamed one.
    auto outputs = [&](bool writerFails) {
        OutputSet set;
        set.addStreamedFile(
            streamed,
            [writerFails](std::ostream& out) {
                out << "new words\n";
                if (writerFails)
                    throw std::string("no path found");
            },
            "configuration file");
        set.addFile(plain, "new report\n", "report");
        return set;
    };
    try {
        outputs(true).write();
        // Reaching this line would mean write() swallowed the writer's exception instead of
        // passing it on unchanged.
        ADD_FAILURE();
    } catch (const std::string& message) {
        EXPECT_EQ(message, "no path found");
    }
    EXPECT_EQ(readFullFile(plain), "old report\n");
    EXPECT_EQ(readFullFile(streamed), "old words\n");
    EXPECT_EQ(mwr_test::writersLeftovers(dir), std::vector<std::string>());
    outputs(false).write();
    EXPECT_EQ(readFullFile(plain), "new report\n");
    EXPECT_EQ(readFullFile(streamed), "new words\n");
    EXPECT_EQ(mwr_test::writersLeftovers(dir), std::vector<std::string>());
}

TEST_F(Files, DirectoriesAreMadeOnce) {
    const std::string sub = dir + "/app";
    EXPECT_FALSE(isDirExists(sub));
    EXPECT_TRUE(makeDir(sub));
    // A second makeDir on an existing directory returns false rather than throwing.
    EXPECT_FALSE(makeDir(sub));
    EXPECT_TRUE(isDirExists(sub));
    writeFullFile(dir + "/plain", "");
    EXPECT_FALSE(isDirExists(dir + "/plain"));
    // A plain file in the way is an error, unlike a directory that already exists.
    EXPECT_THROW(makeDir(dir + "/plain"), mwr::mwr_text_exception);
}

TEST(DirectoryPaths, SlashIsAddedOnlyWhenMissing) {
    // A path ending in a backslash already counts as ending in a separator, and an empty path
    // stays empty instead of becoming "/".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"./lynkware", "./lynkware/"}, {"./lynkware/", "./lynkware/"}, {"C:\\out\\", "C:\\out\\"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(addSlashAtTheEnd(c.first), c.second);
}
