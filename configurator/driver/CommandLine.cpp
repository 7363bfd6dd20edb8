#include "driver/CommandLine.h"

namespace mwr {

namespace {
// Where an option's value goes, and whether a value that looks like an option is refused.
struct ValueOption {
    std::string DriverSettings::*target;
    bool DriverSettings::*flag; // null when the option sets no flag
    bool refusesDashValue;
};

using S = DriverSettings;

bool findValueOption(const std::string& argument, ValueOption& option) {
    if (argument == "-cc") {
        option = {&S::constraintPath, nullptr, false};
        return true;
    }
    if (argument == "--explore") {
        option = {&S::exploreDir, &S::exploreWanted, false};
        return true;
    }
    switch (argument[1]) {
    case 'M': option = {&S::memoryReportPath, &S::memoryReportWanted, true}; return true;
    case 'i': option = {&S::inputPath, nullptr, false}; return true;
    case 'o': option = {&S::ktbPath, nullptr, false}; return true;
    case 'm': option = {&S::middlewareDir, nullptr, false}; return true;
    case 'e': option = {&S::entryPoint, &S::entryPointGiven, false}; return true;
    case 'x': option = {&S::schemaPath, &S::schemaWanted, false}; return true;
    case 'd': option = {&S::defaultKind, &S::defaultWanted, false}; return true;
    case 'c': option = {&S::policingReportPath, &S::policingWanted, true}; return true;
    default: return false;
    }
}

// Options without a value; false when the argument is none of them.
bool applyFlagOption(char option, CommandLine& line) {
    switch (option) {
    case 'z': line.settings.response = false; return true;
    case 'V': line.settings.verbose = true; return true;
    case 'v': line.action = CommandLine::SHOW_VERSION; return true;
    case 'h': line.action = CommandLine::SHOW_HELP; return true;
    default: return false;
    }
}
} // namespace

RunContext runContextFor(const DriverSettings& settings) {
    RunContext run;
    run.log.d_ll = settings.verbose ? 1 : 0;
    return run;
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (size_t i = 0; i < arguments.size() && line.action == CommandLine::RUN; ++i) {
        const std::string& argument = arguments[i];
        if (argument.size() < 2 || argument[0] != '-') {
            line.action = CommandLine::USAGE_ERROR;
            break;
        }
        ValueOption option{};
        if (findValueOption(argument, option)) {
            bool hasValue = i + 1 < arguments.size();
            if (!hasValue || (option.refusesDashValue && arguments[i + 1][0] == '-')) {
                line.action = CommandLine::USAGE_ERROR;
                break;
            }
            line.settings.*option.target = arguments[++i];
            if (option.flag != nullptr)
                line.settings.*option.flag = true;
            // One -o names the output of both the regular and the default configuration.
            if (option.target == &S::ktbPath)
                line.settings.defaultKtbPath = line.settings.ktbPath;
        } else if (!applyFlagOption(argument[1], line)) {
            line.action = CommandLine::USAGE_ERROR;
        }
    }
    return line;
}

} // namespace mwr
