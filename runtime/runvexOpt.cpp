/*
 * Parses runvex's command line into a runvexOpt and prints the usage, help, version and chosen
 * settings. readCommandLine looks for a long option first (--help, --version), then reads short
 * options one by one and takes the last argument as the iteration count. It returns a Verdict: the
 * command to carry out plus any problem text. runvexSetOpt resets opt to its defaults before
 * parsing and prints the problem. runvexReadCommandLine and runvexParseOpt parse into opt as it
 * stands, so fields the line does not set keep their earlier values. Paths and the log name are
 * stored as pointers into argv, not copied.
 */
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
// Only the first three characters of S1 are compared against these words.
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

const char *const kHelpHead = "runvex runs a middleware application in cycles against the korvan cards.";
const char *const kHelpTail[] = {
    " -h          : print the usage",
    " --help      : print this help and exit",
    " --version   : print the version of runvex and exit",
};
const char *const kVersion = "runvex version %s\n";

const char *const kLongOptionStart = "--";
const char *const kHelpOption = "--help";
const char *const kVersionOption = "--version";
const char *const kUnknownOption = "unknown option ";
const char *const kMissingValue = "missing value for option ";
const char *const kBadMonitoring = "bad value for -m: ";
const char *const kBadMonitoringWhy = " (S1 is MSG, FRM or ALL; S2 is TIME_ON or TIME_OFF)";
const char *const kBadCount = "bad number of iterations: ";
const char *const kBadCountWhy = " (a number of cycles, or -1 for no limit)";
const char *const kNoOption = "an option is needed before the number of iterations";
const char *const kNoCount = "missing number of iterations";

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
bool parseMonitoring(runvexOpt *opt, char *value) {
    // The character after S1, whatever it is, is skipped as the separator. A value that ends right
    // after S1 is refused.
    const DataKind *kind = nullptr;
    for (const DataKind &k : kDataKinds)
        if (std::strncmp(value, k.word, kDataWordLength) == 0)
            kind = &k;
    if (!kind || value[kDataWordLength] == '\0')
        return false;
    char *stamping = value + kDataWordLength + 1;
    const TimeStamping *time = nullptr;
    // Matching is by prefix, so in "MSG,TIME_ONX,f" the X is taken as the separator and f as the
    // file name.
    for (const TimeStamping &t : kTimeStampings)
        if (std::strncmp(stamping, t.word, std::strlen(t.word)) == 0)
            time = &t;
    if (!time)
        return false;
    char *rest = stamping + std::strlen(time->word);
    // opt changes only once both words have matched, so a refused value leaves it untouched.
    opt->monitoringOn = 1;
    opt->typeOfData = kind->typeOfData;
    opt->monitoringTimeOn = time->on;
    // A name is taken only when at least one character follows the separator; "MSG,TIME_ON" and
    // "MSG,TIME_ON," keep the current log name.
    if (rest[0] != '\0' && rest[1] != '\0')
        opt->nameLogFile = rest + 1;
    return true;
}

// Exactly a dash and one more character: "-s" qualifies, "-" and "-sx" do not.
bool isOption(const char *arg) { return arg[0] == '-' && arg[1] != '\0' && arg[2] == '\0'; }

// These four letters consume the next argument as their value.
bool takesValue(const char *arg) { return isOption(arg) && std::strchr("samd", arg[1]) != nullptr; }

// Why a command line does not run, or what else it asks for.
struct Verdict {
    runvexCommand command;
    std::string problem;
};

// Reads the option at argv[*i] (and its value); the problem text, empty when it was read.
// -h is no problem: the usage was asked for.
std::string parseOption(runvexOpt *opt, int *i, int lastOption, char **argv, bool *help) {
    const char *arg = argv[*i];
    // Unknown letters and longer words both come back as an unknown-option problem naming the
    // argument.
    if (!isOption(arg) || std::strchr("zsamdh", arg[1]) == nullptr)
        return kUnknownOption + std::string(arg);
    const char letter = arg[1];
    // -h gives no problem text; the help flag alone makes readCommandLine answer with the usage
    // command.
    if (letter == 'h') {
        *help = true;
        return std::string();
    }
    if (letter == 'z') {
        opt->supOn = 1;
        return std::string();
    }
    // lastOption is the last index a value may come from. In the loop it is argc - 2, which keeps
    // the final argument for the count: in "runvex -s lib 5", -s may take index 2. With one
    // argument it is 0, so a valued option alone lacks its value.
    if (*i + 1 > lastOption)
        return kMissingValue + std::string(arg);
    char *value = argv[++*i];
    switch (letter) {
    case 's':
        opt->setup = value;
        break;
    case 'a':
        opt->app = value;
        break;
    case 'm':
        if (!parseMonitoring(opt, value))
            return kBadMonitoring + std::string(value) + kBadMonitoringWhy;
        break;
    default:
        // atoi gives 0 for text that is not a number, so such a -d means no delay.
        opt->delay = static_cast<uint64_t>(static_cast<long long>(std::atoi(value)));
    }
    return std::string();
}

// A long option is this program's own: the short options never begin with two dashes. The
// first one met, values of short options aside, decides.
const char *firstLongOption(int argc, char **argv) {
    // Values are skipped so that a path such as "--odd" after -s is not taken for a long option.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kLongOptionStart, std::strlen(kLongOptionStart)) == 0)
            return argv[i];
        if (takesValue(argv[i]))
            ++i;
    }
    return nullptr;
}

Verdict longOptionVerdict(const char *option) {
    if (std::strcmp(option, kHelpOption) == 0)
        return {RUNVEX_COMMAND_HELP, std::string()};
    if (std::strcmp(option, kVersionOption) == 0)
        return {RUNVEX_COMMAND_VERSION, std::string()};
    // Any other word starting with two dashes gives usage with an unknown-option problem.
    return {RUNVEX_COMMAND_USAGE, kUnknownOption + std::string(option)};
}

