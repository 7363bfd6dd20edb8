/*
 * Explains why a -e entry point is unusable by checking, in order, that the named equipment
 * exists, that it holds the named card and that the card is neither KorvanLS nor KorvanBS. The
 * first failure returns a message quoting the given EQUIPMENT.CARD and ending with the usage hint
 * in ENTRY_POINT_NEEDS.
 */
#include "propagation/EntryPointCause.h"

#include "model/System.h"

namespace mwr {

namespace {
const char* const ENTRY_NAMES = "-e names ";
const char* const NO_EQUIPMENT = ", but the bench has no equipment ";
const char* const NO_CARD = ", but the equipment ";
const char* const HAS_NO_CARD = " has no card ";
const char* const A_CARD = ", a ";
const char* const CANNOT_SEND = " card, which cannot send the configuration";
const char* const SEPARATOR = "; ";
} // namespace

const char* const ENTRY_POINT_NEEDS = "-e needs EQUIPMENT.CARD of a KorvanPCI or Extern card";

std::string entryPointProblem(const System& system, const PathName& entry) {
    const std::string named = ENTRY_NAMES + entry.equipment + "." + entry.card;
    const Equipment* equipment = system.findEquipmentOrNull(entry.equipment);
    if (equipment == nullptr)
        return named + NO_EQUIPMENT + entry.equipment + SEPARATOR + ENTRY_POINT_NEEDS;
    const Card* card = equipment->findCard(entry.card);
    if (card == nullptr)
        return named + NO_CARD + entry.equipment + HAS_NO_CARD + entry.card + SEPARATOR + ENTRY_POINT_NEEDS;
    if (card->type == TYPE_CARD::KorvanLS || card->type == TYPE_CARD::KorvanBS)
        return named + A_CARD + cardTypeText(card->type) + CANNOT_SEND + SEPARATOR + ENTRY_POINT_NEEDS;
    // An empty text means the entry point passed all three checks.
    return std::string();
}

} // namespace mwr
