#pragma once
// Each bench element in the user's words, with its line in the bench document: what the
// context line after an error or a warning shows. The readers describe an element from its
// document element before the model object exists, by the same words.
#include "model/ErrorContext.h"

#include <cstddef>
#include <string>

namespace mwr {

class Application;
class Card;
class Equipment;
class Port;
class Route;
class System;

// How the document's routes and links are named, by their 1-based position among them:
// "TRAFFIC_ROUTE #3", "PORTS_LINK #2".
std::string routeName(size_t position);
std::string linkName(size_t position);

// "equipment NAME"
ErrorContext equipmentContext(int line, const std::string& name);
// "card EQUIPMENT.CARD"
ErrorContext cardContext(int line, const std::string& dottedName);
// "port EQUIPMENT.CARD.PORT"
ErrorContext portContext(int line, const std::string& dottedName);
// "application NAME"
ErrorContext applicationContext(int line, const std::string& name);
// "TRAFFIC_ROUTE #3 from TRANSMITTER[ to RECEIVER, RECEIVER]"
ErrorContext routeContext(int line, const std::string& name, const std::string& transmitter,
                          const std::string& receivers);
// "PORTS_LINK #2 between END and END"
ErrorContext linkContext(int line, const std::string& name, const std::string& first,
                         const std::string& second);

ErrorContext describe(const Equipment& equipment);
ErrorContext describe(const Card& card);
ErrorContext describe(const Port& port);
ErrorContext describe(const Application& application);
// A document route by its position, transmitter and receivers; a route the configurator
// added by what it is for and the card it serves, at the line of that card.
ErrorContext describe(const System& system, const Route& route);
// The link at `index` in the System's links.
ErrorContext describeLink(const System& system, size_t index);

} // namespace mwr
