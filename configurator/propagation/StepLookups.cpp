/*
 * Resolves pipeline names to cards and ports, turning a missing card or port into an exception
 * whose text is the calling step's own message followed by the name's display form.
 */
#include "propagation/StepLookups.h"
#include "model/Exceptions.h"

namespace mwr {

Card* cardNamed(const System& system, const PathName& name, const char* noCard) {
    Card* card = system.findEquipment(name.equipment)->findCard(name.card);
    if (card == nullptr)
        throw mwr_text_exception(noCard + name.asString());
    return card;
}

Port* portNamed(const Card& card, const PathName& name, const char* noPort) {
    Port* port = card.findPort(name.port);
    if (port == nullptr)
        throw mwr_text_exception(noPort + name.asString());
    return port;
}

PathName cardLevelName(const Equipment& equipment, const Card& card) {
    return PathName(equipment.name, card.name, "");
}

} // namespace mwr
