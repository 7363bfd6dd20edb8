/*
 * Prints the fixed usage text, the tool's version, and the long help. The long help is the usage
 * text with one extra line inserted, followed by one line for each long option taken from the
 * command-line table. Each function writes only to the stream it is given, with a line end after
 * each line.
 */
#include "driver/Usage.h"

#include "driver/CommandLine.h"

#include <string>

namespace mwr {

namespace {
const char* const VERSION_PREFIX = "Korvan meshwright version ";
const char* const VERSION = "03.05.001";
// Built by joining adjacent literals, so the project version macro must expand to a string literal
// at build time; printVersion and printProjectVersion take their numbers from these two different
// sources.
const char* const PROJECT_VERSION_LINE = "korvan_meshwright " KORVAN_PROJECT_VERSION;
const char* const LONG_OPTIONS_TITLE = "Long options:";
// A tab and six spaces, the same prefix the short option lines of the usage text use, so long
// options line up with them.
const char* const LONG_OPTION_INDENT = "\t      ";
// The usage line after which --help tells what a run without -e writes.
const char* const ENTRY_EXAMPLE_LINE = "\t            Exemple : EQP1.CARD_1";
const char* const WITHOUT_ENTRY_LINE =
    "\t            Without -e the run writes no KTB file and no setup source (a warning says so).";

const char* const USAGE_LINES[] = {
    "Usage for ktb and lynkwr generation : korvan_meshwright -M <output_memory.vlmi> -i <input.xml> -o "
    "<output.ktb> -m <lynkware Path> -e <card entry point> ",
    "Usage for xsd generation : korvan_meshwright -x <output.xsd>",
    "Usage for default ktb generation : korvan_meshwright -d tandrel|lumisel -o <output.ktb>",
    "Usage for check memory only : korvan_meshwright -i <input.xml> -M <output_memory.vlmi>",
    "Usage for check policing only : korvan_meshwright -i <input.xml> -c <output_policing file.pol> -cc "
    "<constraint_file.xml>",
    "\t      -e  : Equipement name and cardname of the emitter of the configuration.",
    "\t            Mandatory parameter",
    "\t            Exemple : EQP1.CARD_1",
    "\t      -i  : input xml relative or absolute filepath",
    "\t            Default : ./xml/korvanConfiguration.xml",
    "\t      -m  : path where to store the lynkware applications files",
    "\t            Default : ./lynkware/",
    "\t      -o  : output ktb filepath (path must exist).",
    "\t            Default for regular configuration: ./korvanConfiguration.ktb",
    "\t            Default for default configuration: ./korvanDefaultConfiguration.ktb",
    "\t      -z  : zap the read/response mechanism",
    "\t      -x  : generate the xsd and provide the file name",
    "\t      -d  : generate default ktb that allow configuration on all ports. Must be followed by tandrel "
    "or lumisel",
    "\t      -c  : check for the profile of the routes",
    "\t      -cc : fill the constraint file for the profiling",
    "\t            Default : ./xml/korvanConstraint.xml",
    "\t      -M  : Print the memory used by the traffic routes in a file, the file name must be specified.",
    "\t      -V  : verbose mode",
    "\t      -v  : display the version of the software.",
    "\t      -h  : display this message.",
};
} // namespace

void printUsage(std::ostream& out) {
    for (const char* line : USAGE_LINES)
        out << line << '\n';
}

void printVersion(std::ostream& out) { out << VERSION_PREFIX << VERSION << '\n'; }

void printLongHelp(std::ostream& out) {
    for (const char* line : USAGE_LINES) {
        out << line << '\n';
        // The match is on exact text: if the example line in USAGE_LINES stops being identical to
        // ENTRY_EXAMPLE_LINE, the note about running without -e is silently left out. As written,
        // "\t            Exemple : EQP1.CARD_1" matches, so the note follows it.
        if (std::string(line) == ENTRY_EXAMPLE_LINE)
            out << WITHOUT_ENTRY_LINE << '\n';
    }
    out << LONG_OPTIONS_TITLE << '\n';
    for (const LongOption& option : longOptions()) {
        std::string name = option.name;
        // A null value name means the option takes no value, so only its name is shown; otherwise
        // the value name follows after one space.
        if (option.valueName != nullptr)
            name += std::string(" ") + option.valueName;
        out << LONG_OPTION_INDENT << name << " : " << option.description << '\n';
    }
}

void printProjectVersion(std::ostream& out) { out << PROJECT_VERSION_LINE << '\n'; }

} // namespace mwr
