// korvan_meshwright: reads the bench description and writes the configuration file of the
// cards and the middleware setup sources. main only reads the options, picks the run mode
// and turns whatever error reaches it into a message and an exit status.
#include "driver/CommandLine.h"
#include "driver/RunModes.h"
#include "driver/Usage.h"
#include "explore/Explorer.h"
#include "model/Exceptions.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

const int EXIT_READ_ERROR = 255;
const int EXIT_OTHER_ERROR = 254;
const int EXIT_USAGE = 3;
const char* const UNEXPECTED_ERROR = "Unexpected error : ";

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

// What reaches main is either a configurator error, printed as its own text with the exit
// status of its kind, or an error of a kind the configurator does not throw itself (a
// standard-library failure, say), reported too rather than left to abort the process. An
// error about an element of the bench is followed by the line that leads to it.
int reportError(const mwr::DriverSettings& settings, const mwr::mwr_exception& error) {
    std::cerr << error.toString();
    if (error.kind() == mwr::mwr_exception::Kind::TEXT || error.context || !error.cause.empty())
        std::cerr << '\n';
    if (!error.cause.empty())
        std::cerr << mwr::causeLine(error.cause) << '\n';
    if (error.context)
        std::cerr << mwr::contextLine(settings.inputPath, *error.context) << '\n';
    return error.kind() == mwr::mwr_exception::Kind::READ ? EXIT_READ_ERROR : EXIT_OTHER_ERROR;
}

int runReportingErrors(const mwr::DriverSettings& settings) {
    try {
        return runMode(settings);
    } catch (const mwr::mwr_exception& error) {
        return reportError(settings, error);
    } catch (const std::exception& error) {
        std::cerr << UNEXPECTED_ERROR << error.what() << '\n';
        return EXIT_OTHER_ERROR;
    }
}

} // namespace

int main(int argc, char** argv) {
    const mwr::CommandLine line = mwr::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
    case mwr::CommandLine::SHOW_VERSION:
        mwr::printVersion(std::cout);
        return 0;
    case mwr::CommandLine::SHOW_HELP:
        mwr::printUsage(std::cout);
        return 0;
    case mwr::CommandLine::SHOW_LONG_HELP:
        mwr::printLongHelp(std::cout);
        return 0;
    case mwr::CommandLine::SHOW_PROJECT_VERSION:
        mwr::printProjectVersion(std::cout);
        return 0;
    case mwr::CommandLine::USAGE_ERROR:
        std::cerr << line.error << '\n';
        mwr::printUsage(std::cout);
        return EXIT_USAGE;
    case mwr::CommandLine::RUN:
        break;
    }
    return runReportingErrors(line.settings);
}
