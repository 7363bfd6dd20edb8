#include "driver/Configurations.h"

#include "driver/SideBySide.h"

#include "xml/DocumentSettle.h"
#include "xml/SystemReader.h"

#include <utility>

namespace mwr {

namespace {
const std::array<TypeSystem, Configurations::COUNT> TYPES = {TypeSystem::RAM, TypeSystem::FLASH_RAM_INIT,
                                                             TypeSystem::FLASH_NVM};

// The tables are made while the other configurations are still read, but an error in them
// belongs to the configuration file, which a run reaches only once all three are read and
// the reports are rendered: it is kept by the card and met again there (prepareKtb).
void prepareTablesAhead(System& system) {
    try {
        system.prepareConfTables();
    } catch (...) {
    }
}
} // namespace

Configurations::Configurations(const RunContext& run)
    : Configurations(run, [](System& system, const tinyxml2::XMLDocument& document, const PathName& entry,
                             TypeSystem type,
                             bool responses) { fill_system(system, document, entry, type, responses); }) {}

Configurations::Configurations(const RunContext& run, Reader read) : read_(std::move(read)) {
    for (RunContext& context : runs_)
        context = run;
}

// The flash NVM configuration always answers memory-map reads; -z silences the others.
void Configurations::fillOne(size_t index, const tinyxml2::XMLDocument& document, const PathName& entry,
                             bool responses, bool withTables) {
    System& system = *systems_[index];
    read_(system, document, entry, TYPES[index], TYPES[index] == TypeSystem::FLASH_NVM || responses);
    if (withTables)
        prepareTablesAhead(system);
}

void Configurations::fill(const tinyxml2::XMLDocument& document, const PathName& entry, bool responses,
                          bool withTables) {
    const bool verbose = runs_[RAM].log.isVerbose();
    for (size_t index = 0; index < COUNT; ++index)
        if (index != FLASH_NVM || !responses || verbose)
            systems_[index] = std::make_unique<System>(runs_[index]);
    if (verbose) {
        for (size_t index = 0; index < COUNT; ++index)
            fillOne(index, document, entry, responses, false);
        return;
    }
    settleDocumentText(document);
    std::vector<std::function<void()>> pieces;
    for (size_t index = 0; index < COUNT; ++index)
        if (systems_[index] != nullptr)
            pieces.push_back([this, index, responses, withTables, &document, &entry] {
                fillOne(index, document, entry, responses, withTables);
            });
    runSideBySide(pieces);
}

// Each configuration is a large web of small objects: they are let go side by side.
Configurations::~Configurations() {
    std::vector<std::function<void()>> pieces;
    for (auto& system : systems_)
        if (system != nullptr)
            pieces.push_back([&system] { system.reset(); });
    runSideBySide(pieces);
}

} // namespace mwr
