/*
 * Converts between the dotted EQUIPMENT.CARD[.PORT] text of the bench document and PathName, and
 * renders the slash-joined display form.
 */
#include "model/PathName.h"

#include "model/Exceptions.h"
#include "model/TextSplit.h"

#include <utility>
#include <vector>

namespace mwr {

namespace {
const char* const BAD_PATH_NAME = "\" is not a correct path name.";
} // namespace

PathName::PathName(const std::string& dotted) {
    std::vector<std::string> pieces = splitText(dotted, '.');
    // Fewer than two pieces cannot address a card, so the text throws, quoted in the message.
    if (pieces.size() < 2)
        throw mwr_text_exception("\"" + dotted + BAD_PATH_NAME);
    equipment = pieces[0];
    card = pieces[1];
    if (pieces.size() > 2)
        port = pieces[2];
}

PathName::PathName(std::string equipmentName, std::string cardName, std::string portName)
    : equipment(std::move(equipmentName)), card(std::move(cardName)), port(std::move(portName)) {}

bool PathName::operator==(const PathName& other) const {
    return equipment == other.equipment && card == other.card && port == other.port;
}

std::string PathName::asString() const { return equipment + "/" + card + "/" + port; }

std::string dottedName(const PathName& name) {
    std::string text = name.equipment;
    // The card part is written whenever a port is given, so a name with equipment E, an empty card
    // and port P gives "E..P".
    if (!name.card.empty() || !name.port.empty())
        text += "." + name.card;
    if (!name.port.empty())
        text += "." + name.port;
    return text;
}

} // namespace mwr
