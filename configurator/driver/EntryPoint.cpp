/*
 * Turns the -e value into a card address. On any other form it throws the fixed explanatory text,
 * with a cause that says whether the value looked like a port or named no card.
 */
#include "driver/EntryPoint.h"

#include "model/Exceptions.h"
#include "model/TextSplit.h"
#include "propagation/EntryPointCause.h"

#include <vector>

namespace mwr {

namespace {
const char* const BAD_ENTRY_POINT =
    "Entry Point must be : Equipement name and cardname of the emitter of the configuration.\n"
    "Exemple : EQP1.CARD_1 ";
const char* const NAMES_PORT = "-e names a port, ";
const char* const NAMES_NO_CARD = "-e names no card, ";
const char* const NEEDS_SEPARATOR = "; ";

// Three named parts read as a port; any other form names no card.
std::string entryPointFormCause(const std::string& value, const std::vector<std::string>& pieces) {
    // Three non-empty pieces, such as EQP1, CARD_1 and P2, are reported as naming a port; every
    // other wrong form is reported as naming no card.
    const bool port = pieces.size() == 3 && !pieces[0].empty() && !pieces[1].empty() && !pieces[2].empty();
    return (port ? NAMES_PORT : NAMES_NO_CARD) + ("\"" + value + "\"") + NEEDS_SEPARATOR + ENTRY_POINT_NEEDS;
}
} // namespace

PathName parseEntryPoint(const std::string& value) {
    std::vector<std::string> pieces = splitText(value, '.');
    // Only the piece count is checked here; the two pieces become the equipment and card names as
    // they are, with an empty port part.
    if (pieces.size() != 2) {
        mwr_text_exception error(BAD_ENTRY_POINT);
        error.cause = entryPointFormCause(value, pieces);
        throw error;
    }
    return PathName(pieces[0], pieces[1], "");
}

} // namespace mwr
