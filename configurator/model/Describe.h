#pragma once
// Each bench element in the user's words, with its line in the bench document: what the
// context line after an error or a warning shows.
#include "model/ErrorContext.h"

#include <cstddef>

namespace mwr {

class Application;
class Card;
class Port;
class Route;
class System;

// "card EQUIPMENT.CARD"
ErrorContext describe(const Card& card);
// "port EQUIPMENT.CARD.PORT"
ErrorContext describe(const Port& port);
// "application NAME"
ErrorContext describe(const Application& application);
// A document route by its position, transmitter and receivers ("TRAFFIC_ROUTE #3 from ... to
// ..."); a route the configurator added by what it is for and the card it serves, at the
// line of that card.
ErrorContext describe(const System& system, const Route& route);
// The link at `index` in the System's links: "PORTS_LINK #2 between ... and ...".
ErrorContext describeLink(const System& system, size_t index);

} // namespace mwr
