/*
 * Reads the APPLICATION children of an applications list into the System. For each element it
 * takes the timer type, the four required attributes and an optional data mode, builds the
 * application and attaches it to its host card once the System has registered it. Every element
 * runs inside inContext, so an error carries the element's line and appName.
 */
#include "xml/ApplicationReader.h"

#include <memory>

#include <tinyxml2.h>

#include "model/Application.h"
#include "model/Exceptions.h"
#include "model/Describe.h"
#include "model/InContext.h"
#include "model/LogTracer.h"
#include "model/System.h"
#include "xml/DocumentHelpers.h"

namespace mwr {

namespace {

const char* const FILL_APPLICATIONS = " =================== Fill APPLICATIONS ======================= ";
const char* const VALUE_TITLE = "Application value";
const char* const UNKNOWN_TIMER = "Error - Timer type unknown";
const char* const UNKNOWN_APP_TYPE = "Error - App type unknown";
const char* const UNKNOWN_DATA_MODE = "data mode unknown";
const char* const CARD_NOT_FOUND = "Error hostCard card not found";
const char* const HOST_CARD_LOOKED_FOR = "hostCard=\"";
const char* const HOST_NO_EQUIPMENT = "\" looks for the card ";
const char* const HOST_NO_EQUIPMENT_END = ", but the bench has no equipment ";
const char* const HOST_NO_CARD = ", but the equipment ";
const char* const HOST_NO_CARD_END = " has no card ";

// An absent timerType means PCI; any text other than CPU or PCI throws.
Application::TimerType readTimerType(const tinyxml2::XMLElement& element) {
    const char* text = element.Attribute("timerType");
    if (text == nullptr) {
        return Application::PCI;
    }
    const std::string timer = text;
    if (timer == "CPU") {
        return Application::CPU;
    }
    if (timer == "PCI") {
        return Application::PCI;
    }
    throw mwr_read_exception(UNKNOWN_TIMER, VALUE_TITLE);
}

// The attribute's text; when absent, the text "Error <name> null".
const char* applicationAttribute(const tinyxml2::XMLElement& element, const char* name) {
    const char* text = element.Attribute(name);
    if (text == nullptr) {
        throw mwr_text_exception("Error " + std::string(name) + " null");
    }
    return text;
}

// "overseer" builds an Overseer from the name alone, without period or timer; four other types
// build a plain Application, and any other type throws.
std::unique_ptr<Application> makeApplication(const std::string& name, const std::string& type,
                                             const std::string& period, Application::TimerType timer) {
    if (type == "overseer") {
        return std::make_unique<Overseer>(name);
    }
    if (type == "lynkwrApp" || type == "externApp" || type == "vxworksApex" || type == "vxworksIos") {
        return std::make_unique<Application>(name, type, period, timer);
    }
    throw mwr_read_exception(UNKNOWN_APP_TYPE, VALUE_TITLE);
}

// Only "cyclic" and "notified" are accepted; the result is true for "notified".
bool readNotified(const char* text) {
    const std::string mode = text;
    if (mode != "cyclic" && mode != "notified") {
        throw mwr_read_exception(UNKNOWN_DATA_MODE, VALUE_TITLE);
    }
    return mode == "notified";
}

// The card hostCard looked for, and which part of its name the bench lacks.
std::string hostCardCause(const std::string& hostCard, const PathName& name, bool equipmentFound) {
    const std::string named =
        HOST_CARD_LOOKED_FOR + hostCard + HOST_NO_EQUIPMENT + name.equipment + "." + name.card;
    if (!equipmentFound)
        return named + HOST_NO_EQUIPMENT_END + name.equipment;
    return named + HOST_NO_CARD + name.equipment + HOST_NO_CARD_END + name.card;
}

// Checks whether the equipment exists before the lookup, so the cause names the missing part.
// withCause attaches that cause when the lookup throws, and a null card gets the same cause.
Card* findHostCard(const System& system, const std::string& hostCard) {
    const PathName name(hostCard);
    const bool equipmentFound = system.findEquipmentOrNull(name.equipment) != nullptr;
    Card* card = withCause([&] { return hostCardCause(hostCard, name, equipmentFound); },
                           [&] { return system.findEquipment(name.equipment)->findCard(name.card); });
    if (card == nullptr) {
        mwr_text_exception error(CARD_NOT_FOUND);
        error.cause = hostCardCause(hostCard, name, equipmentFound);
        throw error;
    }
    return card;
}

void readApplication(System& system, const tinyxml2::XMLElement& element) {
    check_tag_name(&element, "APPLICATION");
    // The timer is read first, so a bad timerType is reported before a missing appName.
    const Application::TimerType timer = readTimerType(element);
    const std::string name = applicationAttribute(element, "appName");
    const std::string type = applicationAttribute(element, "appType");
    const std::string period = applicationAttribute(element, "appPeriod");
    const std::string hostCard = applicationAttribute(element, "hostCard");
    std::unique_ptr<Application> application = makeApplication(name, type, period, timer);
    // Records the element's line and the name for later messages.
    application->place = {element.GetLineNum(), name};
    ifAttribute(element, "dataMode", [&](const char* text) { application->isNotified = readNotified(text); });
    Card* card = findHostCard(system, hostCard);
    application->hostCard = card;
    // Registered in the System first, so that the card never points to an application that a
    // failed registration has released.
    card->applications.push_back(system.addApplication(std::move(application)));
}

} // namespace

// Every child element is read; check_tag_name rejects any that is not APPLICATION.
void getApplications(System& system, const tinyxml2::XMLElement& applicationsList) {
    system.log().trace(FILL_APPLICATIONS);
    for (const tinyxml2::XMLElement* element = applicationsList.FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        inContext(
            [&] { return applicationContext(element->GetLineNum(), attributeOr(*element, "appName", "")); },
            [&] { readApplication(system, *element); });
    }
}

} // namespace mwr
