/*
 * Turns the command line into loader options plus the text to show. xld_parse_opt resets the
 * options, walks the arguments once and returns an outcome: either run, or stop with text for
 * standard output, text for the error stream and an exit status. xld_set_opt prints that text,
 * error stream first, and returns XLD_OPT_RUN or the status. The usage, help, version and
 * bad-argument texts come from the xld_display_ functions, which the parser also uses for its
 * refusals.
 */
#include "xld_opt_parse.h"

#include <cstdio>
#include <cstring>

const char XLD_DEFAULT_INTERFACE[] = "/dev/korvan0";
const char XLD_DEFAULT_FILE[] = "korvan.ktb";
const char XLD_VERSION[] = "03.05.001";

namespace {

const char kTypeKor[] = "kor";
const char kTypeEth[] = "eth";
const char *const kTypeValues[] = {kTypeKor, kTypeEth};

const char kUsageHead[] = "\nusage: %s [options] <file>\n";
const char *const kUsageLines[] = {
    " -d     : dry run, just print the frame to be send\n",
    " -e     : dry run, just print the frame to be send in a form of a ktb with encapsulated data\n",
    " -f     : flush configuration in ram\n",
    " -F     : flush configuration in ram and the state of the cards\n",
    " -NF    : do not reset the switches before configuration\n",
    " -r     : use raw socket instead of pcap for send/receive operations\n",
    " -w     : wait for the user before sending the next packet\n",
    nullptr, // -i, formatted with the default interface
    nullptr, // -t, formatted with the default type
    " -n     : flash the NIOS (old tandrel)\n",
    " -N     : flash the NVM (new version for lumisel and tandrel new gen)\n",
    " -A     : crypt using AES 256 the content of the payload loaded\n",
    " -K FILE: the AES 256 master key file (32 bytes or 64 hexadecimal characters), if -K option is not "
    "used, the built-in key is used\n",
    " -z     : zap the mm_read mm response mecanism\n",
    " -c     : only check the memory range, no load at all\n",
    " -l     : list the availables interfaces for pcap use\n",
    " -h     : display this help message and exit\n",
    " -V     : display the hardware version\n",
    " -VV    : configure the system with a minimal configuration and retrieve the hardware version\n",
    " -v     : display the version of the software\n",
    " <file> : the data file to be loaded\n",
};
const char kUsageInterface[] =
    " -i STR : the interface to be used, , must be followed by the interface, if -i option is "
    "not used,the default interface will be set to %s\n";
const char kUsageType[] =
    " -t STR : the interface type, must be followed by eth or kor, if -t option is not used, "
    "the default option will be %s\n";
// These are the indices of the two nullptr entries in kUsageLines. They must stay on those
// entries, because xld_display_opt appends every other entry as a C string.
const int kUsageInterfaceLine = 7;
const int kUsageTypeLine = 8;

const char kVersionLine[] = "\nKorvan loader version %s\n";
const char kBadArgument[] = "An error appeared using the %s option with \"%s\" argument.\n";
const char kAllowedHead[] = "The arguments allowed are |";
const char kAllowedValue[] = "%s|";
const char kMoreHelp[] = "\nYou can get more help by using the -h option or by reading the documentation.";
const char kUnknownOption[] = "unknown option %s\n";
const char kMissingValue[] = "option %s needs a value\n";
const char kAfterFile[] = "unexpected argument %s after the file\n";
const char kHelpOption[] = "--help";
const char kVersionOption[] = "--version";
const char kLongOptions[] = " --help    : display this help message with the exit statuses and exit\n"
                            " --version : display the version of the toolchain and exit\n";
const char kHelpTail[] =
    "\nExit statuses: 0 done; 1 bad command line, -h, -v; 255 the operation failed (the line\n"
    "\"Error - korvanSystemInit() : \" on the error stream says why, the lines after it where).\n";
const char kProjectVersionLine[] = "korvan_loader %s\n";
#ifndef XLD_PROJECT_VERSION
#define XLD_PROJECT_VERSION "unknown"
#endif
const char kBothResets[] = "Only -f or -F at the same time can be set.\n";
const char kNoInputFile[] =
    "No ktb input file\nYou can get more help by using the -h option or by reading the "
    "documentation.\n";

std::string format(const char *pattern, const char *value) {
    // The first call measures the text. The second writes it into a buffer one character longer
    // for the terminator, which resize then drops.
    int size = std::snprintf(nullptr, 0, pattern, value);
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(&text[0], text.size(), pattern, value);
    text.resize(static_cast<size_t>(size));
    return text;
}

// The status keeps the outcome's default value; only the long options set it to 0.
xld_opt_outcome stop(std::string out, std::string err = std::string()) {
    xld_opt_outcome outcome;
    outcome.run = false;
    outcome.out = std::move(out);
    outcome.err = std::move(err);
    return outcome;
}

// The usage after a line on the error stream that names what was wrong.
xld_opt_outcome refuse(const char *programName, const char *pattern, const char *argument) {
    return stop(xld_display_opt(programName), format(pattern, argument));
}

// An argument of two dashes is a long option of this toolchain.
xld_opt_outcome longOption(const char *programName, const char *argument) {
    // --help and --version end parsing with status 0, unlike -h and -v. Any other argument
    // starting with two dashes is refused as unknown.
    if (std::strcmp(argument, kHelpOption) == 0) {
        xld_opt_outcome outcome = stop(xld_display_help(programName));
        outcome.status = 0;
        return outcome;
    }
    if (std::strcmp(argument, kVersionOption) == 0) {
        xld_opt_outcome outcome = stop(xld_display_project_version());
        outcome.status = 0;
        return outcome;
    }
    return refuse(programName, kUnknownOption, argument);
}

// Sets the flag of a one-letter option (or -NF, -VV); false for an unknown option.
bool applyFlag(xld_itf *options, const std::string &option) {
    if (option == "-NF") {
        options->noSwitchReset = true;
        return true;
    }
    if (option == "-VV") {
        options->minimalConfig = true;
        options->hardwareVersion = true;
        return true;
    }
    // The option has at least two characters here, because the parser passes on only arguments of
    // length 2 or 3 that start with '-'.
    switch (option[1]) {
    case 'd':
        options->dryRun = true;
        return true;
    // -e also sets the Ethernet interface type, so whichever of -e and -t comes last decides the
    // type.
    case 'e':
        options->dryRun = true;
        options->ktbForm = true;
        options->interfaceType = XLD_ITF_ETHERNET;
        return true;
    case 'f':
        options->flush = true;
        return true;
    case 'F':
        options->flushState = true;
        return true;
    case 'r':
        options->rawSocket = true;
        return true;
    case 'w':
        options->waitUser = true;
        return true;
    case 'n':
        options->flash = true;
        return true;
    case 'N':
        options->flash = true;
        options->flashNvm = true;
        return true;
    // -A also turns off the switch reset, just as -NF does.
    case 'A':
        options->aes = true;
        options->noSwitchReset = true;
        return true;
    case 'z':
        options->skipStateCheck = true;
        return true;
    case 'c':
        options->checkOnly = true;
        return true;
    case 'l':
        options->listInterfaces = true;
        return true;
    case 'V':
        options->hardwareVersion = true;
        return true;
    default:
        return false;
    }
}

// The option's own name: its first two characters, or all three for -NF and -VV.
std::string optionName(const char *argument) {
    std::string text(argument);
    if (text == "-NF" || text == "-VV") {
        return text;
    }
    return text.substr(0, 2);
}

} // namespace

