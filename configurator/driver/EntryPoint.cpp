#include "driver/EntryPoint.h"

#include "model/Exceptions.h"
#include "model/TextSplit.h"

#include <vector>

namespace mwr {

namespace {
const char* const BAD_ENTRY_POINT =
    "Entry Point must be : Equipement name and cardname of the emitter of the configuration.\n"
    "Exemple : EQP1.CARD_1 ";
} // namespace

PathName parseEntryPoint(const std::string& value) {
    std::vector<std::string> pieces = splitText(value, '.');
    if (pieces.size() != 2)
        throw mwr_text_exception(BAD_ENTRY_POINT);
    return PathName(pieces[0], pieces[1], "");
}

} // namespace mwr
