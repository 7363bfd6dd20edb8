/*
 * Tests how runvex loads a setup library and an application library and reads what setup provides.
 * doLoad opens both, libInit fills the global buffer counts, tables and timer from setup, and
 * cVistasPlusWrite finds outputs by name in those tables; doUnload closes them. The open and init
 * calls for each library return their own error codes, and the stderr text they print is checked
 * too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "order/runvexOrder.h"
#include "runvexBinding.h"
#include "runvexState.h"
#include "runvexVistasplus.h"

// The setup library gives two input, three output and two system buffers, and a korvan timer with
// id 22 and period 10000.
TEST(RunvexBinding, SetupLibraryGivesTablesAndClock) {
    runvexOpt opt;
    runvexDefaultOpt(&opt);
    opt.setup = SETUP_LOOP_TIMER;
    opt.app = EXAMPLE_APP;
    runvexLibs libs{};
    unsigned err = 99;
    ASSERT_EQ(doLoad(&opt, &libs, &err), RUNVEX_NO_ERROR);
    ASSERT_EQ(libInit(&libs, &err), RUNVEX_NO_ERROR);
    EXPECT_EQ(nbBufferIn, 2);
    EXPECT_EQ(nbBufferOut, 3);
    EXPECT_EQ(nbBufferSystem, 2);
    EXPECT_EQ(timerKorvan.typeOfClk, KORVAN_CLOCK);
    EXPECT_EQ(timerKorvan.idTimerKorvan, 22);
    EXPECT_EQ(timerKorvan.valuePeriod, 10000u);
    EXPECT_STREQ(tableOut[0].idt, "trackOut"); // AFDX group first, then korvan
    EXPECT_STREQ(tableSys[1].idt, "status0");
    // libInit also resolves the application's bind and reset functions.
    EXPECT_NE(bindFunc, nullptr);
    EXPECT_NE(resetApp, nullptr);
    // The whole output table is not in name order, yet both kinds are found.
    uint32_t value = 1;
    unsigned lookup = 0;
    // counterOut is a korvan output placed after the AFDX group, so the lookup must search the
    // whole table, not only an ordered part of it.
    EXPECT_EQ(cVistasPlusWrite("counterOut", sizeof value, &value, &lookup), RUNVEX_NO_ERROR);
    EXPECT_EQ(lookup, 0u);
    EXPECT_EQ(doUnload(&libs, &err), RUNVEX_NO_ERROR);
}

TEST(RunvexBinding, Refusals) {
    void *lib = nullptr;
    unsigned err = 0;
    // Stderr is captured so the dlopen message can be checked.
    testing::internal::CaptureStderr();
    EXPECT_EQ(runvexSetupOpen(&lib, "/nonexistent/lib.so", &err), RUNVEX_ERROR_OPEN_SETUP_LIB);
    EXPECT_EQ(runvexAppOpen(&lib, "/nonexistent/lib.so", &err), RUNVEX_ERROR_OPEN_APP_LIB);
    const std::string opened = testing::internal::GetCapturedStderr();
    // rfind at position 0 tests that the text starts with this prefix; dlopen's own error follows
    // it.
    EXPECT_EQ(opened.rfind("dlopen of /nonexistent/lib.so failed with error : ", 0), 0u) << opened;

    ASSERT_EQ(runvexAppOpen(&lib, APP_WITHOUT_RESET, &err), RUNVEX_NO_ERROR);
    testing::internal::CaptureStderr();
    // An application library without a reset function opens but fails init.
    EXPECT_EQ(runvexAppInit(lib, &err), RUNVEX_ERROR_INIT_APP_LIB);
    // This failure prints nothing, unlike the setup failure below.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // no message for the application
    EXPECT_EQ(runvexAppClose(lib, &err), RUNVEX_NO_ERROR);

    ASSERT_EQ(runvexSetupOpen(&lib, SETUP_WITHOUT_TIMER, &err), RUNVEX_NO_ERROR);
    testing::internal::CaptureStderr();
    // A setup library without getTimerKorvan fails init, and the dlsym message names the missing
    // symbol.
    EXPECT_EQ(runvexSetupInit(lib, &err), RUNVEX_ERROR_INIT_SETUP_LIB);
    const std::string missing = testing::internal::GetCapturedStderr();
    EXPECT_EQ(missing.rfind("dlsym of getTimerKorvan failed with error : ", 0), 0u) << missing;
    EXPECT_EQ(runvexSetupClose(lib, &err), RUNVEX_NO_ERROR);
}
