// The lists that close a port's route tables: PCI AFDX port tables, IP and MAC white lists
// and the padding of the dichotomic table.
#include "model/Exceptions.h"
#include "model/RouteKinds.h"
#include "tables/CardTableBuilder.h"
#include "tables/TableRules.h"

#include <algorithm>

namespace mwr {

namespace {

using T = e_port_type;

const char* const TOO_MANY_PCI_AFDX_PORTS_MESSAGE = "error, to much AFDX Port for the PCI PORT";
const char* const WHITE_LIST_FULL_MESSAGE = "ERROR - There is more than 0xff ip or mac white list members";
// Valid port numbers run from 0 to 511. checkPciAfdxNumber rejects 512 and above before any word
// of that port is written. With 512 slots per family, 0x8000 + 511 = 0x81FF stays below the next
// family at 0x8200.
const unsigned MAX_PCI_AFDX_PORTS = 512;
// A side with at least one AFDX port is padded up to four ports. A side with none gets no padding
// and no closing word.
const unsigned MIN_PCI_AFDX_PORTS = 4;
// A white list holds at most 255 members. When it is not empty, it is padded with unused members
// up to eight.
const size_t MAX_WHITE_LIST_MEMBERS = 255;
const size_t MIN_WHITE_LIST_MEMBERS = 8;
const unsigned MIN_DICHO_ENTRIES = 8;
// Low 48 bits all set. It is the value written into unused fields and the mask applied to 48-bit
// addresses.
const uint64_t UNUSED_48_BITS = 0xFFFFFFFFFFFFULL;

// Entry kind of item number within a family that starts at base: base 0x8200 and number 3 give
// 0x8203. There is no range check here.
uint16_t portKind(uint16_t base, size_t number) { return static_cast<uint16_t>(base + number); }

void checkPciAfdxNumber(unsigned number) {
    if (number >= MAX_PCI_AFDX_PORTS)
        throw mwr_text_exception(TOO_MANY_PCI_AFDX_PORTS_MESSAGE);
}

// The UDP port goes above bit 32 and the IPv4 address fills the low 32 bits: udp 0x1234 and ip
// 0x0A000001 give 0x12340A000001.
uint64_t udpIp(uint16_t udp, uint32_t ip) { return (static_cast<uint64_t>(udp) << 32) + ip; }

template <typename Address>
void addWhiteList(ConfTable::Words& list, uint16_t base, const std::vector<Address>& addresses) {
    // The size is checked before writing, so an overfull list adds no word at all.
    if (addresses.size() > MAX_WHITE_LIST_MEMBERS)
        throw mwr_generate_exception(WHITE_LIST_FULL_MESSAGE);
    // Member n gets kind base + n and its address masked to 48 bits. Members keep the order of the
    // sorted list the port returns.
    for (size_t n = 0; n < addresses.size(); ++n)
        list.push_back(kindWord(portKind(base, n)) + (static_cast<uint64_t>(addresses[n]) & UNUSED_48_BITS));
    // An empty list stays empty and gets no padding. A list of three members gains unused members
    // 3 to 7.
    if (addresses.empty())
        return;
    for (size_t n = addresses.size(); n < MIN_WHITE_LIST_MEMBERS; ++n)
        list.push_back(kindWord(portKind(base, n)) + UNUSED_48_BITS);
}

} // namespace

void CardTableBuilder::makeInPciAFDXPort(uint8_t phyNum, unsigned number, const Route& route) {
    checkPciAfdxNumber(number);
    // A reference dynamic_cast throws std::bad_cast when the route is not an AfdxRoute.
    const AfdxRoute& afdx = dynamic_cast<const AfdxRoute&>(route);
    ConfTable::Words& words = table_.pciAfdxInTables[phyNum];
    // Each port writes four words, one per family from 0x8000 to 0x8600, all indexed by the port
    // number.
    words.push_back(kindWord(portKind(0x8000, number)) + afdx.korvanId);
    words.push_back(kindWord(portKind(0x8200, number)) + 0x030000000000ULL + afdx.vlNum);
    words.push_back(kindWord(portKind(0x8400, number)) + udpIp(afdx.udpDst, afdx.ipDst));
    words.push_back(kindWord(portKind(0x8600, number)) + udpIp(afdx.udpSrc, afdx.ipSrc));
}

void CardTableBuilder::makeOutPciAFDXPort(uint8_t phyNum, unsigned number, const Route& route) {
    checkPciAfdxNumber(number);
    const AfdxRoute& afdx = dynamic_cast<const AfdxRoute&>(route);
    ConfTable::Words& words = table_.pciAfdxOutTables[phyNum];
    words.push_back(kindWord(portKind(0x7000, number)) + afdx.korvanId);
    words.push_back(kindWord(portKind(0x7200, number)) + 0x030000000000ULL + afdx.vlNum);
    words.push_back(kindWord(portKind(0x7400, number)) + (afdx.macSrc & UNUSED_48_BITS));
    words.push_back(kindWord(portKind(0x7600, number)) + udpIp(afdx.udpDst, afdx.ipDst));
    words.push_back(kindWord(portKind(0x7800, number)) + udpIp(afdx.udpSrc, afdx.ipSrc));
    // lmax starts at bit 11 and lmin sits in the bits below it.
    words.push_back(kindWord(portKind(0x7A00, number)) + (static_cast<uint64_t>(afdx.lmax) << 11) +
                    afdx.lmin);
}

// The card reads at least four AFDX ports each way; unused ones are marked empty.
void CardTableBuilder::addPciAfdxPadding(uint8_t phyNum, const PortRouteState& state) {
    // state counts the ports numbered by makeInPciAFDXPort and makeOutPciAFDXPort. Padding starts
    // right after them: with 2 real ports, k takes 2 and 3.
    if (state.pciAfdxIn > 0) {
        ConfTable::Words& words = table_.pciAfdxInTables[phyNum];
        for (unsigned k = state.pciAfdxIn; k < MIN_PCI_AFDX_PORTS; ++k) {
            // Unused ports are written with all-ones fields, in the same families as real ones.
            words.push_back(kindWord(portKind(0x8000, k)) + 0xFFFF);
            words.push_back(kindWord(portKind(0x8200, k)) + UNUSED_48_BITS);
            words.push_back(kindWord(portKind(0x8400, k)) + UNUSED_48_BITS);
            words.push_back(kindWord(portKind(0x8600, k)) + UNUSED_48_BITS);
        }
        // The closing word holds the highest port number after padding: 2 real ports give max(2,
        // 4) - 1 = 3, and 6 ports give 5.
        const uint64_t last = std::max(state.pciAfdxIn, MIN_PCI_AFDX_PORTS) - 1;
        words.push_back(kindWord(0x8800) + (last << 32));
    }
    if (state.pciAfdxOut > 0) {
        ConfTable::Words& words = table_.pciAfdxOutTables[phyNum];
        for (unsigned k = state.pciAfdxOut; k < MIN_PCI_AFDX_PORTS; ++k) {
            words.push_back(kindWord(portKind(0x7000, k)) + 0xFFFF);
            words.push_back(kindWord(portKind(0x7200, k)) + 0xFFFFFFFFFFULL);
            words.push_back(kindWord(portKind(0x7400, k)) + 0xFFFFFFFFFFULL);
            words.push_back(kindWord(portKind(0x7600, k)) + 0xFFFFFFFFFFULL);
            words.push_back(kindWord(portKind(0x7800, k)) + 0xFFFFFFFFFFULL);
            words.push_back(kindWord(portKind(0x7A00, k)) + 0xFFFF);
        }
        const uint64_t last = std::max(state.pciAfdxOut, MIN_PCI_AFDX_PORTS) - 1;
        words.push_back(kindWord(0x7C00) + (last << 32));
    }
}

void CardTableBuilder::addWhiteLists(Port& port) {
    // 10G and backbone ports get no white list of either kind.
    if (is10G(port) || port.isBackbone)
        return;
    const uint8_t number = static_cast<uint8_t>(port.phyNum);
    // KORVAN, ETH and TSN ports get an IP list. The MAC list below also covers ARINC429 ports.
    if (isOneOf(port.type, {T::KORVAN, T::ETH, T::TSN}))
        addWhiteList(table_.ipWhiteLists[number], 0x0F00, port.getIpSrcSorted());
    if (isOneOf(port.type, {T::KORVAN, T::ETH, T::ARINC429, T::TSN}))
        addWhiteList(table_.macWhiteLists[number], 0x0E00, port.getMacSrcSorted());
}

void CardTableBuilder::addDichoPadding(Port& port, const PortRouteState& state) {
    // Only ARM and ARINC825 ports that have routes are padded.
    if (!port.hasRoutes || !isOneOf(port.type, {T::ARM, T::ARINC825}))
        return;
    ConfTable::Words& words = table_.dichoTables[static_cast<uint8_t>(port.phyNum)];
    // state.counter is the next free route index left by addGeneralEntries, so padding fills from
    // there up to index 7. A port with eight or more indexes gets none.
    for (unsigned k = state.counter; k < MIN_DICHO_ENTRIES; ++k)
        words.push_back(kindWord(portKind(0x2000, k)) + UNUSED_48_BITS);
}

} // namespace mwr
