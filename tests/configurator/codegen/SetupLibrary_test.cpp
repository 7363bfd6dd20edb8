// Texts of the middleware setup library: sizes, paddings, table order and the AFDX limit.
#include "model/LogTracer.h"
#include "app_fixture.h"

#include "codegen/Generators.h"
#include "model/Exceptions.h"

#include <gtest/gtest.h>

#include <fstream>

namespace codegentest {
namespace {

using namespace mwr;

// This is the whole setup source of an application with no routes: zero-length tables, a timer
// filled from the header's macros, zero buffer counts and all three table accessors.
const char* const EMPTY_SETUP_C = "/**\n"
                                  " * \\file lynkwrSetup.c\n"
                                  " * \\brief Fill the in and out tables .\n"
                                  " * \\author Meshwright KORVAN\n"
                                  " */\n"
                                  "\n"
                                  "#include <stddef.h>\n"
                                  "#include \"lynkwrSetup.h\"\n"
                                  "\n"
                                  "/**\n"
                                  " * \\brief Memory reservation of the tables.\n"
                                  " */\n"
                                  "        inOutTableStrct    tableInBis[0];\n"
                                  "        inOutTableStrct    tableOutBis[0];\n"
                                  "        inOutTableStrct    tableSysBis[0];\n"
                                  "\n"
                                  "\n"
                                  "/**\n"
                                  " * \\fn void configInit(void)\n"
                                  " * \\brief Initialization function.\n"
                                  " */\n"
                                  "        void configInit(void)\n"
                                  "        {\n"
                                  "\n"
                                  "\n"
                                  "        timerKorvanBis.typeOfClk = KORVAN_CLOCK;\n"
                                  "        timerKorvanBis.numTimerKorvan = NUM_TIMER;\n"
                                  "        timerKorvanBis.idTimerKorvan = IDT_TIMER;\n"
                                  "        timerKorvanBis.valuePeriod = PERIOD;\n"
                                  "\n"
                                  "    }\n"
                                  "\n"
                                  "    int getNbBufferIn(void) {return 0;}\n"
                                  "    int getNbBufferOut(void) {return 0;}\n"
                                  "    int getNbBufferSystem(void) {return 0;}\n"
                                  "\n"
                                  "    inOutTableStrct *getTableSys(void){return tableSysBis;}\n"
                                  "    inOutTableStrct *getTableIn( void){return tableInBis;}\n"
                                  "    inOutTableStrct *getTableOut(void){return tableOutBis;}\n"
                                  "    timerStrct getTimerKorvan(void){return timerKorvanBis;}\n";

TEST(SetupLibrary, EmptyApplicationHasEmptyTablesNoBuffersAndAllAccessors) {
    AppFixture fixture;
    const Application& app = fixture.built();
    // The expected text is compared exactly, so any change of spacing or order fails.
    EXPECT_EQ(lynkwrSetupCText(app), EMPTY_SETUP_C);

    const std::string header = lynkwrSetupHText(app);
    // The header of the empty application declares none of the table accessors, even though the
    // source defines all three.
    for (const char* accessor :
         {"        inOutTableStrct *getTableSys(void);", "        inOutTableStrct *getTableIn (void);",
          "        inOutTableStrct *getTableOut(void);"})
        EXPECT_FALSE(hasLine(header, accessor)) << accessor;
    // The timer define values are checked as literal text.
    EXPECT_TRUE(hasLine(header, "#define NUM_TIMER         0"));
    EXPECT_TRUE(hasLine(header, "#define IDT_TIMER         21"));
    EXPECT_TRUE(hasLine(header, "#define PERIOD      8000"));
}

TEST(SetupLibrary, HeaderDeclaresOnlyTheTablesThatHaveEntries) {
    struct Case {
        Kind kind;
        bool input;
        const char* declared;
    };
    // An ORDER input goes to the system table, a KORVAN input to the in table and an ETH output to
    // the out table. Exactly one accessor is declared each time.
    const std::vector<Case> cases = {
        {Kind::ORDER, true, "        inOutTableStrct *getTableSys(void);"},
        {Kind::KORVAN, true, "        inOutTableStrct *getTableIn (void);"},
        {Kind::ETH, false, "        inOutTableStrct *getTableOut(void);"},
    };
    for (const Case& c : cases) {
        AppFixture fixture;
        if (c.input)
            fixture.input(c.kind, 0x1001, {{"m", 4}});
        else
            fixture.output(c.kind, 0x1001, {{"m", 4}});
        const std::string header = lynkwrSetupHText(fixture.built());
        int declarations = 0;
        for (const std::string& line : splitLines(header))
            declarations += line.find("inOutTableStrct *getTable") != std::string::npos;
        EXPECT_TRUE(hasLine(header, c.declared)) << c.declared;
        EXPECT_EQ(declarations, 1) << c.declared;
    }
}

TEST(SetupLibrary, FrameSizesAndPaddings) {
    struct Case {
        Kind kind;
        uint32_t payload;
        std::vector<std::string> defineLines; // lines of lynkwrDefine.h
        std::vector<std::string> entryLines;  // lines of the output entry
        int paddings; // the korvan frame has one only when its payload is not a multiple of 4
    };
    // For AFDX and ETH, globalSize is the payload plus 19 (45→64, 46→65, 64→83). writtenSize is
    // globalSize rounded up to a multiple of 4: 65→68, 83→84, and for KORVAN 10→12. A payload of 8
    // is already a multiple of 4, so it stays 8.
    const std::vector<Case> cases = {
        {Kind::KORVAN,
         10,
         {"            unsigned char padding[2];"},
         {"            tableOutBis[0].globalSize    = 10;", "            tableOutBis[0].writtenSize   = 12;"},
         3},
        {Kind::KORVAN, 8, {}, {"            tableOutBis[0].writtenSize   = 8;"}, 2},
        {Kind::AFDX,
         45,
         {"#define LYNKWR_AFDX_PAYLOAD_SIZE_MAX  45", "            unsigned char padding[4];"},
         {"            tableOutBis[0].globalSize    = 64;", "            tableOutBis[0].writtenSize   = 64;"},
         2},
        {Kind::AFDX,
         46,
         {"            unsigned char padding[3];"},
         {"            tableOutBis[0].globalSize    = 65;", "            tableOutBis[0].writtenSize   = 68;"},
         2},
        {Kind::ETH,
         64,
         {"#define LYNKWR_ETH_PAYLOAD_SIZE_MAX  64", "            unsigned char padding[2];"},
         {"            tableOutBis[0].payloadOffset = 14;", "            tableOutBis[0].globalSize    = 83;",
          "            tableOutBis[0].writtenSize   = 84;"},
         2},
    };
    for (const Case& c : cases) {
        // Labels any failure in the loop with the case's payload.
        SCOPED_TRACE(c.payload);
        AppFixture fixture;
        fixture.output(c.kind, 0x1001, {{"m", c.payload}});
        const Application& app = fixture.built();
        const std::string define = lynkwrDefineText(app);
        const std::string setup = lynkwrSetupCText(app);
        for (const std::string& line : c.defineLines)
            EXPECT_TRUE(hasLine(define, line)) << line;
        for (const std::string& line : c.entryLines)
            EXPECT_TRUE(hasLine(setup, line)) << line;
        int paddings = 0;
        for (const std::string& line : splitLines(define))
            paddings += line.find("unsigned char padding[") != std::string::npos;
        EXPECT_EQ(paddings, c.paddings);
    }
}

TEST(SetupLibrary, AfdxPayloadBelow45IsRefused) {
    AppFixture fixture;
    fixture.input(Kind::AFDX, 0x1001, {{"small", 44}});
    // The inner catch checks the message and then rethrows, so that EXPECT_THROW still sees the
    // exception. An AFDX payload of 44 is below the stated limit of 45.
    EXPECT_THROW(
        {
            try {
                lynkwrDefineText(fixture.built());
            } catch (const mwr::mwr_text_exception& thrown) {
                const std::string message = thrown.toString();
                EXPECT_EQ(message, "Lynkwr value LYNKWR_AFDX_PAYLOAD_SIZE_MAX cannot be < 45");
                throw;
            }
        },
        mwr::mwr_text_exception);

    // Nothing of the application is written when one of its files fails.
    const mwr_test::TempFolder scratch;
    const std::string folder = scratch.path();
    // Generation throws for the same reason. Neither the Makefile nor the define header exists
    // afterwards, so the failure is found before any of the application's files is written.
    EXPECT_THROW(fixture.app().generateOutput(folder, mwr::LogTracer()), mwr::mwr_text_exception);
    const std::string appFolder = folder + "/APP";
    EXPECT_FALSE(std::ifstream(appFolder + "/Makefile").good());
    EXPECT_FALSE(std::ifstream(appFolder + "/lynkwrDefine.h").good());
}

// Routes are added as KORVAN, AFDX, ETH, but the out table must hold AFDX, then KORVAN, then ETH,
// whatever the order of insertion.
TEST(SetupLibrary, OutputTableHoldsAfdxThenKorvanThenEthernet) {
    AppFixture fixture;
    fixture.output(Kind::KORVAN, 0x1001, {{"B", 4}});
    fixture.output(Kind::AFDX, 0x1002, {{"Z", 45}});
    fixture.output(Kind::ETH, 0x1003, {{"A", 4}});
    const std::string setup = lynkwrSetupCText(fixture.built());
    EXPECT_TRUE(hasLine(setup, "            sprintf(tableOutBis[0].idt,\"Z\");"));
    EXPECT_TRUE(hasLine(setup, "            sprintf(tableOutBis[1].idt,\"B\");"));
    EXPECT_TRUE(hasLine(setup, "            sprintf(tableOutBis[2].idt,\"A\");"));
    // Only the AFDX entry fills a destination MAC, and the Ethernet structure points at index 2,
    // the last entry.
    EXPECT_TRUE(
        hasLine(setup, "            copyTable(afdxStruct->MACdest, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00);"));
    EXPECT_TRUE(hasLine(setup, "            ethStruct = tableOutBis[2].pBufferAddr;"));
}

TEST(SetupLibrary, PolledInputTakesItsDepthInSlots) {
    struct Case {
        std::string typeIn;
        std::vector<std::string> expected;
    };
    // A polled message reserves its slot count (the fifth message field, 5) in korvanBuffer, so
    // the next entry starts at index 5 and the buffer holds 5 + 1 = 6. ONE_READING takes one slot
    // whatever that field holds, giving a start of 1 and a total of 2.
    const std::vector<Case> cases = {
        {"POLLING",
         {"            tableInBis[0].nbMsgMax      = 5;",
          "            tableInBis[0].typeOfMsg    = TYPE_MSG_POLLING;",
          "            memset(tableInBis[0].pBufferAddr, 0x00, 5 * sizeof(lynkwr_korvan));",
          "            tableInBis[1].pBufferAddr = &(korvanBuffer[5]);",
          "        lynkwr_korvan      korvanBuffer[6];"}},
        {"ONE_READING",
         {"            tableInBis[0].nbMsgMax      = 1;",
          "            tableInBis[0].typeOfMsg    = TYPE_MSG_ONE_READING;",
          "            memset(tableInBis[0].pBufferAddr, 0x00, 1 * sizeof(lynkwr_korvan));",
          "            tableInBis[1].pBufferAddr = &(korvanBuffer[1]);",
          "        lynkwr_korvan      korvanBuffer[2];"}},
    };
    for (const Case& c : cases) {
        AppFixture fixture;
        // "a_polled" sorts before "b_next", so the polled message takes table index 0.
        fixture.input(Kind::KORVAN, 0x1001, {{"a_polled", 8, c.typeIn, "", 5}, {"b_next", 8}});
        const std::string setup = lynkwrSetupCText(fixture.built());
        for (const std::string& line : c.expected)
            EXPECT_TRUE(hasLine(setup, line)) << c.typeIn << ": " << line;
    }
}

// The system entries in name order are order0, status0 and zorder. The MIL1553 status route keeps
// index 1 and counts toward the total of 3, but gets no entry and no buffer slot, so zorder at
// index 2 uses korvanBuffer[1].
TEST(SetupLibrary, SystemEntriesOfNonKorvanRoutesKeepTheirIndexWithoutEntry) {
    AppFixture fixture;
    fixture.output(Kind::ORDER, 0x1001, {{"order0", 4}});
    mwr::Route& status = fixture.output(Kind::STATUS, 0x1002, {{"status0", 4}});
    status.type = RouteType::MIL1553;
    fixture.output(Kind::ORDER, 0x1003, {{"zorder", 4}});
    const std::string setup = lynkwrSetupCText(fixture.built());
    EXPECT_TRUE(hasLine(setup, "            tableSysBis[0].pBufferAddr = &(korvanBuffer[0]);"));
    EXPECT_EQ(setup.find("tableSysBis[1]"), std::string::npos);
    EXPECT_TRUE(hasLine(setup, "            tableSysBis[2].pBufferAddr = &(korvanBuffer[1]);"));
    EXPECT_TRUE(hasLine(setup, "    int getNbBufferSystem(void) {return 3;}"));
    // System entries get no SAMPLING message type line.
    EXPECT_FALSE(hasLine(setup, "            tableSysBis[0].typeOfMsg    = TYPE_MSG_SAMPLING;"));
}

TEST(SetupLibrary, ProcessorClockApplication) {
    AppFixture fixture;
    // A CPU timer switches the clock type from KORVAN_CLOCK to PROC_CLOCK.
    fixture.app().timerType = Application::CPU;
    EXPECT_TRUE(hasLine(lynkwrSetupCText(fixture.built()), "        timerKorvanBis.typeOfClk = PROC_CLOCK;"));
}

} // namespace
} // namespace codegentest
