#pragma once
// The three run modes of korvan_meshwright. Each writes its progress and result lines on
// `out`, returns the exit status of a good run and reports every failure by throwing.
// Output files are rendered whole in memory and replace the older file only once written.
#include "driver/CommandLine.h"

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

namespace mwr {

// -d: the default configuration of a card generation, without any document.
int runDefaultConfigurationMode(const DriverSettings& settings, std::ostream& out);
// -x: the embedded schema, without any document.
int runSchemaMode(const DriverSettings& settings, std::ostream& out);
class OutputSet;
class System;

// What a regular run has built, once every configuration is read and its text rendered.
struct RegularRunResult {
    const DriverSettings& settings;
    const tinyxml2::XMLDocument& document;
    // RAM, flash RAM initialisation, flash NVM.
    std::array<const System*, 3> systems;
    // The configuration file's text; empty when no entry point was given.
    const std::string& ktb;
    // The warnings printed by the run, as printed.
    const std::vector<std::string>& warnings;
};

// An extra output of the regular run, built on top of the configurator's layers: it adds its
// files, rendered in memory from the run's result, to the run's outputs, so they are written
// with every other output or not at all.
class RunOutput {
public:
    virtual ~RunOutput() = default;
    virtual void render(const RegularRunResult& result, OutputSet& outputs) = 0;
    // Prints where its files went, once every output was written.
    virtual void report(std::ostream& out) const = 0;
};

// The regular run: validate and read the bench document into the three configurations,
// then the optional reports, the configuration file and the middleware sources; `extra`,
// when given, renders after the configurations and writes last.
int runRegularMode(const DriverSettings& settings, std::ostream& out, RunOutput* extra = nullptr);

} // namespace mwr
