#pragma once
// Where the bench document declares an element, so that a message about the element can
// lead the user back to it.
#include <string>

namespace mwr {

struct SourcePlace {
    // 1-based line of the element in the bench document; 0 for what the configurator made
    // itself (added routes, the default configuration's model).
    int line = 0;
    // The element as the document names it: EQUIPMENT.CARD, EQUIPMENT.CARD.PORT, an
    // application's name, "TRAFFIC_ROUTE #3", "PORTS_LINK #2".
    std::string name;

    bool known() const { return line > 0; }
};

} // namespace mwr
