/*
 * Builds the port objects of a card from its PORTS_LIST. fill_ports walks every child of the list,
 * gives it a source place made of its line number and its card-qualified name, and runs
 * readPortElement through inContext with a portContext built from that place. readPortElement
 * checks the port type and state against the card, then readPort picks the concrete class from
 * portType. readKind creates that class, fills the members every kind has through readPortBase and
 * its three child readers, and then calls the kind's own parameter reader if there is one, before
 * the card takes the port with addPort.
 */
#include "xml/PortReader.h"

#include <tinyxml2.h>

#include "model/Card.h"
#include "model/Conversions.h"
#include "model/Exceptions.h"
#include "model/Describe.h"
#include "model/InContext.h"
#include "model/LogTracer.h"
#include "model/PortKinds.h"
#include "xml/DocumentHelpers.h"
#include "xml/PortParameters.h"

namespace mwr {

namespace {

const char* const FILL_PORTS_BEGIN = " ------------------- Fill ports of card ";
const char* const FILL_PORTS_END = " ------------------- ";
const char* const PORT_ADDED = " ++ port";
const char* const ADDED = " added";
const char* const INCOMPATIBLE_PORT = "Port type ";
const char* const INCOMPATIBLE_PORT_CARD = " incompatible with card ";
const char* const LONG_NAME = "Warning : the port name ";
const char* const LONG_NAME_END = " is exceeding 12 characters, it will be truncated in the ktb";
const char* const BAD_SPEED = "unexpected speed value";
const char* const IFG_TITLE = "Incompatible parameters";
const char* const IFG_DETAIL =
    "The port speed and minRXIFG must be coherent :  1G value must be equal or higher than 12\n"
    "  Other speeds : value be equal or higher than 4";

// The configuration file carries 12 characters of a port name.
const std::size_t KTB_PORT_NAME_LENGTH = 12;
// Lowest accepted minRXIFG: 12 on a 1G port and 4 at any other speed.
const unsigned MIN_RX_IFG_1G = 12;
const unsigned MIN_RX_IFG_OTHER = 4;
const size_t PCI_TIMER_COUNT = 5;

// A minRxIfg of zero skips the check. Otherwise the threshold follows the speed known at call
// time: a value of 10 throws on a 1G port and passes at any other speed.
void checkMinRxIfg(const Port& port) {
    if (port.minRxIfg == 0) {
        return;
    }
    const unsigned minimum = port.speed == PortSpeed::SPEED_1G ? MIN_RX_IFG_1G : MIN_RX_IFG_OTHER;
    if (port.minRxIfg < minimum) {
        throw mwr_read_exception(IFG_DETAIL, IFG_TITLE);
    }
}

// Each attribute is optional, and an absent one leaves the member unchanged. portFreq must name a
// speed that findPortSpeed knows, or it throws. The minRXIFG value is cut to its low 8 bits, so a
// parsed 0x10C is stored as 0x0C.
void readPortParameters(Port& port, const tinyxml2::XMLElement& element) {
    ifAttribute(element, "isBackbone", [&](const char* text) { port.isBackbone = yesNoStrToBool(text); });
    ifAttribute(element, "portFreq", [&](const char* text) {
        if (!findPortSpeed(text, port.speed)) {
            throw mwr_text_exception(BAD_SPEED);
        }
    });
    ifAttribute(element, "statusReportMonitor",
                [&](const char* text) { port.statusReportMonitor = onOffStrToBool(text); });
    ifAttribute(element, "portMSBMask", [&](const char* text) { port.msbMask = hexStrToUInt(text); });
    ifAttribute(element, "portLSBMask", [&](const char* text) { port.lsbMask = hexStrToUInt(text); });
    ifAttribute(element, "minRXIFG",
                [&](const char* text) { port.minRxIfg = static_cast<uint8_t>(hexStrToUInt(text)); });
    // The check runs after both portFreq and minRXIFG have been read, so their order inside the
    // element does not matter.
    checkMinRxIfg(port);
}

// Adds the portName of each RESTRICTIVE_PORT child in document order. A child without portName is
// skipped, and a repeated name is stored again.
void readRestrictivePorts(Port& port, const tinyxml2::XMLElement& element) {
    for (const tinyxml2::XMLElement* child = element.FirstChildElement("RESTRICTIVE_PORT"); child != nullptr;
         child = child->NextSiblingElement("RESTRICTIVE_PORT")) {
        ifAttribute(*child, "portName", [&](const char* text) { port.restrictivePorts.emplace_back(text); });
    }
}

void readPciParameters(Port& port, const tinyxml2::XMLElement& element) {
    // timer0Period is read as a yes/no flag into timer0Enabled, not as a period.
    ifAttribute(element, "timer0Period",
                [&](const char* text) { port.timer0Enabled = yesNoStrToBool(text); });
    // Timers 1 to 5 inclusive, indexed from 1: for timer 3 the attribute "timer3Period" is read
    // into timerPeriod[3].
    for (size_t timer = 1; timer <= PCI_TIMER_COUNT; ++timer) {
        const std::string name = "timer" + std::to_string(timer) + "Period";
        ifAttribute(element, name.c_str(),
                    [&](const char* text) { port.timerPeriod[timer] = strToTimer(text); });
    }
}

// The members every port reads from its PORT element, whatever its kind.
void readPortBase(Port& port, const tinyxml2::XMLElement& element, const LogTracer& log) {
    // When ptpActive is absent it is read as "Off", so ptpActive ends up false.
    const std::string ptpText = attributeOr(element, "ptpActive", "Off");
    port.phyNum = static_cast<uint16_t>(hexAttribute(element, "portPhyNum"));
    port.name = requiredAttribute(element, "portName");
    // A long name only produces a trace line; the full name is still stored on the port.
    if (port.name.size() > KTB_PORT_NAME_LENGTH) {
        log.trace(LONG_NAME + port.name + LONG_NAME_END);
    }
    port.type = Port::str2_port_type(requiredAttribute(element, "portType"));
    port.ptpActive = onOffStrToBool(ptpText.c_str());
    // Children are handled in document order and unknown tags are ignored, so a repeated
    // PORT_PARAMETERS overrides the values of an earlier one.
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (isTag(*child, "PORT_PARAMETERS")) {
            readPortParameters(port, *child);
        } else if (isTag(*child, "RESTRICTIVE_PORT_CONSUMERS_LIST")) {
            readRestrictivePorts(port, *child);
        } else if (isTag(*child, "PCI_PARAMETERS")) {
            readPciParameters(port, *child);
        }
    }
}

// Base members come first, then the kind's parameters. readParameters is null for ETH and for the
// default kind, which have no element of their own.
template <typename Kind>
std::unique_ptr<Port> readKind(const tinyxml2::XMLElement& element,
                               void (*readParameters)(Kind&, const tinyxml2::XMLElement&),
                               const LogTracer& log) {
    auto port = std::make_unique<Kind>();
    readPortBase(*port, element, log);
    if (readParameters != nullptr) {
        readParameters(*port, element);
    }
    return port;
}

void checkPortAllowed(const Card& card, const std::string& portType, e_port_type type,
                      const std::string& state) {
    const std::string cardType = cardTypeText(card.type);
    // A portState other than "On" throws the same incompatibility message as a disallowed type. An
    // absent portState counts as "On" because of the default the caller passes.
    if (!isPortTypeAllowedOnCard(type, cardType) || state != "On") {
        throw mwr_text_exception(INCOMPATIBLE_PORT + portType + INCOMPATIBLE_PORT_CARD + cardType);
    }
}

void readPortElement(Card& card, const tinyxml2::XMLElement& element, const SourcePlace& place,
                     const LogTracer& log) {
    check_tag_name(&element, "PORT");
    const std::string portType = requiredAttribute(element, "portType");
    const e_port_type type = Port::str2_port_type(portType);
    checkPortAllowed(card, portType, type, attributeOr(element, "portState", "On"));
    // readPort reads portType again and chooses the class from it. The type and state check above
    // has already passed at this point.
    std::unique_ptr<Port> port = readPort(element, log);
    port->place = place;
    log.trace(PORT_ADDED + std::to_string(port->phyNum) + ADDED);
    card.addPort(std::move(port));
}

} // namespace

