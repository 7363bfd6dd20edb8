// mwr_routes BENCH.xml [-e EQP.CARD]: reads a bench as the configurator does for its RAM
// configuration, runs the configuration pipeline and prints the route records of every port.
#include "model/Exceptions.h"
#include "model/PathName.h"
#include "model/System.h"
#include "propagation/RouteRecordsView.h"
#include "xml/SystemReader.h"

#include <tinyxml2.h>

#include <iostream>
#include <string>

namespace {
const char* const USAGE = "usage: mwr_routes BENCH.xml [-e EQP.CARD]";
const char* const CANNOT_READ = "cannot read the bench document ";

// "-e" takes the next argument as the entry card, and the first argument not starting with '-' is
// the bench. Any other argument, such as a second bench, a trailing "-e" or an empty string,
// fails, as does a missing bench.
bool parseArguments(int argc, char** argv, std::string& bench, mwr::PathName& entry) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-e" && i + 1 < argc)
            entry = mwr::PathName(std::string(argv[++i]));
        else if (bench.empty() && !argument.empty() && argument[0] != '-')
            bench = argument;
        else
            return false;
    }
    return !bench.empty();
}
} // namespace

int main(int argc, char** argv) {
    try {
        std::string bench;
        mwr::PathName entry;
        if (!parseArguments(argc, argv, bench, entry)) {
            std::cerr << USAGE << "\n";
            // Exit code 3 for bad arguments, 255 for an unreadable document, 254 for any
            // exception.
            return 3;
        }
        // Entities processed and whitespace kept, as tinyxml2's constructor arguments state.
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        if (document.LoadFile(bench.c_str()) != tinyxml2::XML_SUCCESS) {
            std::cerr << CANNOT_READ << bench << "\n";
            return 255;
        }
        mwr::System system;
        // Runs the pipeline in RAM mode from the optional entry card before the records are
        // described.
        mwr::fill_system(system, document, entry, mwr::TypeSystem::RAM, true);
        std::cout << mwr::describeRouteRecords(system);
        return 0;
    } catch (const mwr::mwr_exception& error) {
        std::cerr << error.toString() << "\n";
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
    }
    return 254;
}
