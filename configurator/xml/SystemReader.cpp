/*
 * Reads a whole loaded XML document into a System. readSystem sets the entry point, turns load
 * errors into exceptions and resets the route id pool. It then expects under the root a
 * PHYSICAL_ARCHITECTURE element followed by a LOGICAL_ARCHITECTURE element and reads them in that
 * order. It ends with the unicity and name checks. Traffic routes are read only for RAM and
 * FLASH_NVM, each named after its position in the list.
 */
#include "xml/SystemReader.h"

#include <tinyxml2.h>

#include "model/Describe.h"
#include "model/InContext.h"
#include "model/Exceptions.h"
#include "model/LogTracer.h"
#include "model/System.h"
#include "xml/ApplicationReader.h"
#include "xml/DocumentHelpers.h"
#include "xml/PhysicalReader.h"
#include "xml/RouteReader.h"

namespace mwr {

namespace {

const char* const CANNOT_OPEN = "Error while trying to open the file";
const char* const SYNTAX_INCORRECT = "File XML syntax incorrect";
const char* const FILL_ROUTES = " =================== Fill Routes ======================= ";

// File and empty-document errors throw the open message; every other load error counts as bad
// syntax.
void checkDocumentLoaded(const tinyxml2::XMLDocument& document) {
    switch (document.ErrorID()) {
    case tinyxml2::XML_SUCCESS:
        return;
    case tinyxml2::XML_ERROR_FILE_NOT_FOUND:
    case tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED:
    case tinyxml2::XML_ERROR_FILE_READ_ERROR:
    case tinyxml2::XML_ERROR_EMPTY_DOCUMENT:
        throw mwr_text_exception(CANNOT_OPEN);
    default:
        throw mwr_text_exception(SYNTAX_INCORRECT);
    }
}

const tinyxml2::XMLElement& requireElement(const tinyxml2::XMLElement* element) {
    if (element == nullptr) {
        throw mwr_text_exception(SYNTAX_INCORRECT);
    }
    return *element;
}

// EQUIPMENTS_LIST, then PORTS_LINKS_LIST (which may be empty but must be there).
void readPhysicalArchitecture(System& system, const tinyxml2::XMLElement& physical) {
    check_tag_name(&physical, "PHYSICAL_ARCHITECTURE");
    const tinyxml2::XMLElement* equipments = physical.FirstChildElement();
    check_tag_name(equipments, "EQUIPMENTS_LIST");
    readEquipments(system, *equipments);
    const tinyxml2::XMLElement* links = equipments->NextSiblingElement();
    if (links == nullptr || !isTag(*links, "PORTS_LINKS_LIST")) {
        throw mwr_text_exception(SYNTAX_INCORRECT);
    }
    readLinks(system, *links);
}

void readRoutes(System& system, const tinyxml2::XMLElement* routesList) {
    check_tag_name(routesList, "TRAFFIC_ROUTES_LIST");
    system.log().trace(FILL_ROUTES);
    size_t position = 0;
    for (const tinyxml2::XMLElement* element = routesList->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        // Positions count from 1 in document order and include every child element, so a child
        // that is not TRAFFIC_ROUTE still uses up a number.
        const SourcePlace place{element->GetLineNum(), routeName(++position)};
        inContext(
            [&] {
                // The context is built from the place and the transmitter port name, which is
                // empty when absent.
                return routeContext(place.line, place.name, attributeOr(*element, "transmitterPortName", ""),
                                    "");
            },
            [&] {
                check_tag_name(element, "TRAFFIC_ROUTE");
                std::unique_ptr<Route> route = readRoute(*element);
                route->place = place;
                system.addRoute(std::move(route));
            });
    }
}

// Applications for every configuration; traffic routes only where the configuration carries
// traffic (the flash RAM initialisation only holds the routes the pipeline makes).
void readLogicalArchitecture(System& system, const tinyxml2::XMLElement* logical, TypeSystem typeSystem) {
    check_tag_name(logical, "LOGICAL_ARCHITECTURE");
    // LOGICAL_ARCHITECTURE must have a child. APPLICATIONS_LIST is optional; without it, the first
    // child is taken as the routes list.
    const tinyxml2::XMLElement* child = &requireElement(logical->FirstChildElement());
    if (isTag(*child, "APPLICATIONS_LIST")) {
        getApplications(system, *child);
        child = child->NextSiblingElement();
    }
    // For other configuration types, whatever follows the applications is neither read nor
    // checked.
    if (typeSystem == TypeSystem::RAM || typeSystem == TypeSystem::FLASH_NVM) {
        readRoutes(system, child);
    }
}

} // namespace

void readSystem(System& system, const tinyxml2::XMLDocument& document, const PathName& entryPoint,
                TypeSystem typeSystem) {
    system.entryPoint = PathName(entryPoint.equipment, entryPoint.card, entryPoint.port);
    checkDocumentLoaded(document);
    // The id pool is reset before any route is read.
    system.run().routeIds.resetIdVector();
    const tinyxml2::XMLElement* root = document.RootElement();
    // A missing root, or a root without children, throws the syntax error.
    const tinyxml2::XMLElement& physical =
        requireElement(root != nullptr ? root->FirstChildElement() : nullptr);
    readPhysicalArchitecture(system, physical);
    readLogicalArchitecture(system, physical.NextSiblingElement(), typeSystem);
    // These checks run only after both architectures are read, so they see every equipment,
    // application and route.
    unicityCheck(system);
    system.checkPathNames();
    system.checkAppNames();
}

} // namespace mwr
