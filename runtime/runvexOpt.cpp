#include "runvexOpt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libgen.h>
#include <string>

namespace {

const char *const kDefaultSetup = "./libsetup.so";
const char *const kDefaultApp = "./libapp.so";
const char *const kDefaultLogFile = "output.txt";

const char *const kUsageHead = "usage: %s [options] nbItr\n";
const char *const kUsageSetup[] = {
    " -z          : use Lynkwr with Overseer",
    "               default : Overseer is OFF",
    " -s STR      : the runvex setup library file path,",
};
const char *const kUsageSetupDefault = "               default to %s\n";
const char *const kUsageApp = " -a STR      : the runvex application library file path,";
const char *const kUsageAppDefault = "               default to %s\n";
const char *const kUsageTail[] = {
    " -m S1,S2,S3 : activation of the monitoring",
    "               by default the monitoring is off",
    "               S1: displaying the message, the frame or message or both: FRM, MSG or ALL",
    "               default option: MSG",
    "               S2: displaying the time stamping : TIME_OFF, TIME_ON",
    "               default option: TIME_OFF",
    "               S3: name of the output log file",
    "               default name: output.txt",
    " -d VAL      : the delay (in usec) to wait before to launch the application inside",
    "               the delay must be less than the period",
    "               default value is 0",
    " nbItr       : number of iterations (-1 for infinite)",
    "               for a cyclic application, this is the number of cycles",
    "               for an event application, this is the wake-up number of Lynkwr",
};

struct DataKind {
    const char *word;
    int typeOfData;
};
const DataKind kDataKinds[] = {
    {"MSG", RUNVEX_DATA_MESSAGES},
    {"FRM", RUNVEX_DATA_FRAMES},
    {"ALL", RUNVEX_DATA_BOTH},
};
const size_t kDataWordLength = 3;

struct TimeStamping {
    const char *word;
    int on;
};
const TimeStamping kTimeStampings[] = {
    {"TIME_ON", 1},
    {"TIME_OFF", 0},
};

const char *const kSummaryHead = "Starting program with these options :";
const char *const kSummarySetup = "\tSetup library               : %s\n";
const char *const kSummaryApp = "\tApplication library         : %s\n";
const char *const kSummaryMonitoringOn = "\tActivation of monitoring    : YES";
const char *const kSummaryMonitoringOff = "\tActivation of monitoring    : NO";
const char *const kSummaryDataKinds[] = {
    "\tType of data                : FRAME",
    "\tType of data                : MESSAGE",
    "\tType of data                : ALL",
};
const char *const kSummaryTimeOn = "\tActivation of time stamping : YES";
const char *const kSummaryTimeOff = "\tActivation of time stamping : NO";
const char *const kSummaryLogFile = "\tName of the log file        : %s\n";
const char *const kSummaryCardClock = "\tChosen clock                : KORVAN";
const char *const kSummaryProcessorClock = "\tChosen clock    \t    : PROCESSOR";
const char *const kSummaryPeriod = "\tPeriod (us)                 : %llu\n";
const char *const kSummaryDelay = "\tDelay (us)                  : %llu\n";
const char *const kSummaryIterations = "\tNumber of iterations        : %d\n";

// S1,S2,S3: a data kind, one separator, a time stamping word, one separator, the file name.
bool parseMonitoring(runvexOpt *opt, char *value)
{
    const DataKind *kind = nullptr;
    for (const DataKind &k : kDataKinds)
        if (std::strncmp(value, k.word, kDataWordLength) == 0)
            kind = &k;
    if (!kind || value[kDataWordLength] == '\0')
        return false;
    char *stamping = value + kDataWordLength + 1;
    const TimeStamping *time = nullptr;
    for (const TimeStamping &t : kTimeStampings)
        if (std::strncmp(stamping, t.word, std::strlen(t.word)) == 0)
            time = &t;
    if (!time)
        return false;
    char *rest = stamping + std::strlen(time->word);
    opt->monitoringOn = 1;
    opt->typeOfData = kind->typeOfData;
    opt->monitoringTimeOn = time->on;
    if (rest[0] != '\0' && rest[1] != '\0')
        opt->nameLogFile = rest + 1;
    return true;
}

bool isOption(const char *arg)
{
    return arg[0] == '-' && arg[1] != '\0' && arg[2] == '\0';
}

// Reads the option at argv[*i] (and its value); false when the usage must be printed.
bool parseOption(runvexOpt *opt, int *i, int lastOption, char **argv)
{
    const char *arg = argv[*i];
    if (!isOption(arg))
        return false;
    const char letter = arg[1];
    if (letter == 'z') {
        opt->supOn = 1;
        return true;
    }
    if (letter != 's' && letter != 'a' && letter != 'm' && letter != 'd')
        return false;
    if (*i + 1 > lastOption)
        return false;
    char *value = argv[++*i];
    switch (letter) {
    case 's': opt->setup = value; return true;
    case 'a': opt->app = value; return true;
    case 'm': return parseMonitoring(opt, value);
    default: opt->delay = static_cast<uint64_t>(static_cast<long long>(std::atoi(value)));
             return true;
    }
}

std::string baseName(const char *path)
{
    std::string copy(path ? path : "runvex");
    return basename(&copy[0]);
}

} // namespace

