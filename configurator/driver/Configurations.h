#pragma once
// The three configurations a bench document gives, in file order: RAM, flash RAM
// initialisation, flash NVM. Each is read from the same document into a System of its own,
// with a run context of its own, so they are built side by side: nothing is shared between
// them but the document, which is only read.
//
// The flash NVM configuration always answers memory-map reads, and the RAM one too unless -z
// silences them: then both are read and completed by the same steps from the same document,
// and one System, built once, serves as both.
#include "model/PathName.h"
#include "model/RunContext.h"
#include "model/System.h"

#include <array>
#include <functional>
#include <memory>

namespace tinyxml2 {
class XMLDocument;
}

namespace mwr {

class Configurations {
public:
    static constexpr size_t COUNT = 3;
    static constexpr size_t RAM = 0;
    static constexpr size_t FLASH_RAM_INIT = 1;
    static constexpr size_t FLASH_NVM = 2;

    // How one configuration is read from the document and completed: by fill_system, or by
    // a reader of the caller's (a tool or a test that reads configurations its own way).
    using Reader = std::function<void(System& system, const tinyxml2::XMLDocument& document,
                                      const PathName& entry, TypeSystem type, bool responses)>;

    // No configuration yet; each will have a copy of the run's context.
    explicit Configurations(const RunContext& run);
    Configurations(const RunContext& run, Reader read);
    Configurations(const Configurations&) = delete;
    Configurations& operator=(const Configurations&) = delete;
    ~Configurations();

    // Reads and completes the three configurations; with `withTables`, also generates the
    // cards' tables of each. The first error in file order is thrown, as if the three had
    // been built one after the other; an error of the tables is not thrown here but kept by
    // its card for the configuration file (prepareKtb), which a run reaches later. A verbose run builds all three one after the other, so
    // its progress lines are those of each configuration in order, and leaves the tables to
    // the text.
    void fill(const tinyxml2::XMLDocument& document, const PathName& entry, bool responses, bool withTables);

    // The configuration at index (RAM, FLASH_RAM_INIT, FLASH_NVM), once filled; the flash
    // NVM one may be the RAM System itself (see above). A verbose run always builds three.
    System& operator[](size_t index) { return *systemAt(index); }
    const System& operator[](size_t index) const { return *systemAt(index); }

private:
    System* systemAt(size_t index) const {
        return systems_[index] != nullptr ? systems_[index].get() : systems_[RAM].get();
    }
    void fillOne(size_t index, const tinyxml2::XMLDocument& document, const PathName& entry, bool responses,
                 bool withTables);

    Reader read_;
    std::array<RunContext, COUNT> runs_;
    std::array<std::unique_ptr<System>, COUNT> systems_;
};

} // namespace mwr
