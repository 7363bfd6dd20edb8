/*
 * Fills the parameter fields of each port kind from the child elements of a PORT element. Each
 * public readXxxParameters passes every child carrying its kind's tag, in document order, to a
 * per-element reader, so a later element overwrites fields an earlier one set. Checks that need
 * the final values, the ARINC825 cyclic rule and TSN slot 0, run after that loop. Enumerated
 * attributes are stored as their position in a word table. Range faults throw mwr_read_exception
 * with a title and detail, or mwr_text_exception.
 */
#include "xml/PortParameters.h"

#include <algorithm>
#include <array>

#include <tinyxml2.h>

#include "model/Conversions.h"
#include "model/Exceptions.h"
#include "model/PortKinds.h"
#include "xml/DocumentHelpers.h"

namespace mwr {

namespace {

const char* const BUFFER_TITLE = "Priority buffer size error";
const char* const BUFFER_DETAIL =
    "Lowprioritybuffer size or highprioritybuffer size too high or too low, each value "
    "must be between 8 and 511 and their sum can't be more than 512";
const char* const AFDX_INIT_TITLE = "AFDX initialisation";
const char* const INTERFACE_DETAIL = "Interface id must be 1 or 2 only";
const char* const WRONG_VALUE_TITLE = "Wrong parameters value";
const char* const MAX_FRAMES_DETAIL = "MaxNbFrame can't be > 106";
const char* const INCOMPATIBLE_TITLE = "Incompatible parameters";
const char* const CYCLIC_DETAIL =
    "A CAN port (ARINC825) can't be in cyclic mode and have a cycleTime = 0 or a maxNbFrame = 0";
const char* const A429_MODE_DETAIL = "Wrong ARINC429 mode";
const char* const A429_RATE = "Wrong ARINC429 data rate, must be highSpeed or lowSpeed";
const char* const A429_BIT32 = "Wrong ARINC429 32nd bit usage, must be data or parity";
const char* const A429_PARITY = "Wrong ARINC429 parity, must be odd or even";
const char* const SLOT_TOO_HIGH = "Slot must be =< 0x3F";
const char* const GATE_SIZE = "perTraficGate size different from 8.";
const char* const GATE_LETTER = "A traficGate must be 'o', 'O', 'c' or 'C'";
const char* const SLOT_REPEATED = "Priority for adminControlList must be unique id repeated:";
const char* const SLOT_0_MISSING = "There is no slot=\"0x0\" in the adminControlList - slot 0 missing.";

const uint32_t MIN_BUFFER = 8;
const uint32_t MAX_BUFFER = 511;
const uint32_t MAX_BUFFER_SUM = 512;
const uint32_t DEFAULT_HIGH_BUFFER = 504;
const uint32_t DEFAULT_LOW_BUFFER = 8;
const int16_t NO_MAX_DELAY = -1;
const uint64_t MAX_FRAMES_A825 = 106;
const uint64_t MAX_SLOT = 0x3F;
const std::size_t GATE_COUNT = 8;

// The stored code is a word's position in its table, so reordering any table changes the codes
// written to ports.
const std::array<const char*, 5> A825_DATA_RATES = {"1Mb", "500Kb", "250Kb", "125Kb", "83.33Kb"};
const uint8_t A825_DATA_RATE_NOT_GIVEN = 5;
const std::array<const char*, 6> A429_MODES = {
    "PERIODIC", "TRANSPARENT", "MAX_MESSAGE", "MAX_DATA_PAYLOAD_LENGTH", "GAP", "A429_LABEL"};
const std::array<const char*, 2> A429_RATES = {"highSpeed", "lowSpeed"};
const std::array<const char*, 2> A429_BIT32_USAGES = {"data", "parity"};
const std::array<const char*, 2> A429_PARITIES = {"odd", "even"};

// Calls `read` on each child of the PORT element named `name`, in document order.
template <typename Read>
void forEachParameterElement(const tinyxml2::XMLElement& portElement, const char* name, Read read) {
    // NextSiblingElement(name) skips children with other tags, so parameter blocks may sit among
    // other elements.
    for (const tinyxml2::XMLElement* child = portElement.FirstChildElement(name); child != nullptr;
         child = child->NextSiblingElement(name)) {
        read(*child);
    }
}

// Index of `text` among `words`, or words.size() when it is none of them.
template <std::size_t N>
std::size_t wordIndex(const std::array<const char*, N>& words, const std::string& text) {
    // std::find compares each const char* with the std::string by content: "GAP" in A429_MODES
    // gives 4, while "gap" gives 6, the table size.
    return static_cast<std::size_t>(std::find(words.begin(), words.end(), text) - words.begin());
}

template <std::size_t N>
uint8_t wordCode(const std::array<const char*, N>& words, const std::string& text, const std::string& error) {
    const std::size_t index = wordIndex(words, text);
    // An unknown word throws the caller's message; otherwise the index is below N and fits
    // uint8_t.
    if (index == N) {
        throw mwr_text_exception(error);
    }
    return static_cast<uint8_t>(index);
}

// The range is inclusive: 8 and 511 pass, 7 and 512 fail.
bool bufferSizeInRange(uint32_t size) { return size >= MIN_BUFFER && size <= MAX_BUFFER; }

void checkBufferSizes(bool valid) {
    if (!valid) {
        throw mwr_read_exception(BUFFER_DETAIL, BUFFER_TITLE);
    }
}

void readAfdxBufferSizes(AfdxPort& port, const tinyxml2::XMLElement& element) {
    if (element.Attribute("highPriorityBufferSize") != nullptr) {
        port.highPriorityBufferSize = static_cast<uint32_t>(hexAttribute(element, "highPriorityBufferSize"));
        checkBufferSizes(bufferSizeInRange(port.highPriorityBufferSize) &&
                         bufferSizeInRange(port.lowPriorityBufferSize) &&
                         port.highPriorityBufferSize + port.lowPriorityBufferSize <= MAX_BUFFER_SUM);
    } else {
        // With no high size given, 504 is used; together with the default low size of 8 it reaches
        // exactly the 512 sum limit.
        port.highPriorityBufferSize = DEFAULT_HIGH_BUFFER;
    }
    if (element.Attribute("lowPriorityBufferSize") != nullptr) {
        port.lowPriorityBufferSize = static_cast<uint32_t>(hexAttribute(element, "lowPriorityBufferSize"));
        // A given low size is checked against the high size now set: high 0x100 and low 0x100 sum
        // to 512 and pass, while low 0x101 makes 513 and throws.
        checkBufferSizes(bufferSizeInRange(port.highPriorityBufferSize) &&
                         bufferSizeInRange(port.lowPriorityBufferSize) &&
                         port.highPriorityBufferSize + port.lowPriorityBufferSize <= MAX_BUFFER_SUM);
    } else {
        // With the low size left at 8, the high size may be at most 504 so that the sum stays
        // within 512: 0x1F8 passes and 0x1F9 throws.
        port.lowPriorityBufferSize = DEFAULT_LOW_BUFFER;
        checkBufferSizes(port.highPriorityBufferSize >= MIN_BUFFER &&
                         port.highPriorityBufferSize <= DEFAULT_HIGH_BUFFER);
    }
}

void readAfdxElement(AfdxPort& port, const tinyxml2::XMLElement& element) {
    // maxDelay is reset on every A664P7_PARAMETERS element, so it is -1 unless this element gives
    // one.
    port.maxDelay = NO_MAX_DELAY;
    ifAttribute(element, "maxDelay",
                [&](const char* text) { port.maxDelay = static_cast<int16_t>(hexStrToInt(text)); });
    readAfdxBufferSizes(port, element);
    ifAttribute(element, "networkId",
                [&](const char* text) { port.networkId = static_cast<uint8_t>(hexStrToUInt(text)); });
    ifAttribute(element, "interFaceId", [&](const char* text) {
        // The whole 64-bit value is tested before narrowing, so 0x101 is rejected instead of being
        // truncated to 1.
        const uint64_t id = hexStrToUInt64(text);
        if (id != 1 && id != 2) {
            throw mwr_read_exception(INTERFACE_DETAIL, AFDX_INIT_TITLE);
        }
        port.interFaceId = static_cast<uint8_t>(id);
    });
    ifAttribute(element, "sideId",
                [&](const char* text) { port.sideId = static_cast<uint8_t>(hexStrToUInt(text)); });
    ifAttribute(element, "locationId",
                [&](const char* text) { port.locationId = static_cast<uint8_t>(hexStrToUInt(text)); });
}

void readArinc825Element(Arinc825Port& port, const tinyxml2::XMLElement& element) {
    // producerID, cycleTime and maxNbFrame are required, since a missing one throws from
    // hexAttribute's conversion. Their casts keep the low 16 bits.
    port.producerId = static_cast<uint16_t>(hexAttribute(element, "producerID"));
    port.cycleTime = static_cast<uint16_t>(hexAttribute(element, "cycleTime"));
    const uint64_t maxNbFrame = hexAttribute(element, "maxNbFrame");
    // The limit of 106 is tested before the 16-bit cast, so 0x10006 cannot pass as 6.
    if (maxNbFrame > MAX_FRAMES_A825) {
        throw mwr_read_exception(MAX_FRAMES_DETAIL, WRONG_VALUE_TITLE);
    }
    port.maxNbFrame = static_cast<uint16_t>(maxNbFrame);
    port.listenOnlyMode = yesNoStrToBool(element.Attribute("listenOnlyMode"));
    port.selfTestEnable = yesNoStrToBool(element.Attribute("selfTestEnable"));
    port.acceptanceFilterMode = hexAttribute(element, "acceptanceFilterMode") != 0;
    // Only three bits are kept: 0xF gives 7 and 0x9 gives 1.
    port.clockDivider = static_cast<uint8_t>(hexAttribute(element, "clockDivider") & 0x7);
    port.clockActivated = yesNoStrToBool(element.Attribute("clockActivated"));
    port.cyclicMode = yesNoStrToBool(element.Attribute("cyclicMode"));
    // A given rate is stored as its index, e.g. "250Kb" gives 2. An absent rate gives 5, one past
    // the table.
    const char* dataRate = element.Attribute("dataRate");
    if (dataRate == nullptr) {
        port.dataRate = A825_DATA_RATE_NOT_GIVEN;
    } else if (wordIndex(A825_DATA_RATES, dataRate) < A825_DATA_RATES.size()) {
        port.dataRate = static_cast<uint8_t>(wordIndex(A825_DATA_RATES, dataRate));
    }
}

void readArinc429Element(Arinc429Port& port, const tinyxml2::XMLElement& element) {
    port.producerId = static_cast<uint16_t>(hexAttribute(element, "producerID"));
    port.cycleTime = static_cast<uint16_t>(hexAttribute(element, "cycleTime"));
    // Seven bits are kept: 0x85 gives 0x05.
    port.maxNbFrame = static_cast<uint16_t>(hexAttribute(element, "maxNbFrame") & 0x7F);
    // A missing mode reads as "", which matches no word, so it throws like an unknown mode.
    const std::size_t mode = wordIndex(A429_MODES, attributeOr(element, "mode", ""));
    if (mode == A429_MODES.size()) {
        throw mwr_read_exception(A429_MODE_DETAIL, WRONG_VALUE_TITLE);
    }
    port.mode = static_cast<uint8_t>(mode);
    port.is50kbpsLowSpeed = yesNoStrToBool(element.Attribute("is50kbpsLowSpeed"));
    // Each of the six tx and rx settings must be present and known, because an absent one reads as
    // "" and wordCode throws its message. For example, txParity "even" gives 1.
    port.txDataRate = wordCode(A429_RATES, attributeOr(element, "txDataRate", ""), A429_RATE);
    port.txBit32Usage = wordCode(A429_BIT32_USAGES, attributeOr(element, "txBit32Usage", ""), A429_BIT32);
    port.txParity = wordCode(A429_PARITIES, attributeOr(element, "txParity", ""), A429_PARITY);
    port.rxDataRate = wordCode(A429_RATES, attributeOr(element, "rxDataRate", ""), A429_RATE);
    port.rxBit32Usage = wordCode(A429_BIT32_USAGES, attributeOr(element, "rxBit32Usage", ""), A429_BIT32);
    port.rxParity = wordCode(A429_PARITIES, attributeOr(element, "rxParity", ""), A429_PARITY);
    port.sdiCompare = yesNoStrToBool(element.Attribute("sdiCompare"));
    // Any nonzero hex value sets the flag, so "0x2" gives true.
    port.sdiBit9 = hexAttribute(element, "sdiBit9") != 0;
    port.sdiBit10 = hexAttribute(element, "sdiBit10") != 0;
}

// perTraficGate: eight letters, gate 7 first; O or o open, C or c closed.
std::array<bool, GATE_COUNT> readGates(const std::string& text) {
    // The length is checked first, so "OOOO" fails on size before any letter is examined.
    if (text.size() != GATE_COUNT) {
        throw mwr_text_exception(GATE_SIZE);
    }
    std::array<bool, GATE_COUNT> open{};
    for (std::size_t i = 0; i < GATE_COUNT; ++i) {
        const char letter = text[i];
        if (letter != 'O' && letter != 'o' && letter != 'C' && letter != 'c') {
            throw mwr_text_exception(GATE_LETTER);
        }
        // The order is reversed: letter i goes to gate 7-i, so "OCCCCCCC" opens gate 7 only and
        // "CCCCCCCO" opens gate 0 only.
        open[GATE_COUNT - 1 - i] = letter == 'O' || letter == 'o';
    }
    return open;
}

std::unique_ptr<TsnAdminControl> readAdminControl(const tinyxml2::XMLElement& element) {
    auto control = std::make_unique<TsnAdminControl>();
    // An element without a slot attribute gets slot 0.
    uint64_t slot = 0;
    ifAttribute(element, "slot", [&](const char* text) { slot = hexStrToUInt64(text); });
    ifAttribute(element, "slotDuration",
                [&](const char* text) { control->slotDuration = hexStrToUInt(text); });
    // A missing perTraficGate reads as "" and fails readGates' size check.
    const std::string gates = attributeOr(element, "perTraficGate", "");
    // The slot is tested as a 64-bit value before the 16-bit cast, and 0x40 throws. This check
    // comes before gate parsing, so a bad slot is reported ahead of a bad gate string.
    if (slot > MAX_SLOT) {
        throw mwr_text_exception(SLOT_TOO_HIGH);
    }
    control->slot = static_cast<uint16_t>(slot);
    control->gateOpen = readGates(gates);
    return control;
}

void readAdminControlList(TsnPort& port, const tinyxml2::XMLElement& list) {
    for (const tinyxml2::XMLElement* element = list.FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        // Every child of the list must be TSN_ADMIN_CONTROL; any other tag throws.
        check_tag_name(element, "TSN_ADMIN_CONTROL");
        std::unique_ptr<TsnAdminControl> control = readAdminControl(*element);
        // The new control is compared with every control already on the port, including those from
        // earlier lists. A repeated slot throws with its decimal value, so a repeated 0x10 is
        // reported as 16.
        for (const auto& earlier : port.adminControlList) {
            if (earlier->slot == control->slot) {
                throw mwr_text_exception(SLOT_REPEATED + std::to_string(control->slot));
            }
        }
        port.adminControlList.push_back(std::move(control));
    }
}

void readTsnElement(TsnPort& port, const tinyxml2::XMLElement& element) {
    ifAttribute(element, "adminBaseTimeNs",
                [&](const char* text) { port.adminBaseTimeNs = hexStrToUInt(text); });
    // The lambda ignores its text and reads the attribute again through hex48Attribute, so only
    // the low 48 bits are kept.
    ifAttribute(element, "adminBaseTimeSec",
                [&](const char*) { port.adminBaseTimeSec = hex48Attribute(element, "adminBaseTimeSec"); });
    ifAttribute(element, "adminCycleTimeNs",
                [&](const char* text) { port.adminCycleTimeNs = hexStrToUInt(text); });
    ifAttribute(element, "adminCycleTimeSec",
                [&](const char* text) { port.adminCycleTimeSec = hexStrToUInt(text); });
    // Every TSN_ADMIN_CONTROL_LIST child appends to the same adminControlList.
    forEachParameterElement(element, "TSN_ADMIN_CONTROL_LIST",
                            [&](const tinyxml2::XMLElement& list) { readAdminControlList(port, list); });
}

bool hasSlotZero(const TsnPort& port) {
    return std::any_of(port.adminControlList.begin(), port.adminControlList.end(),
                       [](const std::unique_ptr<TsnAdminControl>& control) { return control->slot == 0; });
}

void readDiscretElement(DiscretPort& port, const tinyxml2::XMLElement& element) {
    // The attribute is read again in the same way as adminBaseTimeSec, so cycleLength keeps its
    // low 48 bits.
    ifAttribute(element, "cycleLength",
                [&](const char*) { port.cycleLength = hex48Attribute(element, "cycleLength"); });
    // The four data masks keep their low 8 bits, e.g. 0x1FF gives 0xFF.
    ifAttribute(element, "eventDataMaskIn",
                [&](const char* text) { port.eventDataMaskIn = static_cast<uint8_t>(hexStrToUInt(text)); });
    ifAttribute(element, "cyclicDataMaskIn",
                [&](const char* text) { port.cyclicDataMaskIn = static_cast<uint8_t>(hexStrToUInt(text)); });
    ifAttribute(element, "eventDataMaskOut",
                [&](const char* text) { port.eventDataMaskOut = static_cast<uint8_t>(hexStrToUInt(text)); });
    ifAttribute(element, "cyclicDataMaskOut",
                [&](const char* text) { port.cyclicDataMaskOut = static_cast<uint8_t>(hexStrToUInt(text)); });
    ifAttribute(element, "producerId",
                [&](const char* text) { port.producerId = static_cast<uint16_t>(hexStrToUInt(text)); });
    ifAttribute(element, "nbBuffer",
                [&](const char* text) { port.nbBuffer = static_cast<uint16_t>(hexStrToUInt(text)); });
    ifAttribute(element, "discretDirectionActivated",
                [&](const char* text) { port.discretDirectionActivated = yesNoStrToBool(text); });
}

void readFiberChannelElement(FiberChannelPort& port, const tinyxml2::XMLElement& element) {
    // A table of member pointers lets one loop read the ten 32-bit words; an absent attribute
    // leaves its member unchanged.
    const std::array<std::pair<const char*, uint32_t FiberChannelPort::*>, 10> wordAttributes = {{
        {"maxFrameLength", &FiberChannelPort::maxFrameLength},
        {"fifoReceiveFullTreshold", &FiberChannelPort::fifoReceiveFullTreshold},
        {"fifoTransmitFullTreshold", &FiberChannelPort::fifoTransmitFullTreshold},
        {"fifoTransmitEmptyTreshold", &FiberChannelPort::fifoTransmitEmptyTreshold},
        {"fifoReceiveAlmostFullTreshold", &FiberChannelPort::fifoReceiveAlmostFullTreshold},
        {"fifoReceiveAlmostEmptyTreshold", &FiberChannelPort::fifoReceiveAlmostEmptyTreshold},
        {"fifoTransmitAlmostFullTreshold", &FiberChannelPort::fifoTransmitAlmostFullTreshold},
        {"fifoTransmitAlmostEmptyTreshold", &FiberChannelPort::fifoTransmitAlmostEmptyTreshold},
        {"initializationTimerValue", &FiberChannelPort::initializationTimerValue},
        {"eventTimeoutValue", &FiberChannelPort::eventTimeoutValue},
    }};
    for (const auto& [name, member] : wordAttributes) {
        // C++17 lambdas cannot capture a structured binding, so member is copied into an
        // init-capture.
        ifAttribute(element, name,
                    [&, member = member](const char* text) { port.*member = hexStrToUInt(text); });
    }
    ifAttribute(element, "ipConfiguration",
                [&](const char* text) { port.ipConfiguration = static_cast<uint16_t>(hexStrToUInt(text)); });
}

// All three attributes are optional. prodId and sequenceNumber keep their low 16 bits, and
// clockCycle is stored as hexStrToUInt returns it.
void readMil1553Element(MIL1553Port& port, const tinyxml2::XMLElement& element) {
    ifAttribute(element, "prodId",
                [&](const char* text) { port.prodId = static_cast<uint16_t>(hexStrToUInt(text)); });
    ifAttribute(element, "sequenceNumber",
                [&](const char* text) { port.sequenceNumber = static_cast<uint16_t>(hexStrToUInt(text)); });
    ifAttribute(element, "clockCycle", [&](const char* text) { port.clockCycle = hexStrToUInt(text); });
}

} // namespace

// With no A664P7_PARAMETERS child the port is left untouched, maxDelay included.
void readAfdxParameters(AfdxPort& port, const tinyxml2::XMLElement& portElement) {
    forEachParameterElement(portElement, "A664P7_PARAMETERS",
                            [&](const tinyxml2::XMLElement& element) { readAfdxElement(port, element); });
}

void readArinc825Parameters(Arinc825Port& port, const tinyxml2::XMLElement& portElement) {
    forEachParameterElement(portElement, "ARINC825_PORT_PARAMETERS",
                            [&](const tinyxml2::XMLElement& element) { readArinc825Element(port, element); });
    // This check runs on the final values after every element has been read, so a port in cyclic
    // mode whose last cycleTime or maxNbFrame is zero throws.
    if (port.cyclicMode && (port.cycleTime == 0 || port.maxNbFrame == 0)) {
        throw mwr_read_exception(CYCLIC_DETAIL, INCOMPATIBLE_TITLE);
    }
}

void readArinc429Parameters(Arinc429Port& port, const tinyxml2::XMLElement& portElement) {
    forEachParameterElement(portElement, "ARINC429_PORT_PARAMETERS",
                            [&](const tinyxml2::XMLElement& element) { readArinc429Element(port, element); });
}

void readTsnParameters(TsnPort& port, const tinyxml2::XMLElement& portElement) {
    forEachParameterElement(portElement, "TSN_PORT_PARAMETERS",
                            [&](const tinyxml2::XMLElement& element) { readTsnElement(port, element); });
    // The gate schedule starts at slot 0: a TSN port cannot run without it.
    if (!hasSlotZero(port)) {
        throw mwr_text_exception(SLOT_0_MISSING);
    }
}

void readDiscretParameters(DiscretPort& port, const tinyxml2::XMLElement& portElement) {
    forEachParameterElement(portElement, "DISCRET_PARAMETERS",
                            [&](const tinyxml2::XMLElement& element) { readDiscretElement(port, element); });
}

void readFiberChannelParameters(FiberChannelPort& port, const tinyxml2::XMLElement& portElement) {
    forEachParameterElement(
        portElement, "FIBER_CHANNEL_PARAMETERS",
        [&](const tinyxml2::XMLElement& element) { readFiberChannelElement(port, element); });
}

void readMil1553Parameters(MIL1553Port& port, const tinyxml2::XMLElement& portElement) {
    forEachParameterElement(portElement, "MIL1553_PARAMETERS",
                            [&](const tinyxml2::XMLElement& element) { readMil1553Element(port, element); });
}

} // namespace mwr