extern "C" {

void runvexDefaultOpt(runvexOpt *opt)
{
    *opt = runvexOpt{};
    opt->nameLogFile = const_cast<char *>(kDefaultLogFile);
    opt->setup = kDefaultSetup;
    opt->app = kDefaultApp;
}

int runvexParseOpt(runvexOpt *opt, int argc, char **argv)
{
    if (argc <= 2)
        return -1;
    const int count = std::atoi(argv[argc - 1]);
    if (count == 0)
        return -1;
    opt->nbCycle = static_cast<uint32_t>(count);
    for (int i = 1; i < argc - 1; ++i)
        if (!parseOption(opt, &i, argc - 2, argv))
            return -1;
    return 0;
}

void runvexSetOpt(runvexOpt *opt, int argc, char **argv)
{
    runvexDefaultOpt(opt);
    if (runvexParseOpt(opt, argc, argv) != 0)
        runvexDisplayOpt(argv);
}

void runvexDisplayOpt(char **argv)
{
    std::printf(kUsageHead, baseName(argv ? argv[0] : nullptr).c_str());
    for (const char *line : kUsageSetup)
        std::puts(line);
    std::printf(kUsageSetupDefault, kDefaultSetup);
    std::puts(kUsageApp);
    std::printf(kUsageAppDefault, kDefaultApp);
    for (const char *line : kUsageTail)
        std::puts(line);
    std::fflush(stdout);
    std::exit(1);
}

void runvexDispCurOpt(char ** /*argv*/, const runvexOpt *opt)
{
    std::puts(kSummaryHead);
    std::printf(kSummarySetup, opt->setup);
    std::printf(kSummaryApp, opt->app);
    if (opt->monitoringOn) {
        std::puts(kSummaryMonitoringOn);
        std::puts(kSummaryDataKinds[opt->typeOfData]);
        std::puts(opt->monitoringTimeOn ? kSummaryTimeOn : kSummaryTimeOff);
        std::printf(kSummaryLogFile, opt->nameLogFile);
    } else {
        std::puts(kSummaryMonitoringOff);
    }
    std::puts(opt->clock ? kSummaryCardClock : kSummaryProcessorClock);
    std::printf(kSummaryPeriod, static_cast<unsigned long long>(opt->period));
    if (opt->delay != 0)
        std::printf(kSummaryDelay, static_cast<unsigned long long>(opt->delay));
    std::printf(kSummaryIterations, static_cast<int>(opt->nbCycle));
    std::puts("");
}

} // extern "C"
