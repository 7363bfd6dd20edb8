/*
 * Parses the command line, then reads the bench file, the KTB configuration and the route map in
 * that order, stopping at the first one that cannot be read or parsed. Only once the three inputs
 * are found to agree does it call addConfiguratorPorts and run the checker. It then prints a text
 * or JSON report. Usage errors, unreadable or mismatched inputs, and a run that checked no route
 * all return status 2. Otherwise the status is 0 or 1, set by the fault count in the summary.
 */
#include "VerifyCommand.h"

#include "Checker.h"
#include "InputAgreement.h"
#include "Report.h"

#include <fstream>
#include <iostream>

#ifndef KORVAN_VERSION
#define KORVAN_VERSION "unknown"
#endif

namespace korvan::verify {
namespace {

constexpr const char* kUsage =
    "usage: korvan_verify BENCH.xml CONFIG.ktb ROUTES.json [--json]\n"
    "Follows every route of ROUTES.json (written by korvan_meshwright --explore) through the\n"
    "RAM configuration of CONFIG.ktb along the cables of BENCH.xml, and reports receivers\n"
    "lost, frames leaked, loops, entries without storage word and indexes shared by routes.\n"
    "Options:\n"
    "  --json     print the report as one JSON document\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "Exit status: 0 no fault, 1 a fault was found, 2 unreadable input, inputs that do not\n"
    "belong together (other cards, identifiers or KTB pages), no route checked, or bad\n"
    "command line.\n";
constexpr const char* kProgram = "korvan_verify: ";
constexpr const char* kUnknownOption = "unknown option ";
constexpr const char* kWrongArguments = "expected three files: BENCH.xml CONFIG.ktb ROUTES.json";
constexpr const char* kCannotOpen = "cannot open ";
constexpr const char* kNotTogether = "the inputs do not belong together: ";
constexpr const char* kNothingChecked = "no route was checked: the route map has none the checker follows";

struct Options {
    bool json = false, help = false, version = false;
    std::vector<std::string> files;
};

// Flags may appear anywhere among the file names. A lone "-" counts as a file, because an option
// must be longer than one character. Exactly three files are required unless --help or --version
// is given. For example, "a b" fails with kWrongArguments, while "--help a b" is accepted and the
// files are ignored.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (const std::string& arg : args) {
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = kUnknownOption + arg;
            return false;
        } else {
            options.files.push_back(arg);
        }
    }
    if (!options.help && !options.version && options.files.size() != 3) {
        error = kWrongArguments;
        return false;
    }
    return true;
}

// Opening at the end lets tellg give the file size, and a negative value means the position could
// not be read. The whole file is then read in binary, so the KTB bytes reach the decoder
// unchanged.
bool readWholeFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    const std::streamoff size = file.tellg();
    if (size < 0)
        return false;
    text.assign(static_cast<std::size_t>(size), '\0');
    file.seekg(0);
    return static_cast<bool>(file.read(text.data(), size));
}

int unreadable(std::ostream& err, const std::string& path, const std::string& why) {
    err << kProgram << path << ": " << why << "\n";
    return kExitUnreadable;
}

} // namespace

int runVerify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    std::string error;
    // On a bad command line the reason is followed by the full usage text on err, and the status
    // is the same 2 used for unreadable input.
    if (!parseOptions(args, options, error)) {
        err << kProgram << error << "\n" << kUsage;
        return kExitUnreadable;
    }
    // Help is checked before version, so it wins when both are given; neither needs the three
    // files.
    if (options.help) {
        out << kUsage;
        return kExitClean;
    }
    if (options.version) {
        out << "korvan_verify " << KORVAN_VERSION << "\n";
        return kExitClean;
    }
    const std::string& benchPath = options.files[0];
    const std::string& ktbPath = options.files[1];
    const std::string& mapPath = options.files[2];
    auto bench = readBench(benchPath, error);
    if (!bench)
        return unreadable(err, benchPath, error);
    std::string ktbText, mapText;
    if (!readWholeFile(ktbPath, ktbText))
        return unreadable(err, ktbPath, kCannotOpen + ktbPath);
    // Only the RAM section of the KTB is decoded; both the check and the agreement test use
    // tables->ram().
    const auto tables = cardmodel::decodeKtb(ktbText, error, cardmodel::Section::Ram);
    if (!tables)
        return unreadable(err, ktbPath, error);
    if (!readWholeFile(mapPath, mapText))
        return unreadable(err, mapPath, kCannotOpen + mapPath);
    const auto map = parseRouteMap(mapText, error);
    if (!map)
        return unreadable(err, mapPath, error);
    // The raw KTB text is passed alongside the decoded tables. A non-empty result is the reason
    // the inputs do not match, and it ends the run before anything is checked.
    const std::string apart = disagreement(*bench, *map, tables->ram(), ktbText);
    if (!apart.empty()) {
        err << kProgram << kNotTogether << apart << "\n";
        return kExitUnreadable;
    }
    // This runs only after the agreement test, so it works on a bench and map already known to
    // match.
    addConfiguratorPorts(*bench, *map);

    const Verdicts verdicts = checkConfiguration({*bench, tables->ram(), *map});
    const Summary summary = summarize(verdicts);
    // When every route is not modelled, nothing was checked, and this also holds for an empty map
    // (0 == 0). The run then ends with status 2 and no report is printed.
    if (summary.routes == summary.notModelled) {
        err << kProgram << kNothingChecked << "\n";
        return kExitUnreadable;
    }
    out << (options.json ? renderJson(verdicts) : renderText(verdicts));
    return summary.faults == 0 ? kExitClean : kExitFault;
}

} // namespace korvan::verify
