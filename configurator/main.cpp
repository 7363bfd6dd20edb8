// korvan_meshwright: reads the bench description and writes the configuration file of the
// cards and the middleware setup sources. main only reads the options, picks the run mode
// and turns whatever error reaches it into a message and an exit status.
#include "driver/CommandLine.h"
#include "driver/RunModes.h"
#include "driver/Usage.h"
#include "explore/Explorer.h"
#include "model/Exceptions.h"
#include "model/LogTracer.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

const int EXIT_READ_ERROR = 255;
const int EXIT_OTHER_ERROR = 254;
const int EXIT_USAGE = 3;
const char* const UNEXPECTED_ERROR = "Unexpected error : ";
const char* const UNKNOWN_ERROR = "Unexpected error of unknown kind";

int runMode(const mwr::DriverSettings& settings) {
    if (settings.defaultWanted)
        return mwr::runDefaultConfigurationMode(settings, std::cout);
    if (settings.schemaWanted)
        return mwr::runSchemaMode(settings, std::cout);
    if (!settings.exploreWanted)
        return mwr::runRegularMode(settings, std::cout);
    mwr::Explorer explorer(settings.exploreDir);
    return mwr::runRegularMode(settings, std::cout, &explorer);
}

// Every error ends the run with a message on standard error and a non-zero status; errors
// of kinds the configurator does not throw itself (a standard-library failure, say) are
// reported too rather than left to abort the process.
int runReportingErrors(const mwr::DriverSettings& settings) {
    try {
        return runMode(settings);
    } catch (const mwr::mwr_read_exception& error) {
        std::cerr << error.toString();
        return EXIT_READ_ERROR;
    } catch (const mwr::mwr_exception& error) {
        std::cerr << error.toString();
        return EXIT_OTHER_ERROR;
    } catch (const std::string& message) {
        std::cerr << message << '\n';
        return EXIT_OTHER_ERROR;
    } catch (const char* message) {
        std::cerr << message << '\n';
        return EXIT_OTHER_ERROR;
    } catch (const std::exception& error) {
        std::cerr << UNEXPECTED_ERROR << error.what() << '\n';
        return EXIT_OTHER_ERROR;
    } catch (...) {
        std::cerr << UNKNOWN_ERROR << '\n';
        return EXIT_OTHER_ERROR;
    }
}

} // namespace

int main(int argc, char** argv) {
    const mwr::CommandLine line =
        mwr::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
    case mwr::CommandLine::SHOW_VERSION:
        mwr::printVersion(std::cout);
        return 0;
    case mwr::CommandLine::SHOW_HELP:
        mwr::printUsage(std::cout);
        return 0;
    case mwr::CommandLine::USAGE_ERROR:
        mwr::printUsage(std::cout);
        return EXIT_USAGE;
    case mwr::CommandLine::RUN:
        break;
    }
    if (line.settings.verbose)
        mwr::LogTracer::d_ll = 1;
    return runReportingErrors(line.settings);
}
