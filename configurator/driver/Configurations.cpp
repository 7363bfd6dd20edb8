#include "driver/Configurations.h"

#include "driver/SideBySide.h"

#include "xml/DocumentSettle.h"
#include "xml/SystemReader.h"

namespace mwr {

namespace {
const std::array<TypeSystem, Configurations::COUNT> TYPES = {TypeSystem::RAM, TypeSystem::FLASH_RAM_INIT,
                                                             TypeSystem::FLASH_NVM};
} // namespace

Configurations::Configurations(const RunContext& run) {
    for (RunContext& context : runs_)
        context = run;
}

// The flash NVM configuration always answers memory-map reads; -z silences the others.
void Configurations::fillOne(size_t index, const tinyxml2::XMLDocument& document, const PathName& entry,
                             bool responses, bool withTables) {
    System& system = *systems_[index];
    fill_system(system, document, entry, TYPES[index], TYPES[index] == TypeSystem::FLASH_NVM || responses);
    if (withTables)
        system.prepareConfTables();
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
