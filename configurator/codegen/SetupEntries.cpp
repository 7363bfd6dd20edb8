/*
 * Writes the C lines that fill one entry of the setup library's input, output or system table for
 * one message, chosen by route kind. The korvan, AFDX and Ethernet generators each start with a
 * blank line, set the entry's fields through field() in a fixed order, then name the entry with
 * sprintf and clear its buffer slots with memset. AFDX and Ethernet share networkEntry, which adds
 * a payload offset and frame overhead and, for output entries, fills the MAC header. entrySlots
 * gives the slot count that is written as nbMsgMax and used again in the memset size.
 */
#include "codegen/SetupEntries.h"

#include "codegen/AppMessages.h"
#include "model/Message.h"
#include "model/Route.h"
#include "model/RouteKinds.h"

#include <string>

namespace mwr {

namespace {
// AFDX and Ethernet frames: MAC header before the payload, sequence number and CRC after.
constexpr uint32_t NETWORK_PAYLOAD_OFFSET = 14;
constexpr uint32_t NETWORK_FRAME_OVERHEAD = 19;
// An AFDX destination address is the multicast prefix 03:00:00:00 followed by the VL number.
constexpr uint64_t AFDX_MULTICAST_PREFIX = 0x030000000000ULL;
constexpr int MAC_BYTES = 6;

// Only IN_MSG and OUT_MSG have their own names; SYSTEM_MSG and any other value fall through to
// tableSysBis.
const char* tableName(Application::MsgType msgType) {
    switch (msgType) {
    case Application::IN_MSG:
        return "tableInBis";
    case Application::OUT_MSG:
        return "tableOutBis";
    case Application::SYSTEM_MSG:
        break;
    }
    return "tableSysBis";
}

// The start of an entry line: "            tableInBis[3", "            sprintf(tableInBis[3".
std::string entryStart(const TableEntry& entry, const char* call = "") {
    return std::string("            ") + call + tableName(entry.msgType) + "[" + std::to_string(entry.index);
}
std::string field(const TableEntry& entry) { return entryStart(entry); }
std::string sprintfLine(const TableEntry& entry) { return entryStart(entry, "sprintf("); }
std::string memsetLine(const TableEntry& entry) { return entryStart(entry, "memset("); }

// System entries carry no read or write method.
void typeOfMsgLine(LineWriter& out, const Message& message, const TableEntry& entry) {
    // Input entries get the message's input type text and output entries its output type text; any
    // other entry writes no typeOfMsg line at all.
    if (entry.msgType == Application::IN_MSG)
        out.line(field(entry), "].typeOfMsg    = ", message.getTypeMsgInAsString(), ";");
    else if (entry.msgType == Application::OUT_MSG)
        out.line(field(entry), "].typeOfMsg    = ", message.getTypeMsgOutAsString(), ";");
}

// What differs between an AFDX and an Ethernet entry: the buffer and record names written into the
// lines, and the two MAC addresses, which are used only for output entries.
struct NetworkFrame {
    const char* buffer;     // "afdxBuffer"
    const char* frameType;  // "TYPE_FRM_A664P7"
    const char* record;     // "t_afdx"
    const char* comment;    // "AFDX"
    const char* structName; // "afdxStruct"
    uint64_t macDest;
    uint64_t macSrc;
};

void networkEntry(LineWriter& out, const Route& route, const Message& message, const TableEntry& entry,
                  const NetworkFrame& frame) {
    const uint32_t slots = entrySlots(message, entry.msgType);
    // The whole frame counts the overhead on top of the payload: a 100-byte payload gives a
    // globalSize of 119.
    const uint32_t globalSize = message.payloadSize + NETWORK_FRAME_OVERHEAD;
    out.line();
    out.line(field(entry), "].pBufferAddr = &(", frame.buffer, "[", entry.buffer, "]);");
    out.line(field(entry), "].typeOfFrm = ", frame.frameType, ";");
    out.line(field(entry), "].payloadSize   = ", message.payloadSize, ";");
    out.line(field(entry), "].payloadOffset = ", NETWORK_PAYLOAD_OFFSET, ";");
    out.line(field(entry), "].nbMsgMax      = ", slots, ";");
    typeOfMsgLine(out, message, entry);
    out.line(field(entry), "].globalSize    = ", globalSize, ";");
    out.line(field(entry), "].writtenSize   = ", round4(globalSize), ";");
    out.line(field(entry), "].korvanId       = ", route.korvanId, ";");
    out.line(sprintfLine(entry), "].idt,\"", message.name, "\");");
    // The cleared size covers every slot of the entry, so an input entry with several input slots
    // has all of them zeroed, not just the first.
    out.line(memsetLine(entry), "].pBufferAddr, 0x00, ", slots, " * sizeof(", frame.record, "));");
    // Input and system entries stop here; only output entries get a filled header.
    if (entry.msgType != Application::OUT_MSG)
        return;
    // The runtime sends output frames as they stand: their MAC header is filled once here.
    out.line("            //Fill ", frame.comment, " Frame");
    // The header pointer is taken from tableOutBis, which is right only because every entry that
    // gets this far is an output entry.
    out.line("            ", frame.structName, " = tableOutBis[", entry.index, "].pBufferAddr;");
    out.line();
    out.line("            copyTable(", frame.structName, "->MACdest, ",
             ApplicationHelper::getStrTableFromInt64(frame.macDest, MAC_BYTES), ");");
    out.line("            copyTable(", frame.structName, "->MACsrc, ",
             ApplicationHelper::getStrTableFromInt64(frame.macSrc, MAC_BYTES), ");");
    out.line("            ", frame.structName, "->type[0]=0x08; ", frame.structName, "->type[1]=0x00;");
}
} // namespace

// Input entries take as many slots as inputSlots gives for the message; output and system entries
// always take one.
uint32_t entrySlots(const Message& message, Application::MsgType msgType) {
    return msgType == Application::IN_MSG ? inputSlots(message) : 1;
}

void generateKorvanRouteForSetupC(LineWriter& out, const Route& route, const Message& message,
                                  const TableEntry& entry) {
    const uint32_t slots = entrySlots(message, entry.msgType);
    out.line();
    out.line(field(entry), "].pBufferAddr = &(korvanBuffer[", entry.buffer, "]);");
    out.line(field(entry), "].typeOfFrm  = TYPE_FRM_KORVAN;");
    out.line(field(entry), "].payloadSize   = ", message.payloadSize, ";");
    out.line(field(entry), "].nbMsgMax      = ", slots, ";");
    typeOfMsgLine(out, message, entry);
    out.line(field(entry), "].payloadOffset = 0;");
    // Korvan entries have no header or trailer: the payload starts at offset 0 and globalSize
    // equals payloadSize.
    out.line(field(entry), "].globalSize    = ", message.payloadSize, ";");
    out.line(field(entry), "].writtenSize   = ", round4(message.payloadSize), ";");
    out.line(field(entry), "].korvanId       = ", route.korvanId, ";");
    out.line(sprintfLine(entry), "].idt,\"", message.name, "\");");
    out.line(memsetLine(entry), "].pBufferAddr, 0x00, ", slots, " * sizeof(lynkwr_korvan));");
}

void generateAfdxRouteForSetupC(LineWriter& out, const Route& route, const Message& message,
                                const TableEntry& entry) {
    // The reference cast throws std::bad_cast when the route is not an AfdxRoute, so this must
    // only be called for AFDX routes.
    const auto& afdx = dynamic_cast<const AfdxRoute&>(route);
    // The destination is the prefix plus the VL number: VL 5 gives 0x030000000005.
    networkEntry(out, route, message, entry,
                 {"afdxBuffer", "TYPE_FRM_A664P7", "t_afdx", "AFDX", "afdxStruct",
                  AFDX_MULTICAST_PREFIX + afdx.vlNum, afdx.macSrc});
}

void generateEthRouteForSetupC(LineWriter& out, const Route& route, const Message& message,
                               const TableEntry& entry) {
    const auto& eth = dynamic_cast<const EthMotherRoute&>(route);
    networkEntry(out, route, message, entry,
                 {"ethBuffer", "TYPE_FRM_ETH", "t_eth", "ETH", "ethStruct", eth.macDst, eth.macSrc});
}

} // namespace mwr
