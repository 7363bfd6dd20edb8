#pragma once
// Benches written as bench documents: the text is read into a System the way the
// configurator reads its input, which also runs the configuration pipeline.
#include "model/ModelTypes.h"
#include "model/PathName.h"
#include "model/System.h"

#include <memory>
#include <string>

namespace mwr_test {

// Loads the text as the configurator loads its document and fills a System from it.
// With a run context the System belongs to that run (its verbose level, its identifiers).
std::unique_ptr<mwr::System> readBench(const std::string& document,
                                       mwr::TypeSystem type = mwr::TypeSystem::RAM,
                                       const mwr::PathName& entryPoint = mwr::PathName(),
                                       mwr::RunContext* run = nullptr);

// "" when the document is read and configured, else what the configurator would report.
std::string readFailure(const std::string& document, mwr::TypeSystem type = mwr::TypeSystem::RAM,
                        mwr::RunContext* run = nullptr);

// The port of that name; throws std::logic_error when the card has none.
mwr::Port& findPort(const mwr::System& system, const char* equipment, const char* card, const char* port);

} // namespace mwr_test
