#pragma once
// Reading bench documents into a System the way the configurator does, and the outcome of a
// read as one comparable text.
#include <memory>
#include <string>
#include <vector>

#include "model/ModelTypes.h"
#include "model/PathName.h"
#include "model/System.h"

namespace mwr_test {

// Loads the text as the configurator loads its document and fills a System from it.
// With a run context the System belongs to that run (its verbose level, its identifiers).
std::unique_ptr<mwr::System> readBench(const std::string& document,
                                       mwr::TypeSystem type = mwr::TypeSystem::RAM,
                                       const mwr::PathName& entryPoint = mwr::PathName(),
                                       mwr::RunContext* run = nullptr);

// "" when the document is read, else what the configurator would report: the plain text
// of a text error, or the toString() of a read exception.
std::string readFailure(const std::string& document, mwr::TypeSystem type = mwr::TypeSystem::RAM,
                        mwr::RunContext* run = nullptr);

// A text replacement: the first occurrence of `find` becomes `replace`.
struct Edit {
    std::string find;
    std::string replace;
};

// One faulty document: the base bench with its edits, and the exact report ("" when read).
struct ReaderCase {
    const char* name;
    std::vector<Edit> edits;
    std::string expected;
};

std::string editedBench(const std::vector<Edit>& edits);

// Expected report of a read exception.
std::string readError(const std::string& title, const std::string& detail);

// Runs every case of the table against the base bench.
void expectReports(const std::vector<ReaderCase>& cases);

mwr::Port& findPort(const mwr::System& system, const char* equipment, const char* card, const char* port);

} // namespace mwr_test
