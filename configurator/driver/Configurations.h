#pragma once
// The three configurations a bench document gives, in file order: RAM, flash RAM
// initialisation, flash NVM. Each is read from the same document into a System of its own,
// with a run context of its own, so the three are built side by side: nothing is shared
// between them but the document, which is only read.
#include "model/PathName.h"
#include "model/RunContext.h"
#include "model/System.h"

#include <array>
#include <memory>

namespace tinyxml2 {
class XMLDocument;
}

namespace mwr {

class Configurations {
public:
    static constexpr size_t COUNT = 3;

    // Empty configurations, each with a copy of the run's context.
    explicit Configurations(const RunContext& run);
    Configurations(const Configurations&) = delete;
    Configurations& operator=(const Configurations&) = delete;
    ~Configurations();

    // Reads and completes the three configurations; with `withTables`, also generates the
    // cards' tables of each. The first error in file order is thrown, as if the three had
    // been built one after the other. A verbose run builds them one after the other, so its
    // progress lines keep their order, and leaves the tables to the text.
    void fill(const tinyxml2::XMLDocument& document, const PathName& entry, bool responses, bool withTables);

    System& operator[](size_t index) { return *systems_[index]; }
    const System& operator[](size_t index) const { return *systems_[index]; }

private:
    void fillOne(size_t index, const tinyxml2::XMLDocument& document, const PathName& entry, bool responses,
                 bool withTables);

    std::array<RunContext, COUNT> runs_;
    std::array<std::unique_ptr<System>, COUNT> systems_;
};

} // namespace mwr
