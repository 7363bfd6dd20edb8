/*
 * Reads the part of a TRAFFIC_ROUTE element that every route kind shares. readRouteBase resets
 * lmax, lmin and the storage method, reads the route's attributes, then walks its children for
 * receivers, determinist parameters, messages and consumers. It ends by checking lmin and lmax and
 * the buffer count of queue routes. The kind readers call readRouteBase first and may then call
 * capLmaxToFrameSize, which changes lmax only when lmaxSet was not set by DETERMINIST_PARAMETERS.
 */
#include "xml/RouteBaseReader.h"

#include <algorithm>
#include <array>

#include <tinyxml2.h>

#include "model/Conversions.h"
#include "model/Exceptions.h"
#include "model/Route.h"
#include "xml/DocumentHelpers.h"

namespace mwr {

namespace {

const char* const NO_ELEMENT = "cannot construct route";
const char* const STORAGE_TITLE = "Bad storage method value";
const char* const STORAGE_DETAIL = "Error - Storage method missing";
const char* const ROUTE_ID_TITLE = "Bad routeKorvanId";
const char* const ROUTE_ID_DETAIL = "The routeKorvanId must be > 0x1000 and < 0xFFFF ";
const char* const NO_RECEIVERS = "cannot find recevivers";
const char* const NO_VAR_NAME = "Error varName null";
const char* const NO_OFFSET = "Error offset null";
const char* const NO_VAR_TYPE = "Error varType null";
const char* const VARIABLE_TWICE = "Unicity check failed : Variable ";
const char* const MESSAGE_TWICE = "Unicity check failed : Message ";
const char* const FOUND_TWICE = " found multiple times";
const char* const QUEUE_TITLE = "Bad number of buffer for queue mode";
const char* const QUEUE_DETAIL =
    "The number of buffer of a trafic route must be > 1 if the storage method is 1";

// Storage method words in the order of their codes.
const std::array<const char*, 4> STORAGE_METHODS = {"queue2sample", "queue2queue", "sample2queue",
                                                    "sample2sample"};
// The code of "queue2queue", which is its position in STORAGE_METHODS.
const uint32_t QUEUE_TO_QUEUE = 1;
const uint32_t MIN_QUEUE_BUFFERS = 2;
// Divisor applied to the bandwidth attribute before it is stored as a float.
const float BANDWIDTH_UNIT = 1000.0f;

// The word must match an entry exactly, and its index is the code: "sample2queue" gives 2. An
// absent attribute reads as "", which matches nothing and throws. So this always either overwrites
// the default storage method set in readRouteBase or stops the read.
uint32_t readStorageMethod(const tinyxml2::XMLElement& element) {
    const std::string text = attributeOr(element, "storageMethod", "");
    const auto found = std::find(STORAGE_METHODS.begin(), STORAGE_METHODS.end(), text);
    if (found == STORAGE_METHODS.end()) {
        throw mwr_read_exception(STORAGE_DETAIL, STORAGE_TITLE);
    }
    return static_cast<uint32_t>(found - STORAGE_METHODS.begin());
}

// Parsed as 64 bits so that oversized values are rejected before the cast to 16 bits. The bounds
// are inclusive: FIRST_POOL_ID and LAST_POOL_ID themselves are accepted.
uint16_t readRouteKorvanId(const char* text) {
    const uint64_t id = hexStrToUInt64(text);
    if (id < RouteIdPool::FIRST_POOL_ID || id > RouteIdPool::LAST_POOL_ID) {
        throw mwr_read_exception(ROUTE_ID_DETAIL, ROUTE_ID_TITLE);
    }
    return static_cast<uint16_t>(id);
}

void readRouteAttributes(Route& route, const tinyxml2::XMLElement& element) {
    ifAttribute(element, "transmitterPortName",
                [&](const char* text) { route.transmitter = PathName(text); });
    route.storageMethod = readStorageMethod(element);
    ifAttribute(element, "frameSize",
                [&](const char* text) { route.frameSize = std::max(route.frameSize, hexStrToUInt(text)); });
    ifAttribute(element, "interframe", [&](const char* text) { route.interframe = hexStrToUInt(text); });
    ifAttribute(element, "routeKorvanId",
                [&](const char* text) { route.korvanId = readRouteKorvanId(text); });
    ifAttribute(element, "bandwidth", [&](const char* text) {
        // A parsed value of 1500 is stored as 1.5.
        route.bandwidth = static_cast<float>(hexStrToUInt(text)) / BANDWIDTH_UNIT;
    });
    ifAttribute(element, "producerAppName", [&](const char* text) { route.producerAppName = text; });
    ifAttribute(element, "generateReturnRoute",
                [&](const char* text) { route.generateReturnRoute = yesNoStrToBool(text); });
    // nbBuffers is read before the children, so each message can take it as its nbBufferApp
    // default.
    ifAttribute(element, "nbBuffers", [&](const char* text) { route.nbBuffers = hexStrToUInt(text); });
}

// Every child must be RECEIVER_PORT with a receiverPortName, and each one adds a receiver.
// Repeated names are kept.
void readReceivers(Route& route, const tinyxml2::XMLElement& list) {
    for (const tinyxml2::XMLElement* receiver = list.FirstChildElement(); receiver != nullptr;
         receiver = receiver->NextSiblingElement()) {
        check_tag_name(receiver, "RECEIVER_PORT");
        route.receivers.emplace_back(requiredAttribute(*receiver, "receiverPortName"));
    }
}

void readDeterministParameters(Route& route, const tinyxml2::XMLElement& element) {
    route.bag = static_cast<uint8_t>(hexAttribute(element, "bag"));
    ifAttribute(element, "bagOrder",
                [&](const char* text) { route.bagOrder = static_cast<uint8_t>(hexStrToUInt(text)); });
    route.jitter = static_cast<uint8_t>(hexAttribute(element, "jitter"));
    // checkLminLmax runs once with the new lmax and the current lmin, and again once lmin is read.
    // Setting lmaxSet stops capLmaxToFrameSize from replacing this lmax.
    route.lmax = static_cast<uint16_t>(hexAttribute(element, "lmax"));
    route.lmaxSet = true;
    route.checkLminLmax(Route::DEFAULT_LENGTH_LIMIT);
    route.lmin = static_cast<uint16_t>(hexAttribute(element, "lmin"));
    route.lminSet = true;
    route.checkLminLmax(Route::DEFAULT_LENGTH_LIMIT);
    route.deterministSet = true;
}

// Works like a required attribute, but throws the error text the caller gives for that attribute.
const char* requiredVariableAttribute(const tinyxml2::XMLElement& element, const char* name,
                                      const char* error) {
    const char* text = element.Attribute(name);
    if (text == nullptr) {
        throw mwr_text_exception(error);
    }
    return text;
}

// Only VARIABLE children are read. addVariable returning false, which happens for a repeated
// variable, throws with the variable's name.
void readVariables(Message& message, const tinyxml2::XMLElement& list) {
    for (const tinyxml2::XMLElement* element = list.FirstChildElement("VARIABLE"); element != nullptr;
         element = element->NextSiblingElement("VARIABLE")) {
        const std::string name = requiredVariableAttribute(*element, "varName", NO_VAR_NAME);
        const char* offset = requiredVariableAttribute(*element, "offset", NO_OFFSET);
        const std::string type = requiredVariableAttribute(*element, "varType", NO_VAR_TYPE);
        if (!message.addVariable(std::make_unique<Variable>(name, hexStrToUInt(offset), type))) {
            throw mwr_text_exception(VARIABLE_TWICE + name + FOUND_TWICE);
        }
    }
}

void readMessages(Route& route, const tinyxml2::XMLElement& list) {
    for (const tinyxml2::XMLElement* element = list.FirstChildElement("MESSAGE"); element != nullptr;
         element = element->NextSiblingElement("MESSAGE")) {
        const std::string typeIn = attributeOr(*element, "typeIn", "ONE_READING");
        const std::string typeOut = attributeOr(*element, "typeOut", "SAMPLING");
        // A message without nbBufferApp takes the route's nbBuffers.
        uint32_t nbBufferApp = route.nbBuffers;
        ifAttribute(*element, "nbBufferApp", [&](const char* text) { nbBufferApp = hexStrToUInt(text); });
        const std::string name = requiredAttribute(*element, "dataName");
        const uint32_t payloadSize = static_cast<uint32_t>(hexAttribute(*element, "payloadSize"));
        auto message = std::make_unique<Message>(name, payloadSize, typeIn, typeOut, nbBufferApp);
        // Only the first child element is looked at. A VARIABLE_LIST placed after another child is
        // ignored.
        const tinyxml2::XMLElement* first = element->FirstChildElement();
        if (first != nullptr && isTag(*first, "VARIABLE_LIST")) {
            readVariables(*message, *first);
        }
        // addMessage returning false, for a repeated dataName, throws with that name.
        if (!route.addMessage(std::move(message))) {
            throw mwr_text_exception(MESSAGE_TWICE + name + FOUND_TWICE);
        }
    }
}

// Names are kept once each, in order of first appearance: A, B, A gives A, B.
void readConsumers(Route& route, const tinyxml2::XMLElement& list) {
    for (const tinyxml2::XMLElement* element = list.FirstChildElement("CONSUMER_APPLICATION");
         element != nullptr; element = element->NextSiblingElement("CONSUMER_APPLICATION")) {
        const std::string name = requiredAttribute(*element, "consumerAppName");
        if (std::find(route.consumerAppNames.begin(), route.consumerAppNames.end(), name) ==
            route.consumerAppNames.end()) {
            route.consumerAppNames.push_back(name);
        }
    }
}

void readRouteChildren(Route& route, const tinyxml2::XMLElement& element) {
    // Only a route with no child elements at all throws here. A route whose children lack
    // RECEIVERS_PORTS_LIST passes with no receivers.
    if (element.FirstChildElement() == nullptr) {
        throw mwr_text_exception(NO_RECEIVERS);
    }
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (isTag(*child, "RECEIVERS_PORTS_LIST")) {
            readReceivers(route, *child);
        } else if (isTag(*child, "DETERMINIST_PARAMETERS")) {
            readDeterministParameters(route, *child);
        } else if (isTag(*child, "MESSAGE_LIST")) {
            readMessages(route, *child);
        } else if (isTag(*child, "CONSUMERS_APPLICATIONS_LIST")) {
            readConsumers(route, *child);
        }
    }
}

} // namespace

