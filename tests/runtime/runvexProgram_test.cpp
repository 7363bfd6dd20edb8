// Runs of the runvex program against the virtual card, with the loop setup library and the
// example application: each step writes its number and reads back the previous one.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "runvexTest_helpers.h"

using runvextest::ProcessResult;
using runvextest::word;
using runvextest::wordOf;

namespace {

const uint32_t kCounterChannel = 4097;
const uint32_t kTrackChannel = 4098;
const uint32_t kFrameIoChannel = 4099;
const uint32_t kOrderChannel = 4112;
const uint32_t kStatusChannel = 4113;

std::string summary(const std::string &setup, const std::string &clockLine, int cycles,
                    const std::string &monitoring = "\tActivation of monitoring    : NO\n") {
    return "Starting program with these options :\n"
           "\tSetup library               : " +
           setup +
           "\n"
           "\tApplication library         : " EXAMPLE_APP "\n" +
           monitoring + clockLine +
           "\tPeriod (us)                 : 10000\n"
           "\tNumber of iterations        : " +
           std::to_string(cycles) + "\n\n";
}

const std::string kProcessorClock = "\tChosen clock    \t    : PROCESSOR\n";
const std::string kCardClock = "\tChosen clock                : KORVAN\n";

// What the example application prints in step n of a loop: the values of step n - 1.
std::string loopSteps(int from, int to) {
    std::string text;
    for (int n = from; n <= to; ++n)
        text += "app: step " + std::to_string(n) + " counterIn " + std::to_string(n - 1) + "\napp: step " +
                std::to_string(n) + " trackIn " + std::to_string(n - 1) + "\n";
    return text;
}

// The text without the lines that start with any of `starts`.
std::string withoutLines(const std::string &text, const std::vector<std::string> &starts) {
    std::string kept;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        bool dropped = false;
        for (const std::string &line : starts)
            dropped = dropped || text.compare(start, line.size(), line) == 0;
        if (!dropped)
            kept += text.substr(start, end - start);
        start = end;
    }
    return kept;
}

// A busy machine may overrun a 10 ms cycle now and then; the loop reports it, goes on, and
// sums the overruns up at the end.
std::string withoutOverruns(const std::string &out) {
    return withoutLines(out, {"The number of clock cycle overflow is more than ", "Overruns: "});
}

// What a card-timer overrun prints on the error stream.
std::string withoutOverrunErrors(const std::string &err) {
    return withoutLines(err, {"\tLynkwr - Clock overflow"});
}

size_t occurrences(const std::string &text, const std::string &part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class RunvexProgram : public testing::Test {
protected:
    void SetUp() override {
        if (!runvextest::haveVirtualCard())
            GTEST_SKIP() << "korvan_vcard is not built";
    }

    ProcessResult run(std::vector<std::string> args) {
        args.insert(args.begin(), RUNVEX_PATH);
        ProcessResult r = runvextest::runProgram(args, work.path());
        r.out = withoutOverruns(r.out);
        return r;
    }

    runvextest::TempDir work;
};

} // namespace

