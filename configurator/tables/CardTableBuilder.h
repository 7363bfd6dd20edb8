#pragma once
// Fills one card's ConfTable: the base-station words, then for each port its header,
// context, end-system, classification, timer, transmitter and parameter words and its route
// tables. One generation of one card; the member functions live in one file per concern.

#include "model/Card.h"
#include "model/Port.h"
#include "tables/TableRules.h"

#include <cstdint>
#include <map>
#include <vector>

namespace mwr {

class Route;

// A configuration word: the kind number in the top 16 bits.
constexpr uint64_t kindWord(uint16_t kind) { return static_cast<uint64_t>(kind) << 48; }

class CardTableBuilder {
public:
    using StorageIndexMap = std::map<uint16_t, uint16_t>;

    CardTableBuilder(Card& card, uint16_t eqpPhyNum);
    void build();

    // --- Base station (BaseStationWords.cpp, StorageWords.cpp) ---
    void addBaseStationWords();
    void addBSStorageParameters(StorageIndexMap& storageIndex);

    // --- Port words (PortWords.cpp, PortParameterWords.cpp) ---
    void addPortWords(Port& port);
    void addPortHeader(Port& port);
    void addContextWords(Port& port);
    void addEndSystemWords(Port& port);
    void addClassificationTable(Port& port);
    void addPciTimers(Port& port);
    void addTransmitter(Port& port);
    void addParameterWords(Port& port);

    // --- Route tables (RouteTables.cpp, RouteEntryWords.cpp, PortWordLists.cpp, BagLines.cpp) ---
    void addRouteTables(Port& port);
    uint64_t makePortMapping(uint16_t index, const Route& route);
    uint64_t makePortType(uint16_t index, const Port::RoutePorts& record, const Port& port) const;
    uint64_t makeDestinationTable(uint16_t index, const Port::RoutePorts& record, const Port& port) const;
    uint64_t makeFrameLength(uint16_t index, const Route& route) const;
    bool hasFrameLengthEntry(const Port& port, const Route& route) const;
    uint64_t makeDichoEntry(uint16_t index, const Route& route, const Port& port) const;
    void makeInPciAFDXPort(uint8_t phyNum, unsigned number, const Route& route);
    void makeOutPciAFDXPort(uint8_t phyNum, unsigned number, const Route& route);
    void addBagLines(Port& port);

private:
    // The running state of one port's route tables.
    struct PortRouteState {
        uint16_t counter = FIRST_ROUTE_INDEX;
        unsigned pciAfdxIn = 0;
        unsigned pciAfdxOut = 0;
        bool statusReport400Done = false;
        bool statusReport401Done = false;
        bool firstMil1553Done = false;
        bool firstFiberChannelDone = false;
        bool labelTableDone = false;
    };

    void addRecordEntries(Port& port, const Port::RoutePorts& record, PortRouteState& state);
    void checkRouteLimits(const Port& port, const PortRouteState& state) const;
    bool addSpecialEntries(Port& port, const Port::RoutePorts& record, PortRouteState& state);
    void addIndexZeroTriple(Port& port, const Port::RoutePorts& record);
    void addGeneralEntries(Port& port, const Port::RoutePorts& record, PortRouteState& state);
    void addPciAfdxPadding(uint8_t phyNum, const PortRouteState& state);
    void addWhiteLists(Port& port);
    void addDichoPadding(Port& port, const PortRouteState& state);
    void addBagLinesFor(Port& port, uint8_t bag, StorageIndexMap storageIndex);

    ConfTable::Words& comset(const Port& port);

    Card& card_;
    ConfTable& table_;
    const uint16_t eqpPhyNum_;
    StorageIndexMap storageIndex_;
};

} // namespace mwr