// With lmax not set by the document, a frameSize of 2000 and a limit of 1500 give an lmax of 1500,
// and a frameSize of 64 gives 64.
void capLmaxToFrameSize(Route& route, unsigned limit) {
    if (!route.lmaxSet) {
        route.lmax = static_cast<uint16_t>(std::min<uint32_t>(route.frameSize, limit));
    }
}

void readRouteBase(Route& route, const tinyxml2::XMLElement* element) {
    if (element == nullptr) {
        throw mwr_text_exception(NO_ELEMENT);
    }
    // lmax, lmin and the storage method get their start values before the attributes and children
    // may replace them.
    route.lmax = 0;
    route.lmin = 0;
    route.storageMethod = QUEUE_TO_QUEUE;
    readRouteAttributes(route, *element);
    readRouteChildren(route, *element);
    route.checkLminLmax(Route::DEFAULT_LENGTH_LIMIT);
    // A queue2queue route needs at least 2 buffers. An nbBuffers of 1 throws, whether it came from
    // the document or was left unset.
    if (route.storageMethod == QUEUE_TO_QUEUE && route.nbBuffers < MIN_QUEUE_BUFFERS) {
        throw mwr_read_exception(QUEUE_DETAIL, QUEUE_TITLE);
    }
}

} // namespace mwr