std::unique_ptr<Port> readPort(const tinyxml2::XMLElement& element, const LogTracer& log) {
    switch (Port::str2_port_type(requiredAttribute(element, "portType"))) {
    case e_port_type::ETH:
        return readKind<EthernetPort>(element, nullptr, log);
    case e_port_type::A664P7:
        return readKind<AfdxPort>(element, readAfdxParameters, log);
    case e_port_type::TSN:
        return readKind<TsnPort>(element, readTsnParameters, log);
    case e_port_type::DISCRET:
        return readKind<DiscretPort>(element, readDiscretParameters, log);
    case e_port_type::FIBER_CHANNEL:
        return readKind<FiberChannelPort>(element, readFiberChannelParameters, log);
    case e_port_type::MIL1553:
        return readKind<MIL1553Port>(element, readMil1553Parameters, log);
    case e_port_type::ARINC825:
        return readKind<Arinc825Port>(element, readArinc825Parameters, log);
    case e_port_type::ARINC429:
        return readKind<Arinc429Port>(element, readArinc429Parameters, log);
    default:
        // Port types without a class of their own get a plain Port that has only the base members.
        return readKind<Port>(element, nullptr, log);
    }
}

void fill_ports(Card& card, const tinyxml2::XMLElement& cardElement, const LogTracer& log) {
    log.trace(FILL_PORTS_BEGIN + card.name + FILL_PORTS_END);
    const tinyxml2::XMLElement* list = cardElement.FirstChildElement();
    // The card's first child element must be PORTS_LIST. Every child element of that list is then
    // handed on as a port, and readPortElement checks that its tag is PORT.
    check_tag_name(list, "PORTS_LIST");
    for (const tinyxml2::XMLElement* element = list->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        // A card place "EQ1.C2" and portName "P3" give the name "EQ1.C2.P3". A missing portName
        // leaves a trailing dot.
        const SourcePlace place{element->GetLineNum(),
                                card.place.name + "." + attributeOr(*element, "portName", "")};
        inContext([&] { return portContext(place.line, place.name); },
                  [&] { readPortElement(card, *element, place, log); });
    }
}

} // namespace mwr
