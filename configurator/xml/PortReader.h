#pragma once
// Reads the ports of a card: one port object per PORT element, of the class its portType
// names, with the base members every port has and the parameters of its kind.
#include <memory>

namespace tinyxml2 {
class XMLElement;
}

namespace mwr {

class Card;
class LogTracer;
class Port;

// Reads the PORTS_LIST (first child of the CARD element) into the card.
void fill_ports(Card& card, const tinyxml2::XMLElement& cardElement, const LogTracer& log);

// The port of one PORT element.
std::unique_ptr<Port> readPort(const tinyxml2::XMLElement& portElement, const LogTracer& log);

} // namespace mwr
