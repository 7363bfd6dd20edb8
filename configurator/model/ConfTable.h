#pragma once
// The table of words each card holds. The words are data of the model; filling and rendering
// them is the tables layer's work (tables/CardTables.cpp, tables/ConfTable.cpp), which
// nothing below that layer calls.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mwr {

// Which part of a card's configuration a rendering carries: the base station with the comsets
// that no configuration route leaves by, only those comsets, or everything.
enum ConfigTransmitter { TRANSMIT_BASE = 0, TRANSMIT_CONFIG = 1, TRANSMIT_ALL = 2 };

// The configuration words of one card, per comset (the physical number of a port), and their
// text form: pages of one header line and 116 word lines.
class ConfTable {
public:
    using Words = std::vector<uint64_t>;
    using ComsetWords = std::map<uint8_t, Words>;

    Words baseStation;
    ComsetWords comsets;
    std::map<uint8_t, std::vector<uint16_t>> configRouteIds;
    std::map<uint8_t, uint16_t> comsetSpeed;
    std::map<uint8_t, bool> labelComsets;
    ComsetWords bagLines;
    ComsetWords macWhiteLists;
    ComsetWords ipWhiteLists;
    ComsetWords dichoTables;
    ComsetWords pciAfdxInTables;
    ComsetWords pciAfdxOutTables;

    // Renders the sections selected by the transmitter; empty when nothing is selected. Sorts
    // the sorted word lists in place, so rendering twice gives the same text.
    std::string toString(const std::string& title, ConfigTransmitter transmitter);
    // The same text appended to out.
    void appendText(std::string& out, const std::string& title, ConfigTransmitter transmitter);

private:
    void renderBaseStation(std::string& out, const std::string& title);
    void renderComset(std::string& out, uint8_t comset, const std::string& title);
    std::vector<uint8_t> comsetOrder(ConfigTransmitter transmitter);
};

// Every page of a section holds this many word lines after its header.
constexpr unsigned KTB_PAGE_WORDS = 116;

} // namespace mwr
