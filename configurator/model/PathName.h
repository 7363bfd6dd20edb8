#pragma once
// The address of a bench element: equipment, card and port names. A name whose port part
// is empty addresses a card.
#include <string>

namespace mwr {

class PathName {
public:
    PathName() = default;
    // From the dotted form EQUIPMENT.CARD[.PORT]; pieces after the third are ignored.
    explicit PathName(const std::string& dotted);
    PathName(std::string equipment, std::string card, std::string port);

    bool operator==(const PathName& other) const;
    bool operator!=(const PathName& other) const { return !(*this == other); }

    // Display form: the three parts joined by '/', always with both separators.
    std::string asString() const;
    bool isEmpty() const { return equipment.empty() && card.empty() && port.empty(); }

    std::string equipment;
    std::string card;
    std::string port;
};

// "EQUIPMENT.CARD[.PORT]" as the bench document spells it; empty when all parts are empty.
std::string dottedName(const PathName& name);

} // namespace mwr
