// Links of the physical architecture resolved into port-to-port references.
#include "model/Describe.h"
#include "model/InContext.h"
#include "model/Exceptions.h"
#include "model/System.h"
#include "propagation/SearchIndex.h"
#include "propagation/StepLookups.h"

namespace mwr {

namespace {
const char* const FIRST_END_NO_CARD = "Links Error no card found for the given route ";
const char* const FIRST_END_NO_PORT = "Link Error no port found for the given route ";
const char* const SECOND_END_NO_CARD = "Error setupLinks no card found for the given route ";
const char* const SECOND_END_NO_PORT = "Error setupLinks no port found for the given route ";
const char* const SPEED_MISMATCH = "Port speed non consistent ";

// The card is looked up with `noCard` and the port with `noPort`, so a failure says which of the
// two is missing, and the prefix pair also says which end of the link failed.
Port* linkEnd(const System& system, const PathName& name, const char* noCard, const char* noPort) {
    return portNamed(*cardNamed(system, name, noCard), name, noPort);
}
void checkLinkedSpeed(const System& system, const Port& port) {
    const Port* linked = port.linkedPort;
    // An unlinked port has nothing to compare. Each linked pair is met from both ends, and the
    // first end reached throws.
    if (linked != nullptr && linked->speed != port.speed)
        throw mwr_text_exception(SPEED_MISMATCH + system.getPathnameForPort(&port).asString() + " and " +
                                 system.getPathnameForPort(linked).asString());
}
} // namespace

// A port named in several links ends up linked to the port of the last of them.
void System::setupLinks() {
    for (size_t i = 0; i < links.size(); ++i) {
        const Link& link = links[i];
        inContext([&] { return describeLink(*this, i); },
                  [&] {
                      // Both ends are resolved before either pointer is set, so a failing second
                      // end leaves the first port without this link.
                      Port* first = linkEnd(*this, link.first, FIRST_END_NO_CARD, FIRST_END_NO_PORT);
                      Port* second = linkEnd(*this, link.second, SECOND_END_NO_CARD, SECOND_END_NO_PORT);
                      first->linkedPort = second;
                      second->linkedPort = first;
                  });
    }
    // Linked ports changed, so the cached search index is dropped; searchIndex() builds a new one
    // on its next call.
    d_searchIndex.reset();
}

void System::checkSpeedLinkConsistency() {
    for (const auto& equipment : equipments)
        for (const auto& card : equipment->cards)
            for (const auto& port : card->ports)
                inContext([&] { return describe(*port); }, [&] { checkLinkedSpeed(*this, *port); });
}

} // namespace mwr
