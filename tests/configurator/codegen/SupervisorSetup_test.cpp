// The supervisor's setup library: one table of order and status entries.
#include "model/LogTracer.h"
#include "app_fixture.h"

#include "codegen/Generators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace codegentest {
namespace {

using namespace mwr;

// Row 0 as ten lines: a blank line, then the nine assignments. The test matches them as one block,
// so their order is checked too. pexalId 4097 is 0x1001, the identifier given below to the route
// of order0.
const std::vector<std::string> FIRST_ENTRY = {
    "",
    "            tableSys[0].pBufferAddr = &(korvanBuffer[0]);",
    "            tableSys[0].typeOfFrm  = TYPE_FRM_KORVAN;",
    "            tableSys[0].payloadSize   = 4;",
    "            tableSys[0].payloadOffset = 0;",
    "            tableSys[0].globalSize    = 4;",
    "            tableSys[0].writtenSize   = 4;",
    "            tableSys[0].pexalId       = 4097;",
    "            sprintf(tableSys[0].idt,\"order0\");",
    "            memset(tableSys[0].pBufferAddr, 0x00, sizeof(lynkwr_korvan));",
};

// The loop adds the routes interleaved: order n gets 0x1001 + 2n and status n gets 0x1002 + 2n.
// The checks below still want rows 0 to 2 for order0..order2 and rows 3 to 5 for status0..status2.
// So the rows follow the message names, not the order in which the routes were added.
TEST(SupervisorSetup, OneEntryPerOrderAndStatusMessageSortedByName) {
    AppFixture fixture("SUP", Application::OVERSEER);
    for (uint16_t n = 0; n < 3; ++n) {
        fixture.input(Kind::ORDER, static_cast<uint16_t>(0x1001 + 2 * n), {{"order" + std::to_string(n), 4}});
        fixture.input(Kind::STATUS, static_cast<uint16_t>(0x1002 + 2 * n),
                      {{"status" + std::to_string(n), 4}});
    }
    // The static_cast holds because the fixture was made with Application::OVERSEER.
    // nbSupervisedApps is set after built() and before generation, and it is what getNbLynkwr must
    // return (3 here).
    auto& overseer = static_cast<Overseer&>(fixture.built());
    overseer.nbSupervisedApps = 3;
    const std::string text = supSetupCText(overseer);
    const auto all = splitLines(text);

    // Row 0 is found by its first assignment. The slice then runs from the line before it (the
    // blank line) to eight lines after it, ten lines in all, to match FIRST_ENTRY.
    const auto first = std::find(all.begin(), all.end(), FIRST_ENTRY[1]);
    ASSERT_NE(first, all.end());
    EXPECT_EQ(std::vector<std::string>(first - 1, first + 9), FIRST_ENTRY);
    const std::vector<std::string> names = {"order0", "order1", "order2", "status0", "status1", "status2"};
    // Row x must hold both the name at position x and buffer slot x, so each row owns the buffer
    // with its own index.
    for (size_t x = 0; x < names.size(); ++x) {
        const std::string at = std::to_string(x);
        EXPECT_TRUE(hasLine(text, "            sprintf(tableSys[" + at + "].idt,\"" + names[x] + "\");"));
        EXPECT_TRUE(
            hasLine(text, "            tableSys[" + at + "].pBufferAddr = &(korvanBuffer[" + at + "]);"));
    }
    // Six rows come from three order routes plus three status routes, each with one message, and
    // each row has one korvanBuffer slot.
    EXPECT_TRUE(hasLine(text, "        inOutTableStrct    tableSys[6];"));
    EXPECT_TRUE(hasLine(text, "        lynkwr_korvan         korvanBuffer[6];"));
    EXPECT_TRUE(hasLine(text, "    int getNbBufferSystem(void) {return 6;}"));
    EXPECT_TRUE(hasLine(text, "    int getNbLynkwr(void) {return 3;}"));
    // The literal is split after \xc3\xa9 because a hex escape takes every hex digit after it, and
    // the following "e" would otherwise be read as part of the escape.
    EXPECT_TRUE(hasLine(text, " * \\brief Fonction d'initialisation des donn\xc3\xa9"
                              "es de LYNKWR."));
}

// There are four inputs. A fiber-channel status route sits at row 1 and is not written out, and a
// KORVAN route's message ("health") gets no row text. Yet the table is still declared with four
// rows, and order2 lands at row 2 with buffer slot 1.
TEST(SupervisorSetup, OtherRouteKindsKeepTheirRowAndOrdinaryInputsOnlyEnlargeTheTable) {
    AppFixture fixture("SUP", Application::OVERSEER);
    fixture.input(Kind::ORDER, 0x1001, {{"order0", 4}});
    // input() returns the stored Route, so its type can be changed in place before built() is
    // called.
    fixture.input(Kind::STATUS, 0x1002, {{"order1", 4}}).type = RouteType::FIBER_CHANNEL;
    fixture.input(Kind::ORDER, 0x1003, {{"order2", 4}});
    fixture.input(Kind::KORVAN, 0x1004, {{"health", 6}});
    const std::string text = supSetupCText(static_cast<Overseer&>(fixture.built()));
    EXPECT_EQ(text.find("tableSys[1]"), std::string::npos);
    EXPECT_TRUE(hasLine(text, "            tableSys[2].pBufferAddr = &(korvanBuffer[1]);"));
    EXPECT_EQ(text.find("health"), std::string::npos);
    EXPECT_TRUE(hasLine(text, "        inOutTableStrct    tableSys[4];"));
}

TEST(SupervisorSetup, OverseerWritesItsOwnFilesOnly) {
    AppFixture fixture("SUP", Application::OVERSEER);
    const mwr_test::TempFolder scratch;
    const std::string folder = scratch.path();
    fixture.app().generateOutput(folder, mwr::LogTracer());
    for (const char* name : {"Makefile", "lynkwrDefine.h", "supSetup.h", "supSetup.c"})
        EXPECT_TRUE(std::ifstream(folder + "/SUP/" + name).good()) << name;
    for (const char* name : {"lynkwrSetup.h", "lynkwrSetup.c", "lynkwrNoHardwareSetup.c"})
        EXPECT_FALSE(std::ifstream(folder + "/SUP/" + name).good()) << name;
}

} // namespace
} // namespace codegentest
