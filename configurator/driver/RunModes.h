#pragma once
// The three run modes of korvan_meshwright. Each writes its progress and result lines on
// `out`, returns the exit status of a good run and reports every failure by throwing.
// Output files are rendered whole in memory and replace the older file only once written.
#include "driver/CommandLine.h"

#include <ostream>

namespace mwr {

// -d: the default configuration of a card generation, without any document.
int runDefaultConfigurationMode(const DriverSettings& settings, std::ostream& out);
// -x: the embedded schema, without any document.
int runSchemaMode(const DriverSettings& settings, std::ostream& out);
// The regular run: validate and read the bench document into the three configurations,
// then the optional reports, the configuration file and the middleware sources.
int runRegularMode(const DriverSettings& settings, std::ostream& out);

} // namespace mwr
