// The optional reports of the regular run: policing (-c, -cc) and memory (-M).
#include "CliRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace cli;

namespace {
const std::string DATA = KORVAN_SOURCE_DIR "/tests/configurator/driver/data/";
} // namespace

// The argument order (-M first) differs from the output order. The expected order comes from the
// program: policing report, memory report, ktb, sources, then RUN_DONE.
TEST(Reports, PolicingComesBeforeMemoryThenTheConfiguration) {
    TempFolder folder;
    ProgramRun run =
        runMeshwright({"-M", "memory.vlmi", "-i", DATA + "two_cards.xml", "-c", "policing.pol", "-cc",
                       DATA + "constraints.xml", "-e", "HOST1.PCI_1", "-o", "bench.ktb", "-m", "sources"},
                      folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "The policing file can be found here : policing.pol\n"
                       "The vlmi file can be found here : memory.vlmi\n"
                       "The ktb file can be found here : bench.ktb\n"
                       "The lynkwr setup files can be found here : sources\n" +
                           RUN_DONE);
    // The memory report starts with the entry point's equipment and card.
    EXPECT_EQ(readFile(folder.file("memory.vlmi")).rfind("HOST1.PCI_1\n", 0), 0u);
    EXPECT_TRUE(fileExists(folder.file("policing.pol")));
}

// Giving -cc without -c writes no policing report at its default path. -M works without -e, which
// only adds the warning.
TEST(Reports, EachReportOnlyWhenAsked) {
    TempFolder folder;
    ProgramRun run = runMeshwright(
        {"-i", DATA + "two_cards.xml", "-M", "memory.vlmi", "-cc", DATA + "constraints.xml"}, folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, NO_ENTRY_WARNING + "The vlmi file can be found here : memory.vlmi\n" + RUN_DONE);
    EXPECT_FALSE(fileExists(folder.file("output_policing.pol")));

    // The second run reuses the same folder. With -c and -cc but no -M, only the policing line is
    // printed.
    run = runMeshwright({"-i", DATA + "two_cards.xml", "-c", "p.pol", "-cc", DATA + "constraints.xml"},
                        folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, NO_ENTRY_WARNING + "The policing file can be found here : p.pol\n" + RUN_DONE);
}
