// Words that describe one port: header, context, end-system identity, frame classification,
// PCI timers and transmitter.
#include "model/Conversions.h"
#include "model/Exceptions.h"
#include "model/PortKinds.h"
#include "model/RouteKinds.h"
#include "tables/CardTableBuilder.h"
#include "tables/TableRules.h"

#include <algorithm>

namespace mwr {

namespace {

using T = e_port_type;

const char* const ETH_AND_AFDX_MESSAGE = "The port is transmitting eth and afdx";
// Value stored in comsetSpeed for ports whose speed is not configured.
const uint16_t NO_SPEED_SHOWN = 4;
const uint64_t MAC_BITS = 0xFFFFFFFFFFFFULL;
// classificationEntries always returns exactly this many values.
const unsigned CLASSIFICATION_ENTRIES = 8;

// The numeric value of the speed enum is written as it is.
uint64_t speedIndex(const Port& port) { return static_cast<uint64_t>(port.speed); }

// The card encodes the maximum delay as decimal digits: units and tens, hundreds, thousands.
uint64_t makeMaxDelay(const AfdxPort& port) {
    // The cast keeps only the low 16 bits of maxDelay. Trace for 1234: units 34 (units and tens),
    // hundreds 2, thousands 1, giving 34 + (2 << 7) + (1 << 11).
    const uint32_t delay = static_cast<uint16_t>(port.maxDelay);
    const uint32_t units = delay % 100;
    const uint32_t hundreds = ((delay - units) / 100) % 10;
    const uint32_t thousands = ((delay - hundreds - units) / 1000) & 0x1F;
    return kindWord(0x0019) + units + (hundreds << 7) + (thousands << 11);
}

uint64_t afdxEndSystemIdentity(const AfdxPort& port) {
    // Fields sit at fixed shifts: networkId from bit 16, sideId from 13, locationId from 8, and
    // interFaceId from 5.
    return kindWord(0x001B) + 0x020000000000ULL + (static_cast<uint64_t>(port.networkId) << 16) +
           (static_cast<uint64_t>(port.sideId) << 13) + (static_cast<uint64_t>(port.locationId) << 8) +
           ((static_cast<uint64_t>(port.interFaceId) << 5) & 0xFF);
}

// The frame kinds the port must recognise, from the routes it receives.
std::vector<uint64_t> classificationEntries(const Port& port) {
    // Each flag is set as soon as any received route needs it. Many routes asking for the same
    // frame kind still add one entry.
    bool korvan = false, afdx = false, tcp = false, udp = false, icmp = false, arp = false, tsn = false;
    for (const auto& record : port.routePorts) {
        const Route& route = *record->route;
        korvan |= route.type == RouteType::KORVAN || route.type == RouteType::DISCRET;
        afdx |= route.type == RouteType::A664P7;
        tsn |= route.type == RouteType::TSN;
        // Protocol support flags come only from Ethernet-derived routes. Other routes only set the
        // type flags above.
        if (const EthMotherRoute* eth = asEthRoute(route)) {
            tcp |= eth->tcpSupport;
            udp |= eth->udpSupport;
            icmp |= eth->icmpSupport;
            arp |= eth->arpSupport;
        }
    }
    // Entries follow a fixed order, korvan first and TSN last, with two entries for AFDX.
    std::vector<uint64_t> entries;
    if (korvan)
        entries.push_back(0x140008000000ULL);
    if (afdx) {
        entries.push_back(0x321108000033ULL);
        entries.push_back(0x320108000033ULL);
    }
    if (tcp)
        entries.push_back(0x310608000011ULL);
    if (udp)
        entries.push_back(0x311108000011ULL);
    if (icmp)
        entries.push_back(0x310108000011ULL);
    if (arp)
        entries.push_back(0x110008060021ULL);
    if (tsn)
        entries.push_back(0x110008000010ULL);
    // At most eight entries can be pushed (one per flag, two for AFDX). resize therefore only pads
    // with zeros and never drops an entry.
    entries.resize(CLASSIFICATION_ENTRIES, 0);
    return entries;
}

bool needsTransmitter(const Port& port) {
    // A port with a non-zero PTP state always gets a transmitter. Otherwise only output ports of
    // the listed types get one.
    return port.ptpState != 0 ||
           (port.isUsedAsOutput &&
            isOneOf(port.type, {T::KORVAN, T::ETH, T::A664P7, T::DISCRET, T::FIBER_CHANNEL, T::MIL1553,
                                T::ARINC825, T::ARINC429, T::NIOS, T::ARM, T::TSN}));
}

// The frame format the port sends: 0x08 plain Ethernet framing, 0x10 AFDX framing, 0 korvan.
uint64_t transmitterFormat(const Port& port, bool transmitsEth, bool transmitsAfdx) {
    const uint64_t ETHERNET = 0x08, AFDX = 0x10, KORVAN = 0;
    // Backbone returns before the conflict check, so a backbone port never throws here.
    if (port.isBackbone)
        return KORVAN;
    if (transmitsEth && transmitsAfdx)
        throw mwr_generate_exception(ETH_AND_AFDX_MESSAGE);
    // PTP or Ethernet traffic gives Ethernet format before the port type is looked at.
    if (port.ptpState != 0 || transmitsEth)
        return ETHERNET;
    if (isOneOf(port.type, {T::ETH, T::DISCRET, T::FIBER_CHANNEL, T::MIL1553, T::ARINC825, T::ARINC429,
                            T::NIOS, T::ARM, T::TSN}))
        return ETHERNET;
    // A KORVAN port that does not transmit AFDX takes its format from its linked port.
    // Ethernet-like links give Ethernet, an A664P7 link gives AFDX, and any other link or no link
    // gives korvan.
    const Port* linked = port.linkedPort;
    if (port.type == T::KORVAN && linked &&
        isOneOf(linked->type, {T::ETH, T::DISCRET, T::FIBER_CHANNEL, T::MIL1553, T::EXTERN, T::TSN}))
        return ETHERNET;
    if (transmitsAfdx || port.type == T::A664P7)
        return AFDX;
    // Types reaching here other than KORVAN, such as PCI, fall back to korvan format.
    if (port.type != T::KORVAN)
        return KORVAN;
    return linked && linked->type == T::A664P7 ? AFDX : KORVAN;
}

} // namespace

void CardTableBuilder::addPortWords(Port& port) {
    // Each call appends to the port's comset list, so words are added in this order.
    addPortHeader(port);
    // ARM ports get no context words.
    if (port.type != T::ARM)
        addContextWords(port);
    addEndSystemWords(port);
    addClassificationTable(port);
    if (port.type == T::PCI)
        addPciTimers(port);
    addTransmitter(port);
    addParameterWords(port);
}

void CardTableBuilder::addPortHeader(Port& port) {
    const uint8_t number = static_cast<uint8_t>(port.phyNum);
    // comsetSpeed is set for every port. It gets NO_SPEED_SHOWN when the speed is not configured.
    table_.comsetSpeed[number] =
        port.isConfigSpeedPort ? static_cast<uint16_t>(speedIndex(port)) : NO_SPEED_SHOWN;
    ConfTable::Words& words = comset(port);
    words.push_back(kindWord(0x0007) + (static_cast<uint64_t>(port.phyNum) << 24));
    // The port name takes two words, converted by portNameToKtb from offsets 0 and 6.
    words.push_back(kindWord(0x0008) + portNameToKtb(port.name, 0));
    words.push_back(kindWord(0x0009) + portNameToKtb(port.name, 6));
    uint64_t header = kindWord(0x0001) + (card_.statusReportEnabled ? 1 : 0);
    // The PTP state is added from bit 8 only for types outside this list. Listed types keep just
    // the status-report bit.
    if (!isOneOf(port.type, {T::DISCRET, T::FIBER_CHANNEL, T::MIL1553, T::NIOS, T::SERVITUDE, T::ARM}))
        header += static_cast<uint64_t>(port.ptpState) << 8;
    words.push_back(header);
    // The mask words exist only when the card reports its status, matching bit 0 of the header
    // word.
    if (card_.statusReportEnabled) {
        words.push_back(kindWord(0x0004) + port.lsbMask);
        words.push_back(kindWord(0x0005) + port.msbMask);
    }
}

void CardTableBuilder::addContextWords(Port& port) {
    ConfTable::Words& words = comset(port);
    // Equipment, card and port numbers are each cut to 4 bits and placed at bits 16, 8 and 0.
    words.push_back(kindWord(0x0006) + (static_cast<uint64_t>(eqpPhyNum_ & 0xF) << 16) +
                    (static_cast<uint64_t>(card_.phyNum & 0xF) << 8) + (port.phyNum & 0xF));
    const auto* afdx = dynamic_cast<const AfdxPort*>(&port);
    // The maximum delay is written only for A664P7 output ports on a KorvanBS card. The same
    // condition guards the buffer-size word in addEndSystemWords.
    if (afdx && port.type == T::A664P7 && card_.type == TYPE_CARD::KorvanBS && port.isUsedAsOutput)
        words.push_back(makeMaxDelay(*afdx));
    if (isOneOf(port.type, {T::KORVAN, T::ETH, T::A664P7, T::NIOS, T::TSN}) && !is10G(port))
        words.push_back(kindWord(0x001A) + (static_cast<uint64_t>(port.minRxIfg) << 4) + speedIndex(port));
}

void CardTableBuilder::addEndSystemWords(Port& port) {
    ConfTable::Words& words = comset(port);
    const auto* afdx = dynamic_cast<const AfdxPort*>(&port);
    if (afdx && port.type == T::A664P7 && isA664P7EndSystem(card_))
        words.push_back(afdxEndSystemIdentity(*afdx));
    const auto* eth = dynamic_cast<const EthernetPort*>(&port);
    if (eth && port.type == T::ETH && card_.isEndSystem)
        words.push_back(kindWord(0x001B) + (eth->macAddress & MAC_BITS));
    if (port.type == T::A664P7)
        addBagLines(port);
    if (afdx && port.type == T::A664P7 && card_.type == TYPE_CARD::KorvanBS && port.isUsedAsOutput)
        words.push_back(kindWord(0x0031) + (static_cast<uint64_t>(afdx->lowPriorityBufferSize) << 16) +
                        afdx->highPriorityBufferSize);
}

void CardTableBuilder::addClassificationTable(Port& port) {
    // Only ports with routes and of the listed types, and not 10G, get a table. Those always get
    // eight words, kinds 0x0D00 to 0x0D07.
    if (!port.hasRoutes || is10G(port) ||
        !isOneOf(port.type, {T::KORVAN, T::ETH, T::A664P7, T::EXTERN, T::TSN}))
        return;
    const std::vector<uint64_t> entries = classificationEntries(port);
    for (unsigned k = 0; k < entries.size(); ++k)
        comset(port).push_back(kindWord(static_cast<uint16_t>(0x0D00 + k)) + entries[k]);
}

void CardTableBuilder::addPciTimers(Port& port) {
    // Timer 0 is an on/off flag and timers 1 to 5 take their period; a zero value writes nothing.
    // Timer 2 with period 100 gives kind 0x0024, 100 above bit 32 and 0x17 in the low bits.
    for (unsigned timer = 0; timer <= 5; ++timer) {
        const uint64_t value = timer == 0 ? (port.timer0Enabled ? 1 : 0) : port.timerPeriod[timer];
        if (value != 0)
            comset(port).push_back(kindWord(static_cast<uint16_t>(0x0020 + 2 * timer)) + (value << 32) +
                                   0x15 + timer);
    }
}

void CardTableBuilder::addTransmitter(Port& port) {
    if (!needsTransmitter(port))
        return;
    // Both flags are worked out first so that transmitterFormat can throw when the port would send
    // both.
    const bool transmitsEth = isTransmittingRouteType(card_, port, RouteType::ETH);
    const bool transmitsAfdx = isTransmittingRouteType(card_, port, RouteType::A664P7);
    comset(port).push_back(kindWord(0x0030) + transmitterFormat(port, transmitsEth, transmitsAfdx));
}

} // namespace mwr
