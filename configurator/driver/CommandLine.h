#pragma once
// Options of korvan_meshwright. Each option is one argument starting with '-' and is known
// by its second character alone ("-input" acts as -i), except "-cc", the constraint option.
// An argument starting with "--" is a long option of this project, looked up by its whole
// name in one table (longOptions), so the short options keep every meaning they had.
#include "model/RunContext.h"
#include "timing/TimingModel.h"

#include <string>
#include <vector>

namespace mwr {

struct DriverSettings {
    std::string inputPath = "./xml/korvanConfiguration.xml";
    std::string ktbPath = "./korvanConfiguration.ktb";
    std::string defaultKtbPath = "./korvanDefaultConfiguration.ktb";
    std::string schemaPath = "./korvanConfiguratorSchema.xsd";
    std::string middlewareDir = "./lynkware/";
    std::string memoryReportPath = "./output_memory.vlmi";
    std::string policingReportPath = "./output_policing.pol";
    std::string entryPoint;
    std::string defaultKind = "tandrel";
    std::string constraintPath = "./xml/korvanConstraint.xml";
    // --explore: the folder that receives the route map and the bench explorer page.
    std::string exploreDir;
    // --timing, --wopanets: the port loads and delay bounds as a table, the shaped routes and
    // the network for delay-analysis tools; --timing-latency: a forwarding card's latency.
    std::string timingPath;
    std::string wopanetsPath;
    double timingLatencyUs = DEFAULT_FORWARD_LATENCY_US;

    bool memoryReportWanted = false;
    bool policingWanted = false;
    bool entryPointGiven = false;
    bool defaultWanted = false;
    bool schemaWanted = false;
    bool exploreWanted = false;
    bool timingWanted = false;
    bool wopanetsWanted = false;
    // Cleared by -z: no memory-map response route in the RAM and flash RAM configurations.
    bool response = true;
    bool verbose = false;
};

struct CommandLine {
    enum Action { RUN, SHOW_VERSION, SHOW_HELP, SHOW_LONG_HELP, SHOW_PROJECT_VERSION, USAGE_ERROR };
    Action action = RUN;
    DriverSettings settings;
    // For USAGE_ERROR: what was wrong, naming the argument ("unknown option -q").
    std::string error;
};

// One long option: its name, the name of its value (null when it takes none), the line
// --help prints for it, and what it does to the command line.
struct LongOption {
    const char* name;
    const char* valueName;
    const char* description;
    void (*apply)(CommandLine& line, const std::string& value);
};

const std::vector<LongOption>& longOptions();
// Null when the argument is no long option of the table.
const LongOption* findLongOption(const std::string& argument);

// A fresh context for one run with the verbose level the options ask for.
RunContext runContextFor(const DriverSettings& settings);

// Reads the arguments after the program name, left to right; -v and -h end the reading at
// once, so what follows them is never examined.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

} // namespace mwr
