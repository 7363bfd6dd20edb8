#pragma once
// Name lookups shared by the pipeline steps: each step reports a missing card or port with
// its own message, followed by the display form of the name.
#include "model/System.h"

namespace mwr {

// The card named by the equipment and card parts; a missing equipment reports the
// equipment lookup's own message, a missing card throws noCard + name.asString().
Card* cardNamed(const System& system, const PathName& name, const char* noCard);
// The port of `card` named by the port part; a missing one throws noPort + name.asString().
Port* portNamed(const Card& card, const PathName& name, const char* noPort);
// Card-level name (port part empty) of a card given by its equipment.
PathName cardLevelName(const Equipment& equipment, const Card& card);

} // namespace mwr
