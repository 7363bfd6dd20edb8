/*
 * Reads a bench document the configurator's way: tinyxml2 parses the text, and fill_system builds
 * the System from it for the given type system and entry point. readFailure wraps that in
 * thrownText to turn a thrown error into text, and findPort looks up a port by equipment, card and
 * port name.
 */
#include "support/DocumentBench.h"

#include "support/ThrownText.h"
#include "xml/SystemReader.h"

#include <tinyxml2.h>

#include <stdexcept>

namespace mwr_test {

std::unique_ptr<mwr::System> readBench(const std::string& document, mwr::TypeSystem type,
                                       const mwr::PathName& entryPoint, mwr::RunContext* run) {
    tinyxml2::XMLDocument xml(true, tinyxml2::PRESERVE_WHITESPACE);
    xml.Parse(document.c_str(), document.size());
    // With a run context, the System is built on that run, so its verbose level and identifiers
    // are the caller's.
    auto system = run != nullptr ? std::make_unique<mwr::System>(*run) : std::make_unique<mwr::System>();
    mwr::fill_system(*system, xml, entryPoint, type);
    return system;
}

std::string readFailure(const std::string& document, mwr::TypeSystem type, mwr::RunContext* run) {
    return thrownText([&] { readBench(document, type, mwr::PathName(), run); });
}

mwr::Port& findPort(const mwr::System& system, const char* equipment, const char* card, const char* port) {
    mwr::Port* found = system.findEquipment(equipment)->findCard(card)->findPort(port);
    if (found == nullptr)
        throw std::logic_error(std::string("no port ") + port);
    return *found;
}

} // namespace mwr_test
