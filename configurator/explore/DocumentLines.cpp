/*
 * Walks the loaded XML document and records the line of each card, link, application and traffic
 * route element. Cards and links come from the root's PHYSICAL_ARCHITECTURE part, and applications
 * and routes from LOGICAL_ARCHITECTURE. Every helper accepts a null element and then does nothing,
 * so a missing section leaves its entries empty instead of failing.
 */
#include "explore/DocumentLines.h"

#include <tinyxml2.h>

#include <functional>

namespace mwr {

namespace {

using Element = tinyxml2::XMLElement;

// A null parent gives null, so lookups can chain through parts the document lacks.
const Element* child(const Element* parent, const char* name) {
    return parent != nullptr ? parent->FirstChildElement(name) : nullptr;
}

void forEachChild(const Element* parent, const char* name,
                  const std::function<void(const Element&)>& visit) {
    // Visits only the siblings with the same element name, in document order.
    for (const Element* element = child(parent, name); element != nullptr;
         element = element->NextSiblingElement(name))
        visit(*element);
}

std::string attribute(const Element& element, const char* name) {
    const char* text = element.Attribute(name);
    // A missing attribute reads as an empty text, so a card without cardName is keyed as
    // "EQUIPMENT.".
    return text != nullptr ? text : "";
}

void readCardLines(const Element* physical, DocumentLines& lines) {
    forEachChild(child(physical, "EQUIPMENTS_LIST"), "EQUIPMENT", [&](const Element& equipment) {
        const std::string equipmentName = attribute(equipment, "eqpName");
        forEachChild(child(&equipment, "CARDS_LIST"), "CARD", [&](const Element& card) {
            // When a card name repeats, the line of the last element read is kept.
            lines.cards[equipmentName + "." + attribute(card, "cardName")] = card.GetLineNum();
        });
    });
}

// Every child of the link list is one link, whatever its element name.
void readLinkLines(const Element* physical, DocumentLines& lines) {
    const Element* list = child(physical, "PORTS_LINKS_LIST");
    // A null name asks tinyxml2 for the first child element of any name, and the unnamed
    // NextSiblingElement walks all the rest.
    for (const Element* link = child(list, nullptr); link != nullptr; link = link->NextSiblingElement())
        lines.links.push_back(link->GetLineNum());
}

void readLogicalLines(const Element* logical, DocumentLines& lines) {
    forEachChild(child(logical, "APPLICATIONS_LIST"), "APPLICATION", [&](const Element& application) {
        // When an application name repeats, the last line is kept. Routes, like links, keep every
        // line in document order, so their positions match the System's lists.
        lines.applications[attribute(application, "appName")] = application.GetLineNum();
    });
    forEachChild(child(logical, "TRAFFIC_ROUTES_LIST"), "TRAFFIC_ROUTE",
                 [&](const Element& route) { lines.routes.push_back(route.GetLineNum()); });
}

} // namespace

DocumentLines readDocumentLines(const tinyxml2::XMLDocument& document) {
    DocumentLines lines;
    const Element* root = document.RootElement();
    const Element* physical = child(root, "PHYSICAL_ARCHITECTURE");
    readCardLines(physical, lines);
    readLinkLines(physical, lines);
    readLogicalLines(child(root, "LOGICAL_ARCHITECTURE"), lines);
    return lines;
}

} // namespace mwr
