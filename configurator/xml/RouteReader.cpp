/*
 * Turns a TRAFFIC_ROUTE element into a route of the class its type attribute names. readRoute
 * dispatches on the exact type string. Each kind reader creates its route, runs readRouteBase, and
 * then reads the parameter children of its kind through forEachChild, which throws when none is
 * present. When several such children are present, each is read in turn, so later values override
 * earlier ones; the ARINC429 label lists are the exception and add up. Each kind then applies its
 * own rules: A664P7 needs determinist parameters, a non-zero bag and a priority of 0 or 1, and TSN
 * clears bag and recaps lmax at its own limit.
 */
#include "xml/RouteReader.h"

#include <tinyxml2.h>

#include "model/Conversions.h"
#include "model/Exceptions.h"
#include "model/RouteKinds.h"
#include "xml/DocumentHelpers.h"
#include "xml/RouteBaseReader.h"

namespace mwr {

namespace {

const char* const UNKNOWN_TYPE = "cannot find route type for ";
const char* const NO_AFDX_PARAMETERS = "cannot find afdx parameters";
const char* const NO_ETH_PARAMETERS = "Cannot find eth parameters";
const char* const NO_A825_PARAMETERS = "cannot find Arinc825 parameters";
const char* const NO_A429_PARAMETERS = "cannot find Arinc429 parameters";
const char* const PRIORITY_TITLE = "Bad number for priority";
const char* const PRIORITY_DETAIL = "Priority must be 0x0 or 0x1";
const char* const MISSING_TITLE = "Missing element to configure";
const char* const MISSING_DETERMINIST = "Determinists values must be set for an A664P7 route";
const char* const BAD_ELEMENT_TITLE = "Bad element";
const char* const ZERO_BAG = "Bag can't be 0 (or 0x0) for an A664P7 route";

// The highest accepted A664P7 priority.
const uint64_t MAX_PRIORITY = 1;

// Calls `read` on each child of the route element named `name`; false when there is none.
template <typename Read> bool forEachChild(const tinyxml2::XMLElement& element, const char* name, Read read) {
    bool found = false;
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(name); child != nullptr;
         child = child->NextSiblingElement(name)) {
        read(*child);
        found = true;
    }
    return found;
}

// An absent attribute leaves the flag as it was.
void readFlag(const tinyxml2::XMLElement& element, const char* name, bool& flag) {
    ifAttribute(element, name, [&](const char* text) { flag = yesNoStrToBool(text); });
}

void readAfdxParameters(AfdxRoute& route, const tinyxml2::XMLElement& element, uint64_t& priority) {
    ifAttribute(element, "mac_src", [&](const char* text) {
        route.macSrc = MACAddrToHex64(text);
        route.macSrcSet = true;
    });
    ifAttribute(element, "ip_src", [&](const char* text) { route.ipSrc = IPV4toHex32(text); });
    ifAttribute(element, "ip_dst", [&](const char* text) { route.ipDst = IPV4toHex32(text); });
    ifAttribute(element, "udp_dst",
                [&](const char* text) { route.udpDst = static_cast<uint16_t>(hexStrToUInt(text)); });
    ifAttribute(element, "udp_src",
                [&](const char* text) { route.udpSrc = static_cast<uint16_t>(hexStrToUInt(text)); });
    route.vlNum = static_cast<uint16_t>(hexAttribute(element, "vlNum"));
    // The priority is kept in 64 bits for the range check after all children are read. The member
    // only gets the low 8 bits, so 0x101 stores 1 but is still rejected.
    priority = hexAttribute(element, "priority");
    route.priority = static_cast<uint8_t>(priority);
    readFlag(element, "redundantVL", route.redundantVL);
    readFlag(element, "redundancyManagement", route.redundancyManagement);
    readFlag(element, "snIntegrityCheck", route.snIntegrityCheck);
    readFlag(element, "usePortA664P7", route.usePortA664P7);
}

std::unique_ptr<Route> readAfdxRoute(const tinyxml2::XMLElement& element) {
    auto route = std::make_unique<AfdxRoute>();
    readRouteBase(*route, &element);
    // This caps lmax from the frame size only when DETERMINIST_PARAMETERS did not set it.
    capLmaxToFrameSize(*route, AfdxRoute::LENGTH_LIMIT);
    uint64_t priority = 0;
    if (!forEachChild(element, "A664P7_PARAMETERS", [&](const tinyxml2::XMLElement& child) {
            readAfdxParameters(*route, child, priority);
        })) {
        throw mwr_text_exception(NO_AFDX_PARAMETERS);
    }
    // With several A664P7_PARAMETERS children, only the priority of the last one is checked.
    if (priority > MAX_PRIORITY) {
        throw mwr_read_exception(PRIORITY_DETAIL, PRIORITY_TITLE);
    }
    route->testLminLmax();
    // deterministSet is only set when the base reader met a DETERMINIST_PARAMETERS child.
    if (!route->deterministSet) {
        throw mwr_read_exception(MISSING_DETERMINIST, MISSING_TITLE);
    }
    if (route->bag == 0) {
        throw mwr_read_exception(ZERO_BAG, BAD_ELEMENT_TITLE);
    }
    return route;
}

void readEthernetParameters(EthMotherRoute& route, const tinyxml2::XMLElement& element) {
    route.macSrc = MACAddrToHex64(requiredAttribute(element, "mac_src"));
    route.macDst = MACAddrToHex64(requiredAttribute(element, "mac_dst"));
    route.ipSrc = IPV4toHex32(requiredAttribute(element, "ip_src"));
    route.ipDst = IPV4toHex32(requiredAttribute(element, "ip_dst"));
    // The masks are reset to the default before the optional mask attributes are read, so an
    // ETH_PARAMETERS child without masks undoes the masks of an earlier one.
    route.ipMaskSrc = EthMotherRoute::DEFAULT_IP_MASK;
    route.ipMaskDst = EthMotherRoute::DEFAULT_IP_MASK;
    readFlag(element, "arp_support", route.arpSupport);
    readFlag(element, "udp_support", route.udpSupport);
    readFlag(element, "tcp_support", route.tcpSupport);
    readFlag(element, "icmp_support", route.icmpSupport);
    readFlag(element, "isDeterminist", route.isDeterminist);
    ifAttribute(element, "ip_mask_src", [&](const char* text) { route.ipMaskSrc = IPV4toHex32(text); });
    ifAttribute(element, "ip_mask_dst", [&](const char* text) { route.ipMaskDst = IPV4toHex32(text); });
}

// The part common to Ethernet and TSN routes.
void readEthernetRoute(EthMotherRoute& route, const tinyxml2::XMLElement& element) {
    readRouteBase(route, &element);
    capLmaxToFrameSize(route, EthMotherRoute::LMAX_CAP);
    if (!forEachChild(element, "ETH_PARAMETERS",
                      [&](const tinyxml2::XMLElement& child) { readEthernetParameters(route, child); })) {
        throw mwr_text_exception(NO_ETH_PARAMETERS);
    }
}

std::unique_ptr<Route> readEthRoute(const tinyxml2::XMLElement& element) {
    auto route = std::make_unique<EthRoute>();
    readEthernetRoute(*route, element);
    route->testLminLmax();
    return route;
}

std::unique_ptr<Route> readTsnRoute(const tinyxml2::XMLElement& element) {
    auto route = std::make_unique<TsnRoute>();
    readEthernetRoute(*route, element);
    // A TSN route is scheduled by the gates, not by a bandwidth allocation gap.
    route->bag = 0;
    route->isTsnMasterToMastersRoute = false;
    route->isTsnMasterToPtpCardsRoute = false;
    // With lmax unset by the document, this recomputes lmax from frameSize at the TSN limit,
    // replacing the LMAX_CAP value set in readEthernetRoute.
    capLmaxToFrameSize(*route, TsnRoute::LENGTH_LIMIT);
    route->testLminLmax();
    return route;
}

std::unique_ptr<Route> readDiscretRoute(const tinyxml2::XMLElement& element) {
    auto route = std::make_unique<DiscretRoute>();
    readRouteBase(*route, &element);
    return route;
}

std::unique_ptr<Route> readArinc825Route(const tinyxml2::XMLElement& element) {
    auto route = std::make_unique<Arinc825Route>();
    readRouteBase(*route, &element);
    if (!forEachChild(element, "ARINC825_PARAMETERS", [&](const tinyxml2::XMLElement& child) {
            route->arinc825Id = static_cast<uint32_t>(hexAttribute(child, "arinc825_id"));
        })) {
        throw mwr_text_exception(NO_A825_PARAMETERS);
    }
    return route;
}

std::unique_ptr<Route> readArinc429Route(const tinyxml2::XMLElement& element) {
    auto route = std::make_unique<Arinc429Route>();
    readRouteBase(*route, &element);
    // Labels are cleared once, and then every ARINC429_LABELS_LIST child appends its labels, so
    // several lists add up.
    route->labels.clear();
    if (!forEachChild(element, "ARINC429_LABELS_LIST", [&](const tinyxml2::XMLElement& list) {
            for (const tinyxml2::XMLElement* label = list.FirstChildElement(); label != nullptr;
                 label = label->NextSiblingElement()) {
                // Only the low 8 bits of id are kept: 0x1A3 gives 0xA3.
                route->labels.push_back(static_cast<uint8_t>(hexAttribute(*label, "id") & 0xFF));
            }
        })) {
        throw mwr_text_exception(NO_A429_PARAMETERS);
    }
    return route;
}

// KORVAN, FIBER_CHANNEL and MIL1553 routes have no parameters of their own.
std::unique_ptr<Route> readPlainRoute(const tinyxml2::XMLElement& element, const std::string& type) {
    auto route = std::make_unique<Route>();
    readRouteBase(*route, &element);
    // The type is taken from the type string after the base read, so a plain Route keeps which of
    // the three types it is.
    route->type = Route::str2trt(type);
    return route;
}

} // namespace

std::unique_ptr<Route> readRoute(const tinyxml2::XMLElement& element) {
    // A missing type reads as "", matches no branch and throws with nothing after the message.
    const std::string type = attributeOr(element, "type", "");
    if (type == "KORVAN" || type == "FIBER_CHANNEL" || type == "MIL1553") {
        return readPlainRoute(element, type);
    }
    if (type == "ETH") {
        return readEthRoute(element);
    }
    if (type == "A664P7") {
        return readAfdxRoute(element);
    }
    if (type == "DISCRET") {
        return readDiscretRoute(element);
    }
    if (type == "ARINC825") {
        return readArinc825Route(element);
    }
    if (type == "ARINC429") {
        return readArinc429Route(element);
    }
    if (type == "TSN") {
        return readTsnRoute(element);
    }
    throw mwr_text_exception(UNKNOWN_TYPE + type);
}

} // namespace mwr
