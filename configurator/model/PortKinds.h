#pragma once
// The port kinds that carry their own parameters. A new object holds the values a port has
// when its parameter element is absent from the document.
#include "model/Port.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace mwr {

class EthernetPort : public Port {
public:
    EthernetPort();
    uint64_t macAddress = 0;
};

class AfdxPort : public Port {
public:
    AfdxPort();
    int16_t maxDelay = 0;
    uint32_t lowPriorityBufferSize = 8;
    uint32_t highPriorityBufferSize = 500;
    uint8_t networkId = 1;
    uint8_t interFaceId = 0;
    uint8_t sideId = 0;
    uint8_t locationId = 0;
};

class TsnAdminControl {
public:
    uint16_t slot = 0;
    uint32_t slotDuration = 0;
    // gateOpen[g] is traffic gate g; the document writes gate 7 first.
    std::array<bool, 8> gateOpen{};
};

class TsnPort : public Port {
public:
    TsnPort();
    uint32_t adminBaseTimeNs = 0;
    uint64_t adminBaseTimeSec = 0; // 48 bits in the document
    uint32_t adminCycleTimeNs = 0;
    uint32_t adminCycleTimeSec = 0;
    std::vector<std::unique_ptr<TsnAdminControl>> adminControlList;
};

class DiscretPort : public Port {
public:
    DiscretPort();
    uint64_t cycleLength = 0; // 48 bits in the document
    uint8_t eventDataMaskIn = 0;
    uint8_t cyclicDataMaskIn = 0;
    uint8_t eventDataMaskOut = 0;
    uint8_t cyclicDataMaskOut = 0;
    uint16_t producerId = 0;
    uint16_t nbBuffer = 0;
    bool discretDirectionActivated = false;
};

class FiberChannelPort : public Port {
public:
    FiberChannelPort();
    uint32_t maxFrameLength = 0;
    uint32_t fifoReceiveFullTreshold = 0;
    uint32_t fifoTransmitFullTreshold = 0;
    uint32_t fifoTransmitEmptyTreshold = 0;
    uint32_t fifoReceiveAlmostFullTreshold = 0;
    uint32_t fifoReceiveAlmostEmptyTreshold = 0;
    uint32_t fifoTransmitAlmostFullTreshold = 0;
    uint32_t fifoTransmitAlmostEmptyTreshold = 0;
    uint32_t initializationTimerValue = 0;
    uint32_t eventTimeoutValue = 0;
    uint16_t ipConfiguration = 0x29E;
};

class MIL1553Port : public Port {
public:
    MIL1553Port();
    uint16_t prodId = 0;
    uint16_t sequenceNumber = 0;
    uint32_t clockCycle = 0;
};

class Arinc825Port : public Port {
public:
    Arinc825Port();
    uint16_t producerId = 0;
    uint16_t cycleTime = 0; // units of 100 us
    uint16_t maxNbFrame = 0;
    bool listenOnlyMode = false;
    bool selfTestEnable = false;
    bool acceptanceFilterMode = false;
    uint8_t clockDivider = 0;
    bool clockActivated = false;
    bool cyclicMode = false;
    // "1Mb" 0, "500Kb" 1, "250Kb" 2, "125Kb" 3, "83.33Kb" 4, not given 5.
    uint8_t dataRate = 5;
};

class Arinc429Port : public Port {
public:
    Arinc429Port();
    uint16_t producerId = 0;
    uint16_t cycleTime = 0;
    uint16_t maxNbFrame = 0;
    // "PERIODIC" 0, "TRANSPARENT" 1, "MAX_MESSAGE" 2, "MAX_DATA_PAYLOAD_LENGTH" 3, "GAP" 4,
    // "A429_LABEL" 5.
    uint8_t mode = 0;
    bool is50kbpsLowSpeed = false;
    uint8_t rxDataRate = 0;   // "highSpeed" 0, "lowSpeed" 1
    uint8_t rxBit32Usage = 0; // "data" 0, "parity" 1
    uint8_t rxParity = 0;     // "odd" 0, "even" 1
    uint8_t txDataRate = 0;
    uint8_t txBit32Usage = 0;
    uint8_t txParity = 0;
    bool sdiCompare = false;
    bool sdiBit9 = false;
    bool sdiBit10 = false;
};

} // namespace mwr
