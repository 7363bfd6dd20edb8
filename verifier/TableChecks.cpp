/*
 * Runs the table checks on every card with tables. For each port table, checkStorage reports
 * mapped entries whose storage word is missing. checkSharedIndexes reports the entry-index clashes
 * already held by the port, plus storage indexes claimed by two routes. All faults go into one
 * vector, in card order and then port order.
 */
#include "TableChecks.h"

#include "HexText.h"

#include <map>

namespace korvan::verify {
namespace {

constexpr const char* kNoStorageWord = "has no base-station storage word";
constexpr const char* kSharedEntry = "share entry index ";
constexpr const char* kSharedStorage = "share storage index ";

// Status reports keep their data in the status-report templates, not in storage words.
bool usesStorageWord(std::uint16_t routeId) { return routeId != 0x400 && routeId != 0x401; }

void checkStorage(const cardmodel::CardTable& table, const cardmodel::PortTable& port,
                  const std::string& portName, std::vector<TableFault>& faults) {
    for (const auto& [index, entry] : port.entries) {
        // Entries without a mapping word are not checked.
        if (!entry.hasMapping || !usesStorageWord(entry.routeId) || table.hasStorage(entry.storageIndex))
            continue;
        faults.push_back({TableFault::Kind::MissingStorage,
                          {entry.routeId},
                          portName,
                          entry.storageIndex,
                          "entry " + hexText(index) + " of " + portName + ": storage index " +
                              hexText(entry.storageIndex) + " " + kNoStorageWord});
    }
}

void checkSharedIndexes(const cardmodel::PortTable& port, const std::string& portName,
                        std::vector<TableFault>& faults) {
    // Entry-index clashes are taken as already found in port.clashes, and each becomes one fault
    // naming both routes.
    for (const auto& clash : port.clashes)
        faults.push_back({TableFault::Kind::SharedIndex,
                          {clash.firstRoute, clash.secondRoute},
                          portName,
                          clash.index,
                          std::string(kSharedEntry) + hexText(clash.index) + " on " + portName});
    std::map<std::uint16_t, std::uint16_t> routeOfStorage;
    for (const auto& [index, entry] : port.entries) {
        if (!entry.hasMapping || !usesStorageWord(entry.routeId))
            continue;
        // The first route to use a storage index owns it, and reuse by the same route is allowed.
        // E.g. route 5 then route 7 on storage 3 give one fault for (5, 7), and a third route 9
        // would add (5, 9).
        const auto [known, added] = routeOfStorage.emplace(entry.storageIndex, entry.routeId);
        if (added || known->second == entry.routeId)
            continue;
        faults.push_back({TableFault::Kind::SharedIndex,
                          {known->second, entry.routeId},
                          portName,
                          entry.storageIndex,
                          std::string(kSharedStorage) + hexText(entry.storageIndex) + " on " + portName});
    }
}

} // namespace

std::vector<TableFault> checkTables(const CheckInput& input) {
    std::vector<TableFault> faults;
    for (const BenchCard& card : input.bench.cards) {
        const cardmodel::CardTable* table = input.tablesOf(card);
        if (!table)
            continue;
        for (const auto& [comset, port] : table->ports) {
            const std::string name = input.portName(card, comset);
            checkStorage(*table, port, name, faults);
            checkSharedIndexes(port, name, faults);
        }
    }
    return faults;
}

} // namespace korvan::verify