std::string xld_display_opt(const char *programName) {
    std::string text = format(kUsageHead, programName);
    int line = 0;
    for (const char *usageLine : kUsageLines) {
        // The counter follows the position in kUsageLines, so the two formatted lines take the
        // places of the nullptr entries.
        if (line == kUsageInterfaceLine) {
            text += format(kUsageInterface, XLD_DEFAULT_INTERFACE);
        } else if (line == kUsageTypeLine) {
            text += format(kUsageType, kTypeKor);
        } else {
            text += usageLine;
        }
        ++line;
    }
    return text;
}

std::string xld_display_version() { return format(kVersionLine, XLD_VERSION); }

std::string xld_display_error_message(const char *option, const char *argument,
                                      const char *const *acceptedValues, int valueCount) {
    int size = std::snprintf(nullptr, 0, kBadArgument, option, argument);
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(&text[0], text.size(), kBadArgument, option, argument);
    text.resize(static_cast<size_t>(size));
    text += kAllowedHead;
    // Each value is followed by '|', so with kTypeValues the line reads "The arguments allowed are
    // |kor|eth|".
    for (int i = 0; i < valueCount; ++i) {
        text += format(kAllowedValue, acceptedValues[i]);
    }
    text += kMoreHelp;
    return text;
}

xld_opt_outcome xld_parse_opt(xld_itf *options, int argc, const char *const *argv) {
    *options = xld_itf();
    const char *programName = argc > 0 ? argv[0] : "korvan_loader";
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        size_t length = std::strlen(argument);
        // A two-dash argument ends parsing at once wherever it stands, even after the file name or
        // other options.
        if (std::strncmp(argument, "--", 2) == 0) {
            return longOption(programName, argument);
        }
        // Once a file is named, any later argument is refused along with the usage.
        if (options->fileNamed) {
            return refuse(programName, kAfterFile, argument);
        }
        // An option argument may be at most three characters long, as with -NF and -VV, so a value
        // such as "-iname" cannot be attached to its option.
        if (argument[0] == '-' && length > 3) {
            return refuse(programName, kUnknownOption, argument);
        }
        // A lone "-", or any argument that does not start with '-', is taken as the file name.
        if (argument[0] != '-' || length < 2) {
            options->file = argument;
            options->fileNamed = true;
            continue;
        }
        std::string option = optionName(argument);
        char letter = option[1];
        if (option.size() == 2 && (letter == 'i' || letter == 't' || letter == 'K')) {
            if (i + 1 >= argc) {
                return refuse(programName, kMissingValue, option.c_str());
            }
            // The next argument is taken as the value whatever it looks like, so "-i -d" names the
            // interface "-d".
            const char *value = argv[++i];
            if (letter == 'i') {
                options->interfaceName = value;
            } else if (letter == 'K') {
                options->keyFile = value;
            } else if (std::strcmp(value, kTypeEth) == 0) {
                options->interfaceType = XLD_ITF_ETHERNET;
            } else if (std::strcmp(value, kTypeKor) == 0) {
                options->interfaceType = XLD_ITF_KORVAN;
            } else {
                // A -t value other than eth or kor prints the accepted values but not the usage.
                return stop(std::string(), xld_display_error_message(option.c_str(), value, kTypeValues, 2));
            }
            continue;
        }
        if (letter == 'v' && option.size() == 2) {
            return stop(xld_display_version());
        }
        // -h prints the usage alone with the default status, while --help also adds the long
        // options and the exit statuses.
        if (letter == 'h') {
            return stop(xld_display_opt(programName));
        }
        if (!applyFlag(options, option)) {
            return refuse(programName, kUnknownOption, argument);
        }
    }
    // Checked only after every argument has been seen, so the order of -f and -F makes no
    // difference.
    if (options->flush && options->flushState) {
        return stop(std::string(), kBothResets);
    }
    // -l, -V and -VV run without a file; every other run needs one.
    if (options->listInterfaces || options->fileNamed || options->hardwareVersion) {
        return xld_opt_outcome();
    }
    return stop(std::string(), kNoInputFile);
}

std::string xld_display_help(const char *programName) {
    return xld_display_opt(programName) + kLongOptions + kHelpTail;
}

std::string xld_display_project_version() { return format(kProjectVersionLine, XLD_PROJECT_VERSION); }

int xld_set_opt(xld_itf *options, int argc, const char *const *argv) {
    xld_opt_outcome outcome = xld_parse_opt(options, argc, argv);
    // The error text is written and flushed before the normal text.
    std::fputs(outcome.err.c_str(), stderr);
    std::fflush(stderr);
    std::fputs(outcome.out.c_str(), stdout);
    std::fflush(stdout);
    return outcome.run ? XLD_OPT_RUN : outcome.status;
}
