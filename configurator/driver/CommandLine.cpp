/*
 * Turns the argument list into a CommandLine. Each argument goes either to the long-option table
 * or to the short options, which are split into options taking a value (findValueOption) and flags
 * (applyFlagOption). Any problem goes through refuse, which sets USAGE_ERROR. Because
 * parseCommandLine's loop runs only while the action is RUN, a refusal or a -v, -h, --help or
 * --version stops the reading at once.
 */
#include "driver/CommandLine.h"

#include <cmath>
#include <cstdlib>

namespace mwr {

namespace {
const char* const UNKNOWN_OPTION = "unknown option ";
const char* const MISSING_VALUE = "missing value for option ";
const char* const REFUSED_VALUE = "a value beginning with '-' is not accepted by option ";

// Where an option's value goes, and whether a value that looks like an option is refused.
struct ValueOption {
    // Member pointer to the settings string that receives the option's value.
    std::string DriverSettings::*target;
    bool DriverSettings::*flag; // null when the option sets no flag
    // Set only for -M and -c, so a following option is not silently taken as their report path.
    bool refusesDashValue;
};

using S = DriverSettings;

// "-cc" is matched whole before the switch, since otherwise its second character would make it the
// policing-report option. Every other option is known by its second character only, so "-input"
// and "-i" are the same option.
bool findValueOption(const std::string& argument, ValueOption& option) {
    if (argument == "-cc") {
        option = {&S::constraintPath, nullptr, false};
        return true;
    }
    // Safe because parseCommandLine passes only arguments of at least two characters.
    switch (argument[1]) {
    case 'M':
        option = {&S::memoryReportPath, &S::memoryReportWanted, true};
        return true;
    case 'i':
        option = {&S::inputPath, nullptr, false};
        return true;
    case 'o':
        option = {&S::ktbPath, nullptr, false};
        return true;
    case 'm':
        option = {&S::middlewareDir, nullptr, false};
        return true;
    case 'e':
        option = {&S::entryPoint, &S::entryPointGiven, false};
        return true;
    case 'x':
        option = {&S::schemaPath, &S::schemaWanted, false};
        return true;
    case 'd':
        option = {&S::defaultKind, &S::defaultWanted, false};
        return true;
    case 'c':
        option = {&S::policingReportPath, &S::policingWanted, true};
        return true;
    default:
        return false;
    }
}

// Options without a value; false when the argument is none of them.
bool applyFlagOption(char option, CommandLine& line) {
    // -v and -h change the action, which ends the parse loop; -z and -V only change settings.
    switch (option) {
    case 'z':
        line.settings.response = false;
        return true;
    case 'V':
        line.settings.verbose = true;
        return true;
    case 'v':
        line.action = CommandLine::SHOW_VERSION;
        return true;
    case 'h':
        line.action = CommandLine::SHOW_HELP;
        return true;
    default:
        return false;
    }
}

const char* const UNEXPECTED_ARGUMENT = "unexpected argument ";

// Example: reason "unknown option " with argument "-q" gives the error "unknown option -q".
void refuse(CommandLine& line, const std::string& reason, const std::string& argument) {
    line.action = CommandLine::USAGE_ERROR;
    line.error = reason + argument;
}

// Reads the long option at arguments[i]; returns the index of the last argument it used.
size_t readLongOption(const std::vector<std::string>& arguments, size_t i, CommandLine& line) {
    const std::string& argument = arguments[i];
    const LongOption* option = findLongOption(argument);
    if (option == nullptr) {
        refuse(line, UNKNOWN_OPTION, argument);
        return i;
    }
    // An option without a value is applied with an empty string, and the next argument is read as
    // an option as usual.
    if (option->valueName == nullptr) {
        option->apply(line, std::string());
        return i;
    }
    if (i + 1 >= arguments.size()) {
        refuse(line, MISSING_VALUE, argument);
        return i;
    }
    // Long options take the next argument even when it starts with '-'. Returning i + 1 makes the
    // loop's ++i skip that value.
    option->apply(line, arguments[i + 1]);
    return i + 1;
}

// Reads the short option at arguments[i]; returns the index of the last argument it used.
size_t readShortOption(const std::vector<std::string>& arguments, size_t i, CommandLine& line) {
    const std::string& argument = arguments[i];
    ValueOption option{};
    if (!findValueOption(argument, option)) {
        // Not a value option, so it must be a flag; "-q" matches neither and is refused.
        if (!applyFlagOption(argument[1], line))
            refuse(line, UNKNOWN_OPTION, argument);
        return i;
    }
    if (i + 1 >= arguments.size()) {
        refuse(line, MISSING_VALUE, argument);
        return i;
    }
    // With "-M -V", -V is refused as the value and the error reads "... option -M : -V". An empty
    // value passes, since its [0] is the terminating null.
    if (option.refusesDashValue && arguments[i + 1][0] == '-') {
        refuse(line, REFUSED_VALUE, argument + " : " + arguments[i + 1]);
        return i;
    }
    // A repeated option overwrites the earlier value: "-o a -o b" leaves ktbPath as "b".
    line.settings.*option.target = arguments[i + 1];
    if (option.flag != nullptr)
        line.settings.*option.flag = true;
    // One -o names the output of both the regular and the default configuration.
    if (option.target == &S::ktbPath)
        line.settings.defaultKtbPath = line.settings.ktbPath;
    return i + 1;
}

// A bare "--" also counts as long and is then refused as an unknown option.
bool isLongOption(const std::string& argument) { return argument.compare(0, 2, "--") == 0; }

const char* const TIMING_LATENCY_OPTION = "--timing-latency";
const char* const BAD_LATENCY = "a latency in microseconds, 0 or more, is expected by option ";

// A latency is a plain decimal number of microseconds, 0 or more.
void applyTimingLatency(CommandLine& line, const std::string& value) {
    char* end = nullptr;
    const double latency = std::strtod(value.c_str(), &end);
    // strtod must consume the whole text, so "16us" is refused because parsing stops at 'u'.
    // "inf", "nan" and "-1" fail the finiteness or sign test, while "1e2" gives 100 and a leading
    // space is skipped by strtod.
    if (value.empty() || end != value.c_str() + value.size() || !std::isfinite(latency) || latency < 0) {
        refuse(line, BAD_LATENCY, std::string(TIMING_LATENCY_OPTION) + " : " + value);
        return;
    }
    line.settings.timingLatencyUs = latency;
}
} // namespace

// Options of this project's own, beyond the short ones: to add one, add a row.
const std::vector<LongOption>& longOptions() {
    // Built once on first use; findLongOption returns pointers into this static table, which stay
    // valid for the rest of the run.
    static const std::vector<LongOption> options = {
        {"--help", nullptr, "print the usage and a description of every option, then exit",
         [](CommandLine& line, const std::string&) { line.action = CommandLine::SHOW_LONG_HELP; }},
        {"--version", nullptr, "print the version of the korvan project, then exit",
         [](CommandLine& line, const std::string&) { line.action = CommandLine::SHOW_PROJECT_VERSION; }},
        {"--explore", "DIR", "also write the bench explorer into DIR: routes.json, bench.svg and bench.html",
         [](CommandLine& line, const std::string& folder) {
             line.settings.exploreDir = folder;
             line.settings.exploreWanted = true;
         }},
        {"--timing", "FILE.csv",
         "also write the port loads and delay bounds of the shaped routes into FILE.csv (docs/timing.md)",
         [](CommandLine& line, const std::string& file) {
             line.settings.timingPath = file;
             line.settings.timingWanted = true;
         }},
        {"--wopanets", "FILE.xml",
         "also write the shaped routes, their paths and the network into FILE.xml for WOPANets-format "
         "delay-analysis tools",
         [](CommandLine& line, const std::string& file) {
             line.settings.wopanetsPath = file;
             line.settings.wopanetsWanted = true;
         }},
        {TIMING_LATENCY_OPTION, "US", "latency of a card that forwards a frame, in microseconds (default 16)",
         applyTimingLatency},
    };
    return options;
}

const LongOption* findLongOption(const std::string& argument) {
    // Exact match on the full name, so an abbreviation such as "--tim" is not found.
    for (const LongOption& option : longOptions())
        if (argument == option.name)
            return &option;
    return nullptr;
}

RunContext runContextFor(const DriverSettings& settings) {
    RunContext run;
    // Only two levels are produced: 1 with -V, otherwise 0.
    run.log.d_ll = settings.verbose ? 1 : 0;
    return run;
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (size_t i = 0; i < arguments.size() && line.action == CommandLine::RUN; ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" or any argument not starting with '-' is refused as unexpected, which ends
        // the loop.
        if (argument.size() < 2 || argument[0] != '-')
            refuse(line, UNEXPECTED_ARGUMENT, argument);
        else if (isLongOption(argument))
            i = readLongOption(arguments, i, line);
        else
            i = readShortOption(arguments, i, line);
    }
    return line;
}

} // namespace mwr