TEST_F(RunvexProgram, LoopsOnTheProcessorClock) {
    runvextest::VirtualCard card;
    ASSERT_TRUE(card.ready());
    const ProcessResult r = run({"-s", SETUP_LOOP_PROC, "-a", EXAMPLE_APP, "5"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "app: init\n" + summary(SETUP_LOOP_PROC, kProcessorClock, 5) + loopSteps(2, 5) +
                         "app: reset after 5 steps\nEnd of Lynkwr\n");
    EXPECT_EQ(r.err, "");
    // The frameIO_ output went out once, before the application started.
    EXPECT_EQ(card.drain(kFrameIoChannel, 8),
              (std::vector<std::vector<uint8_t>>{std::vector<uint8_t>(8, 0)}));
    const auto counters = card.drain(kCounterChannel, 4);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(wordOf(counters[0]), 5u);
}

TEST_F(RunvexProgram, LoopsOnTheCardTimer) {
    runvextest::VirtualCard card({"--timer", "1:10000"});
    ASSERT_TRUE(card.ready());
    const ProcessResult r = run({"-s", SETUP_LOOP_TIMER, "-a", EXAMPLE_APP, "4"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "app: init\n" + summary(SETUP_LOOP_TIMER, kCardClock, 4) + loopSteps(2, 4) +
                         "app: reset after 4 steps\nEnd of Lynkwr\n");
}

TEST_F(RunvexProgram, CardTimerThatNeverTicksTimesOut) {
    runvextest::VirtualCard card; // no timer
    ASSERT_TRUE(card.ready());
    runvextest::Child child({RUNVEX_PATH, "-s", SETUP_LOOP_TIMER, "-a", EXAMPLE_APP, "2"}, work.path());
    ASSERT_TRUE(child.waitForOutput("Starting program"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // a few 100 ms time-outs
    child.signal(SIGTERM);
    ProcessResult r = child.wait();
    r.out = withoutOverruns(r.out);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("\tLynkwr - Timeout korvan timer error\n"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("app: reset after 0 steps\n"), std::string::npos);
}

// Frames queued before the run reach the polled input of 4 slots in the first step.
TEST_F(RunvexProgram, PolledInputIsReadOldestFirst) {
    struct Case {
        uint32_t frames;
        std::string err;
        std::string stepOne;
    } cases[] = {
        {3, "", "app: step 1 counterIn 101\napp: step 1 counterIn 102\napp: step 1 counterIn 103\n"},
        {6, "The software fifo is full for message <counterIn>\n", // the newest 4 are kept
         "app: step 1 counterIn 103\napp: step 1 counterIn 104\n"
         "app: step 1 counterIn 105\napp: step 1 counterIn 106\n"},
    };
    for (const Case &c : cases) {
        runvextest::VirtualCard card;
        ASSERT_TRUE(card.ready());
        for (uint32_t v = 1; v <= c.frames; ++v)
            ASSERT_TRUE(card.send(kCounterChannel, word(100 + v)));
        const ProcessResult r = run({"-s", SETUP_LOOP_PROC, "-a", EXAMPLE_APP, "2"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_NE(r.out.find(c.stepOne + "app: step 2 counterIn 1\n"), std::string::npos) << r.out;
    }
}

TEST_F(RunvexProgram, MonitoringLog) {
    runvextest::VirtualCard card;
    ASSERT_TRUE(card.ready());
    const ProcessResult r =
        run({"-m", "FRM,TIME_OFF,trace.log", "-s", SETUP_LOOP_PROC, "-a", EXAMPLE_APP, "2"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "app: init\n" +
                         summary(SETUP_LOOP_PROC, kProcessorClock, 2,
                                 "\tActivation of monitoring    : YES\n"
                                 "\tType of data                : FRAME\n"
                                 "\tActivation of time stamping : NO\n"
                                 "\tName of the log file        : trace.log\n") +
                         loopSteps(2, 2) + "app: reset after 2 steps\nEnd of Lynkwr\n");
    const std::string zeros60 = [] {
        std::string s;
        for (int i = 0; i < 60; ++i)
            s += "0 ";
        return s;
    }();
    auto track = [&](int n) {
        return "3 0 0 0 0 5 2 0 0 0 0 1 8 0 45 0 0 30 0 0 0 0 1 11 0 0 0 0 0 0 0 0 0 0 " + std::to_string(n) +
               " 0 0 0 " + zeros60.substr(0, 2 * 45) + "\t";
    };
    EXPECT_EQ(runvextest::readFile(work.file("trace.log")), "Trafic monitoring for debug\n\n"
                                                            "0\ttrackOut\tOUT\tRawData\t" +
                                                                track(1) +
                                                                "\n"
                                                                "1\tcounterOut\tOUT\tRawData\t1 0 0 0 \t\n"
                                                                "2\ttrackIn\tIN\tRawData\t" +
                                                                track(1) +
                                                                "\n"
                                                                "3\tcounterIn\tIN\tRawData\t1 0 0 0 \t\n"
                                                                "4\ttrackOut\tOUT\tRawData\t" +
                                                                track(2) +
                                                                "\n"
                                                                "5\tcounterOut\tOUT\tRawData\t2 0 0 0 \t\n");
}

TEST_F(RunvexProgram, OverseerStepsPausesAndRuns) {
    runvextest::VirtualCard card;
    ASSERT_TRUE(card.ready());
    for (uint32_t order : {0x2005u, 0x2005u, 0x2004u})
        ASSERT_TRUE(card.send(kOrderChannel, word(order)));
    const ProcessResult r = run({"-z", "-s", SETUP_LOOP_PROC, "-a", EXAMPLE_APP, "3"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "app: init\n" + summary(SETUP_LOOP_PROC, kProcessorClock, 3) +
                         "Lynkware received an order 0x2005\n\tLynkware sends status 0x3204\n"
                         "Lynkware received an order 0x2005\n\tLynkware sends status 0x3106\n"
                         "Lynkware received an order 0x2004\n\tLynkware sends status 0x3204\n" +
                         loopSteps(2, 2) + "Lynkware did not receive an order\n" + loopSteps(3, 3) +
                         "app: reset after 3 steps\nEnd of Lynkwr\n");
    std::vector<uint32_t> statuses;
    for (const auto &frame : card.drain(kStatusChannel, 4))
        statuses.push_back(wordOf(frame));
    EXPECT_EQ(statuses, (std::vector<uint32_t>{0x3204, 0x3106, 0x3204}));
}

TEST_F(RunvexProgram, OverseerResetEndsAnEndlessRun) {
    runvextest::VirtualCard card;
    ASSERT_TRUE(card.ready());
    for (uint32_t order : {0x2006u, 0x2007u})
        ASSERT_TRUE(card.send(kOrderChannel, word(order)));
    const ProcessResult r = run({"-z", "-s", SETUP_LOOP_PROC, "-a", EXAMPLE_APP, "-1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "app: init\n" + summary(SETUP_LOOP_PROC, kProcessorClock, -1) +
                         "Lynkware received an order 0x2006\n\tLynkware sends status 0x3000\n"
                         "Lynkware received an order 0x2007\n\tLynkware sends status 0x3100\n"
                         "app: reset after 0 steps\nEnd of Lynkwr\n");
}

TEST_F(RunvexProgram, SignalEndsTheLoopAfterTheCycle) {
    runvextest::VirtualCard card;
    ASSERT_TRUE(card.ready());
    runvextest::Child child({RUNVEX_PATH, "-s", SETUP_LOOP_PROC, "-a", EXAMPLE_APP, "-1"}, work.path());
    ASSERT_TRUE(child.waitForOutput("app: step 3 "));
    child.signal(SIGTERM);
    ProcessResult r = child.wait();
    r.out = withoutOverruns(r.out);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Signal 15 received, stop execution\n"), std::string::npos) << r.out;
    const size_t reset = r.out.find("app: reset after ");
    ASSERT_NE(reset, std::string::npos);
    EXPECT_EQ(r.out.substr(r.out.size() - 14), "End of Lynkwr\n");
}

// A card killed in the middle of a run on its timer: the wait or the exchange finds the card
// lost, the loop ends with one message and the run fails, instead of reporting the lost card forever.
TEST_F(RunvexProgram, CardLostMidRunEndsTheRunOnce) {
    runvextest::VirtualCard card({"--timer", "1:10000"});
    ASSERT_TRUE(card.ready());
    runvextest::Child child({RUNVEX_PATH, "-s", SETUP_LOOP_TIMER, "-a", EXAMPLE_APP, "-1"}, work.path());
    ASSERT_TRUE(child.waitForOutput("app: step 3 "));
    card.signal(SIGKILL);
    ProcessResult r = child.wait(); // a run that never ends is killed after 60 s (status 137)
    EXPECT_EQ(r.exitCode, 255) << r.err;
    // The card dies either while the loop waits on its timer (the wait reports the error first)
    // or while messages move (the exchange only notes the loss): one lost-card line either way.
    const std::string timerError = "Error KorvaN Timer idt 00000000 - code : 00000005\n"
                                   "\tId KorvaN timer error\n";
    const std::string lost = "The korvan card stopped answering (driver code 00000005): stop execution\n";
    const std::string err = withoutOverrunErrors(r.err);
    EXPECT_TRUE(err == lost || err == timerError + lost) << err;
    r.out = withoutOverruns(r.out);
    const std::string end = "End of Lynkwr\n";
    ASSERT_GE(r.out.size(), end.size());
    EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end);
    EXPECT_EQ(occurrences(r.out, "app: reset after "), 1u) << r.out;
}

// SIGTERM while the loop waits on a card that stopped answering (no timer event, no answer
// at all): the wait is cut and the loop ends after it; the timer's clean-up gets no answer
// within the driver's time limit, so it fails once and the run ends on its own, in failure.
TEST_F(RunvexProgram, StopSignalEndsAWaitOnAStoppedCard) {
    runvextest::VirtualCard card({"--timer", "1:10000"});
    ASSERT_TRUE(card.ready());
    runvextest::Child child({RUNVEX_PATH, "-s", SETUP_LOOP_TIMER, "-a", EXAMPLE_APP, "-1"}, work.path());
    ASSERT_TRUE(child.waitForOutput("app: step 3 "));
    card.signal(SIGSTOP);
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the loop is now in its wait
    child.signal(SIGTERM);
    ASSERT_TRUE(child.waitForOutput("Signal 15 received, stop execution\n"));
    ProcessResult r = child.wait();
    card.signal(SIGCONT);
    EXPECT_EQ(r.exitCode, 255) << r.err;
    r.out = withoutOverruns(r.out);
    const size_t signal = r.out.find("Signal 15 received, stop execution\n");
    ASSERT_NE(signal, std::string::npos);
    // No step after the signal: the interrupted wait ended the loop.
    EXPECT_EQ(r.out.find("app: step", signal), std::string::npos) << r.out;
    // The clean-up fails once: no answer in time (10000004), or, as seen once in a hundred runs on
    // a loaded machine, the connection counted as lost (00000005); either way the run ends.
    const std::string resetError = "Error reset KorvaN Timer in KorvaN library - code : ";
    EXPECT_EQ(occurrences(r.err, resetError), 1u) << r.err;
    EXPECT_TRUE(occurrences(r.err, resetError + "10000004\n") == 1u ||
                occurrences(r.err, resetError + "00000005\n") == 1u)
        << r.err;
    // The timer list is not asked for again once the card did not answer its flush.
    EXPECT_EQ(r.err.find("Error delete KorvaN Timer"), std::string::npos) << r.err;
}

// Overruns are summed up once, at the end: here the application's step outlasts the period.
TEST_F(RunvexProgram, OverrunsAreSummedUpAtTheEnd) {
    runvextest::VirtualCard card;
    ASSERT_TRUE(card.ready());
    // A 10 ms delay at the start of every step of a 10 ms period: every cycle overruns.
    const ProcessResult r = runvextest::runProgram(
        {RUNVEX_PATH, "-d", "10000", "-s", SETUP_LOOP_PROC, "-a", EXAMPLE_APP, "3"}, work.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(occurrences(r.out, "Overruns: "), 1u) << r.out;
    const size_t summary = r.out.find("Overruns: ");
    const size_t overruns = occurrences(r.out, "The number of clock cycle overflow is more than ");
    EXPECT_EQ(r.out.substr(summary, r.out.find('\n', summary) - summary)
                  .rfind("Overruns: " + std::to_string(overruns) + " cycles overran the period, ", 0),
              0u)
        << r.out;
    EXPECT_LT(summary, r.out.find("End of Lynkwr\n"));
}

// A card whose socket is there but which does not answer is told apart from a missing one.
TEST_F(RunvexProgram, OpenOfAStoppedCardSaysItDoesNotAnswer) {
    runvextest::VirtualCard card;
    ASSERT_TRUE(card.ready());
    card.signal(SIGSTOP);
    const ProcessResult r = run({"-s", SETUP_LOOP_PROC, "-a", EXAMPLE_APP, "1"});
    card.signal(SIGCONT);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.err, "Driver open error\n"
                     "\tdevice: /dev/korvan0\n"
                     "\tthe card does not answer: its device is there but nothing answered the open in time\n"
                     "\t(a stopped or hung korvan_vcard, or one killed without removing its socket)\n");
}

// What follows "Driver open error" when no virtual card runs.
const std::string kDeviceContext =
    "\tdevice: /dev/korvan0\n"
    "\tno such device file: on a bench without cards, start korvan_vcard (the virtual card) and\n"
    "\tcheck that KORVAN_VCARD_DIR names the same folder for korvan_vcard and for runvex\n";

TEST_F(RunvexProgram, StartUpFailures) {
    struct Case {
        std::vector<std::string> args;
        bool card;
        int exitCode;
        std::string errStart;
        std::string errEnd;
        std::string outEnd;
    } cases[] = {
        {{"-s", "/nonexistent/libsetup.so", "-a", EXAMPLE_APP, "1"},
         true,
         255,
         "dlopen of /nonexistent/libsetup.so failed with error : ",
         "\nLynkwr open libsetup error\n",
         ""},
        {{"-s", SETUP_LOOP_PROC, "-a", "/nonexistent/libapp.so", "1"},
         true,
         255,
         "dlopen of /nonexistent/libapp.so failed with error : ",
         "\nLynkwr open libapp error\n",
         ""},
        {{"-s", SETUP_WITHOUT_TIMER, "-a", EXAMPLE_APP, "1"},
         true,
         255,
         "dlsym of getTimerKorvan failed with error : ",
         "\nLynkwr init libsetup error\n",
         "End of Lynkwr\n"},
        {{"-s", SETUP_LOOP_PROC, "-a", APP_WITHOUT_RESET, "1"},
         true,
         255,
         "",
         "Lynkwr init libapp error\n",
         "End of Lynkwr\n"},
        {{"-s", SETUP_LOOP_PROC, "-a", EXAMPLE_APP, "1"},
         false,
         255,
         "",
         "Driver open error\n" + kDeviceContext,
         "End of Lynkwr\n"},
        {{"-m", "ALL,TIME_OFF,/nonexistent/trace.log", "-s", SETUP_LOOP_PROC, "-a", EXAMPLE_APP, "1"},
         true,
         255,
         "",
         "Open file failed\nError during the creation of monitoring file\n",
         "End of Lynkwr\n"},
    };
    for (const Case &c : cases) {
        std::unique_ptr<runvextest::VirtualCard> card;
        if (c.card)
            card = std::make_unique<runvextest::VirtualCard>();
        const ProcessResult r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.errEnd;
        EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart);
        ASSERT_GE(r.err.size(), c.errEnd.size()) << r.err;
        EXPECT_EQ(r.err.substr(r.err.size() - c.errEnd.size()), c.errEnd) << r.err;
        ASSERT_GE(r.out.size(), c.outEnd.size());
        EXPECT_EQ(r.out.substr(r.out.size() - c.outEnd.size()), c.outEnd);
        if (c.errStart.empty()) {
            EXPECT_EQ(r.err, c.errEnd);
        }
    }
}

TEST_F(RunvexProgram, UsageOnBadCommandLines) {
    const std::string usage =
        "usage: runvex [options] nbItr\n"
        " -z          : use Lynkwr with Overseer\n"
        "               default : Overseer is OFF\n"
        " -s STR      : the runvex setup library file path,\n"
        "               default to ./libsetup.so\n"
        " -a STR      : the runvex application library file path,\n"
        "               default to ./libapp.so\n"
        " -m S1,S2,S3 : activation of the monitoring\n"
        "               by default the monitoring is off\n"
        "               S1: displaying the message, the frame or message or both: FRM, MSG or ALL\n"
        "               default option: MSG\n"
        "               S2: displaying the time stamping : TIME_OFF, TIME_ON\n"
        "               default option: TIME_OFF\n"
        "               S3: name of the output log file\n"
        "               default name: output.txt\n"
        " -d VAL      : the delay (in usec) to wait before to launch the application inside\n"
        "               the delay must be less than the period\n"
        "               default value is 0\n"
        " nbItr       : number of iterations (-1 for infinite)\n"
        "               for a cyclic application, this is the number of cycles\n"
        "               for an event application, this is the wake-up number of Lynkwr\n";
    // What was wrong is named on the error stream before the usage.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{}, ""},
        {{"5"}, "an option is needed before the number of iterations\n"},
        {{"-z"}, "missing number of iterations\n"},
        {{"-z", "0"}, "bad number of iterations: 0 (a number of cycles, or -1 for no limit)\n"},
        {{"-z", "ten"}, "bad number of iterations: ten (a number of cycles, or -1 for no limit)\n"},
        {{"-q", "5"}, "unknown option -q\n"},
        {{"-zz", "5"}, "unknown option -zz\n"},
        {{"--fast", "5"}, "unknown option --fast\n"},
        {{"-s", "5"}, "missing value for option -s\n"},
        {{"-m", "XYZ,TIME_ON", "5"},
         "bad value for -m: XYZ,TIME_ON (S1 is MSG, FRM or ALL; S2 is TIME_ON or TIME_OFF)\n"},
        {{"-h", "5"}, ""},
    };
    for (const auto &c : cases) {
        const ProcessResult r = run(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.err;
        EXPECT_EQ(r.out, usage);
        EXPECT_EQ(r.err, c.err);
    }
    // A delay longer than the period is found once the setup library gives the period; the
    // run then goes through its whole clean-up.
    runvextest::VirtualCard card;
    ASSERT_TRUE(card.ready());
    const ProcessResult r = run({"-d", "20000", "-s", SETUP_LOOP_PROC, "-a", EXAMPLE_APP, "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "The delay (20000 us) must be less than the period (10000 us)\n");
    const size_t head = r.out.find("\tDelay (us)                  : 20000\n");
    EXPECT_NE(head, std::string::npos) << r.out;
    EXPECT_NE(r.out.find(usage + "app: reset after 0 steps\nEnd of Lynkwr\n"), std::string::npos) << r.out;
}

TEST_F(RunvexProgram, HelpAndVersion) {
    for (const std::vector<std::string> &args : {std::vector<std::string>{"--help"}, {"-z", "--help", "5"}}) {
        const ProcessResult r = run(args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out.rfind("runvex runs a middleware application", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("usage: runvex [options] nbItr\n"), std::string::npos);
        for (const char *option : {" -z ", " -s ", " -a ", " -m ", " -d ", " -h ", " --help ", " --version "})
            EXPECT_NE(r.out.find(std::string("\n") + option), std::string::npos) << option;
        EXPECT_EQ(r.err, "");
    }
    const ProcessResult version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "runvex version " KORVAN_PROJECT_VERSION "\n");
}

// dlopen searches a name without a slash on the library path only: when it fails, a file of
// that name in the current folder is pointed at. (The file here is no library, so that dlopen
// fails whatever the search path of the test build holds.)
TEST_F(RunvexProgram, BareLibraryNameInTheCurrentFolderIsExplained) {
    std::ofstream(work.path() + "/libsetup_here.so") << "not a library\n";
    const ProcessResult r = run({"-s", "libsetup_here.so", "-a", EXAMPLE_APP, "1"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.err.find("a name without a slash is searched on the library path, not in the "
                         "current folder: write ./libsetup_here.so\n"),
              std::string::npos)
        << r.err;
    const ProcessResult elsewhere = run({"-s", "libsetup_nowhere.so", "-a", EXAMPLE_APP, "1"});
    EXPECT_EQ(elsewhere.err.find("write ./"), std::string::npos) << elsewhere.err;
}
