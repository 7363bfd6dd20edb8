// Parameter words of the port kinds that have parameters.
#include "model/PortKinds.h"
#include "tables/CardTableBuilder.h"

namespace mwr {

namespace {

using Words = ConfTable::Words;

// bit turns a flag into 0 or 1 at the given position; field shifts a value without masking it.
uint64_t bit(bool value, unsigned position) { return static_cast<uint64_t>(value ? 1 : 0) << position; }
uint64_t field(uint64_t value, unsigned position) { return value << position; }

void addDiscretWords(Words& words, const DiscretPort& port) {
    // A discrete port with neither routes nor output use gets no words. A port used only as an
    // output gets all three words, but with the direction bit left clear.
    if (!port.hasRoutes && !port.isUsedAsOutput)
        return;
    const uint64_t direction = port.hasRoutes ? bit(port.discretDirectionActivated, 40) : 0;
    words.push_back(kindWord(0x0040) + direction + field(port.nbBuffer, 32) +
                    field(port.cyclicDataMaskOut, 24) + field(port.eventDataMaskOut, 16) +
                    field(port.cyclicDataMaskIn, 8) + port.eventDataMaskIn);
    words.push_back(kindWord(0x0041) + (port.cycleLength & 0xFFFFFFFFFFFFULL));
    words.push_back(kindWord(0x0042) + port.producerId);
}

void addMil1553Words(Words& words, const MIL1553Port& port) {
    // Three words in fixed order, kinds 0x0040 to 0x0042; only the low 24 bits of clockCycle are
    // kept.
    words.push_back(kindWord(0x0040) + port.prodId);
    words.push_back(kindWord(0x0041) + port.sequenceNumber);
    words.push_back(kindWord(0x0042) + (port.clockCycle & 0xFFFFFF));
}

void addFiberChannelWords(Words& words, const FiberChannelPort& port) {
    const uint64_t values[] = {
        port.ipConfiguration,
        port.maxFrameLength,
        port.fifoReceiveFullTreshold,
        port.fifoTransmitEmptyTreshold,
        port.fifoTransmitFullTreshold,
        port.fifoReceiveAlmostEmptyTreshold,
        port.fifoReceiveAlmostFullTreshold,
        port.fifoTransmitAlmostEmptyTreshold,
        port.fifoTransmitAlmostFullTreshold,
        port.initializationTimerValue,
        port.eventTimeoutValue,
    };
    // The kind goes up by one for each value, so the array order fixes the kinds: ipConfiguration
    // gets 0x0040, and eventTimeoutValue, the eleventh, gets 0x004A.
    uint16_t kind = 0x0040;
    for (uint64_t value : values)
        words.push_back(kindWord(kind++) + value);
}

void addArinc825Words(Words& words, const Arinc825Port& port) {
    const uint8_t NO_DATA_RATE = 5;
    words.push_back(kindWord(0x0040) + bit(port.cyclicMode, 40) + field(port.maxNbFrame, 32) +
                    field(port.cycleTime, 16) + port.producerId);
    // A data rate equal to NO_DATA_RATE leaves out the 0x0050 word; the words after it are always
    // written.
    if (port.dataRate != NO_DATA_RATE)
        words.push_back(kindWord(0x0050) + port.dataRate);
    words.push_back(kindWord(0x0100) + 0x21);
    // The clock bit is inverted, so bit 3 is set when the clock is not activated; clockDivider is
    // added below it without masking.
    words.push_back(kindWord(0x0101) + 0x80 + bit(!port.clockActivated, 3) + port.clockDivider);
    words.push_back(kindWord(0x0104) + 0xEF);
    // Four words, kinds 0x0114 through 0x0117 inclusive, each with the same value.
    for (uint16_t kind = 0x0114; kind <= 0x0117; ++kind)
        words.push_back(kindWord(kind) + 0xFF);
    words.push_back(kindWord(0x0120) + 0x08 + bit(port.listenOnlyMode, 1) + bit(port.selfTestEnable, 2));
}

void addArinc429Words(Words& words, const Arinc429Port& port) {
    words.push_back(kindWord(0x0040) + field(port.mode, 40) + field(port.maxNbFrame, 32) +
                    field(port.cycleTime, 16) + port.producerId);
    // The low-speed flag becomes a whole value of 0 or 1 in the word.
    words.push_back(kindWord(0x0050) + (port.is50kbpsLowSpeed ? 1 : 0));
    words.push_back(kindWord(0x0104) + 0x02 + bit(port.sdiBit10, 6) + bit(port.sdiBit9, 5) +
                    bit(port.sdiCompare, 4) + field(port.rxParity, 3) + field(port.rxBit32Usage, 2) +
                    port.rxDataRate);
    words.push_back(kindWord(0x0114) + field(port.txParity, 3) + field(port.txBit32Usage, 2) +
                    port.txDataRate);
}

// Each true entry of gateOpen sets the bit of its index: gates {true, false, true} give 0b101,
// that is 5.
uint64_t openGates(const TsnAdminControl& control) {
    uint64_t gates = 0;
    for (unsigned gate = 0; gate < control.gateOpen.size(); ++gate)
        if (control.gateOpen[gate])
            gates |= 1ULL << gate;
    return gates;
}

void addTsnWords(Words& words, const TsnPort& port) {
    const size_t entries = port.adminControlList.size();
    // The count is written as entries minus one, so an empty list writes 0, the same as a
    // one-entry list. Example: three entries write 2.
    words.push_back(kindWord(0x0040) + (entries == 0 ? 0 : entries - 1));
    words.push_back(kindWord(0x0041) + port.adminBaseTimeNs);
    words.push_back(kindWord(0x0042) + (port.adminBaseTimeSec & 0xFFFFFFFFFFFFULL));
    words.push_back(kindWord(0x0043) + field(port.adminCycleTimeSec, 32) + port.adminCycleTimeNs);
    // One 0x0100 word per admin control entry, in list order, all with the same kind.
    for (const auto& control : port.adminControlList)
        words.push_back(kindWord(0x0100) + field(control->slot, 48) + field(openGates(*control), 32) +
                        control->slotDuration);
}

} // namespace

void CardTableBuilder::addParameterWords(Port& port) {
    Words& words = comset(port);
    // Each case uses dynamic_cast to the matching class. A port whose type tag names a kind but
    // whose object is not that class gets no words, and neither does any type not listed.
    switch (port.type) {
    case e_port_type::DISCRET:
        if (const auto* discret = dynamic_cast<const DiscretPort*>(&port))
            addDiscretWords(words, *discret);
        break;
    case e_port_type::MIL1553:
        if (const auto* mil = dynamic_cast<const MIL1553Port*>(&port))
            addMil1553Words(words, *mil);
        break;
    case e_port_type::FIBER_CHANNEL:
        if (const auto* fiber = dynamic_cast<const FiberChannelPort*>(&port))
            addFiberChannelWords(words, *fiber);
        break;
    case e_port_type::ARINC825:
        if (const auto* can = dynamic_cast<const Arinc825Port*>(&port))
            addArinc825Words(words, *can);
        break;
    case e_port_type::ARINC429:
        if (const auto* arinc = dynamic_cast<const Arinc429Port*>(&port))
            addArinc429Words(words, *arinc);
        break;
    case e_port_type::TSN:
        if (const auto* tsn = dynamic_cast<const TsnPort*>(&port))
            addTsnWords(words, *tsn);
        break;
    default:
        break;
    }
}

} // namespace mwr