Verdict readCommandLine(runvexOpt *opt, int argc, char **argv) {
    if (const char *longOption = firstLongOption(argc, argv))
        return longOptionVerdict(longOption);
    // No arguments at all gives usage with no problem text.
    if (argc <= 1)
        return {RUNVEX_COMMAND_USAGE, std::string()};
    bool help = false;
    // A single argument never runs. An option alone is still parsed, so -z sets supOn, but the
    // count is then missing. A lone non-option such as "5" is refused because an option must come
    // first. -h alone gives usage with no problem.
    if (argc == 2) {
        int first = 1;
        std::string problem = isOption(argv[1]) ? parseOption(opt, &first, 0, argv, &help) : kNoOption;
        if (problem.empty() && !help)
            problem = kNoCount;
        return {RUNVEX_COMMAND_USAGE, problem};
    }
    // The first problem or -h ends parsing at once; parseOption moves i past any value it
    // consumed.
    for (int i = 1; i < argc - 1; ++i) {
        std::string problem = parseOption(opt, &i, argc - 2, argv, &help);
        if (help || !problem.empty())
            return {RUNVEX_COMMAND_USAGE, problem};
    }
    const char *countText = argv[argc - 1];
    // atoi gives 0 both for "0" and for text that is no number, and both are refused. -1 is stored
    // in nbCycle as 4294967295.
    const int count = std::atoi(countText);
    if (count == 0)
        return {RUNVEX_COMMAND_USAGE, kBadCount + std::string(countText) + kBadCountWhy};
    opt->nbCycle = static_cast<uint32_t>(count);
    return {RUNVEX_COMMAND_RUN, std::string()};
}

std::string baseName(const char *path) {
    std::string copy(path ? path : "runvex");
    // basename may modify its argument, so it works on a copy; a null argv[0] prints as runvex.
    return basename(&copy[0]);
}

} // namespace

extern "C" {

// Value-initializes every field, then points the log name and both library paths at the built-in
// default strings.
void runvexDefaultOpt(runvexOpt *opt) {
    *opt = runvexOpt{};
    // nameLogFile is a non-const pointer, but the string it now points to must not be written
    // through it.
    opt->nameLogFile = const_cast<char *>(kDefaultLogFile);
    opt->setup = kDefaultSetup;
    opt->app = kDefaultApp;
}

runvexCommand runvexReadCommandLine(runvexOpt *opt, int argc, char **argv, char *problem, size_t size) {
    const Verdict verdict = readCommandLine(opt, argc, argv);
    // The problem text is cut to size - 1 characters; a verdict with no problem leaves an empty
    // string.
    if (problem && size > 0)
        std::snprintf(problem, size, "%s", verdict.problem.c_str());
    return verdict.command;
}

int runvexParseOpt(runvexOpt *opt, int argc, char **argv) {
    // Help and version count as -1 here, like any verdict other than run.
    return readCommandLine(opt, argc, argv).command == RUNVEX_COMMAND_RUN ? 0 : -1;
}

runvexCommand runvexSetOpt(runvexOpt *opt, int argc, char **argv) {
    runvexDefaultOpt(opt);
    const Verdict verdict = readCommandLine(opt, argc, argv);
    // Only the problem is printed; the returned command tells the caller whether to show usage,
    // help or version.
    if (!verdict.problem.empty())
        std::fprintf(stderr, "%s\n", verdict.problem.c_str());
    return verdict.command;
}

void runvexDisplayOpt(char **argv) {
    std::printf(kUsageHead, baseName(argv ? argv[0] : nullptr).c_str());
    for (const char *line : kUsageSetup)
        std::puts(line);
    std::printf(kUsageSetupDefault, kDefaultSetup);
    std::puts(kUsageApp);
    std::printf(kUsageAppDefault, kDefaultApp);
    for (const char *line : kUsageTail)
        std::puts(line);
    std::fflush(stdout);
}

void runvexDisplayHelp(char **argv) {
    std::puts(kHelpHead);
    runvexDisplayOpt(argv);
    for (const char *line : kHelpTail)
        std::puts(line);
    std::fflush(stdout);
}

void runvexDisplayVersion(void) {
    std::printf(kVersion, RUNVEX_VERSION);
    std::fflush(stdout);
}

void runvexDispCurOpt(char ** /*argv*/, const runvexOpt *opt) {
    std::puts(kSummaryHead);
    std::printf(kSummarySetup, opt->setup);
    std::printf(kSummaryApp, opt->app);
    if (opt->monitoringOn) {
        std::puts(kSummaryMonitoringOn);
        // This is indexed by typeOfData, so the RUNVEX_DATA_* values must be 0 to 2 in the order
        // FRAME, MESSAGE, ALL.
        std::puts(kSummaryDataKinds[opt->typeOfData]);
        std::puts(opt->monitoringTimeOn ? kSummaryTimeOn : kSummaryTimeOff);
        std::printf(kSummaryLogFile, opt->nameLogFile);
    } else {
        std::puts(kSummaryMonitoringOff);
    }
    // Any non-zero clock value is shown as the card clock.
    std::puts(opt->clock ? kSummaryCardClock : kSummaryProcessorClock);
    std::printf(kSummaryPeriod, static_cast<unsigned long long>(opt->period));
    if (opt->delay != 0)
        std::printf(kSummaryDelay, static_cast<unsigned long long>(opt->delay));
    // nbCycle is printed as signed, so the -1 entered for no limit reads back as -1.
    std::printf(kSummaryIterations, static_cast<int>(opt->nbCycle));
    std::puts("");
}

} // extern "C"
