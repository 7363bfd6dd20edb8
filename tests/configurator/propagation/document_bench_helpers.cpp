/*
 * Implements the bench helpers. benchText loads a bench document from the source tree and fills in
 * its placeholders. The view functions walk equipments and cards in system order and print, as
 * stable text, PTP port states, grand masters, status-report routes and route identifiers.
 * application looks an application up by name. Problems are reported through gtest failures rather
 * than through return values, so a caller still gets a string back after a failed expectation.
 */
#include "document_bench.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace benchtest {

using namespace mwr;

// A file that cannot be read gives empty text plus a failure. Each placeholder is replaced only at
// its first occurrence. A placeholder that is missing is reported, and the remaining ones are
// still applied.
std::string benchText(const std::string& fileName, const Substitutions& substitutions) {
    const std::string path =
        std::string(KORVAN_SOURCE_DIR) + "/tests/configurator/propagation/benches/" + fileName;
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    std::string text = content.str();
    EXPECT_FALSE(text.empty()) << "cannot read " << path;
    for (const auto& [placeholder, replacement] : substitutions) {
        const size_t at = text.find(placeholder);
        EXPECT_NE(at, std::string::npos) << "no placeholder " << placeholder;
        if (at != std::string::npos)
            text.replace(at, placeholder.size(), replacement);
    }
    return text;
}

std::string hexId(unsigned id) {
    char text[16];
    // Upper-case hex without padding: 4097 prints as "0x1001". The 16-byte buffer is enough for
    // any unsigned value.
    std::snprintf(text, sizeof text, "0x%X", id);
    return text;
}

namespace {
std::string outputNames(const std::vector<Port*>& ports) {
    std::string names;
    for (const Port* port : ports)
        names += " " + port->name;
    return names;
}

// Builds each card's "EQP/CARD/" name from a PathName whose port part is empty, which gives the
// trailing slash.
template <typename Visit> void forEachCard(const System& system, Visit visit) {
    for (const auto& equipment : system.equipments)
        for (const auto& card : equipment->cards)
            visit(PathName(equipment->name, card->name, "").asString(), *card);
}
} // namespace

std::string ptpStates(const System& system) {
    std::string text;
    forEachCard(system, [&](const std::string& cardName, const Card& card) {
        text += cardName;
        for (const auto& port : card.ports)
            text += " " + port->name + "=" + std::to_string(port->ptpState);
        text += "\n";
    });
    return text;
}

std::string ptpGrandMasters(const System& system) {
    std::string text;
    forEachCard(system, [&](const std::string& cardName, const Card& card) {
        if (card.isPtpGrandMaster)
            text += (text.empty() ? "" : " ") + cardName;
    });
    return text;
}

std::string statusReportCards(const System& system) {
    std::string text;
    forEachCard(system, [&](const std::string& cardName, const Card& card) {
        text += cardName + (card.statusReportEnabled ? " on" : " off");
        for (const Card::RouteCard& record : card.routeCards)
            text += " " + hexId(record.route->korvanId) + " ->" + outputNames(record.outputPorts);
        text += "\n";
    });
    return text;
}

std::string routeIds(const std::vector<Route*>& routes) {
    std::string text;
    for (const Route* route : routes)
        text += (text.empty() ? "" : " ") + hexId(route->korvanId);
    return text;
}

Application& application(const System& system, const std::string& name) {
    for (const auto& candidate : system.applications)
        if (candidate->name == name)
            return *candidate;
    // ADD_FAILURE records the failure. The throw then leaves the test, because there is no
    // application to return a reference to.
    ADD_FAILURE() << "no application " << name;
    throw std::string("no application " + name);
}

} // namespace benchtest
