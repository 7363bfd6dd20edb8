/*
 * Tests runvexParseOpt. parse puts the program name in front, builds argv from the strings, starts
 * from runvexDefaultOpt and copies out the option texts. Accepted command lines set the overseer
 * flag, the cycle count, the monitoring choices, the log file and the delay, and refused ones
 * return -1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runvexOpt.h"

namespace {

// The options, with the texts they point to copied out of the arguments.
struct Parsed {
    int result;
    runvexOpt opt;
    std::string setup, app, logFile;
};

// args is a local copy, and argv points into its buffers. The texts in opt are copied into strings
// before that copy is freed on return.
Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "runvex");
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(&a[0]);
    Parsed p{};
    runvexDefaultOpt(&p.opt);
    p.result = runvexParseOpt(&p.opt, static_cast<int>(argv.size()), argv.data());
    p.setup = p.opt.setup;
    p.app = p.opt.app;
    p.logFile = p.opt.nameLogFile;
    return p;
}

} // namespace

// A count of -1 means no limit. -m takes the data kind, the time choice and the log name,
// separated by commas or semicolons, and without a third part the log file stays output.txt. -d
// sets the delay.
TEST(RunvexOpt, Accepted) {
    struct Case {
        std::vector<std::string> args;
        int supOn;
        uint32_t nbCycle;
        int monitoringOn, timeOn, typeOfData;
        std::string logFile;
        uint64_t delay;
    } cases[] = {
        {{"-z", "10"}, 1, 10, 0, 0, 0, "output.txt", 0},
        {{"-z", "-1"}, 1, RUNVEX_NO_CYCLE_LIMIT, 0, 0, 0, "output.txt", 0},
        {{"-m", "ALL,TIME_ON,trace.log", "3"}, 0, 3, 1, 1, RUNVEX_DATA_BOTH, "trace.log", 0},
        {{"-m", "FRM,TIME_OFF", "3"}, 0, 3, 1, 0, RUNVEX_DATA_FRAMES, "output.txt", 0},
        {{"-m", "MSG;TIME_OFF;x", "3"}, 0, 3, 1, 0, RUNVEX_DATA_MESSAGES, "x", 0},
        {{"-d", "250", "-s", "a.so", "5"}, 0, 5, 0, 0, 0, "output.txt", 250},
    };
    for (const Case &c : cases) {
        const Parsed p = parse(c.args);
        EXPECT_EQ(p.result, 0) << c.args[0];
        EXPECT_EQ(p.opt.supOn, c.supOn);
        EXPECT_EQ(p.opt.nbCycle, c.nbCycle);
        EXPECT_EQ(p.opt.monitoringOn, c.monitoringOn);
        EXPECT_EQ(p.opt.monitoringTimeOn, c.timeOn);
        EXPECT_EQ(p.opt.typeOfData, c.typeOfData);
        EXPECT_EQ(p.logFile, c.logFile);
        EXPECT_EQ(p.opt.delay, c.delay);
    }
    const Parsed paths = parse({"-s", "setup.so", "-a", "app.so", "1"});
    EXPECT_EQ(paths.setup, "setup.so");
    EXPECT_EQ(paths.app, "app.so");
    // Without -s or -a, both library paths keep their defaults in the current folder.
    const Parsed defaults = parse({"-z", "1"});
    EXPECT_EQ(defaults.setup, "./libsetup.so");
    EXPECT_EQ(defaults.app, "./libapp.so");
}

// Each of these returns -1. They cover an empty line, a count without an option, a count of 0 or
// one that is not a number, unknown options and -h, an option given only the count as its value,
// and -m values with a bad kind, a bad time choice, a single part or nothing.
TEST(RunvexOpt, Refused) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"10"},      // no option before the count
        {"-z", "0"}, // a count of 0
        {"-z", "ten"},
        {"-s", "10"}, // value missing: the count is not a value
        {"-x", "10"},
        {"-zz", "10"},
        {"z", "10"},
        {"-h", "10"},
        {"-m", "XYZ,TIME_ON,f", "10"},
        {"-m", "ALL,TIME_MAYBE,f", "10"},
        {"-m", "ALL", "10"},
        {"-m", "", "10"},
    };
    for (const auto &args : cases)
        EXPECT_EQ(parse(args).result, -1) << (args.empty() ? "" : args[0]);
}
