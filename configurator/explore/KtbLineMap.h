#pragma once
// Which card and port each line of a configuration file belongs to: the line ranges of the
// three configuration sections, of each card's pages in them and of each base-station and
// comset section of a card (its continuation pages included). Lines are 1-based.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mwr {

class System;

struct KtbPageRange {
    bool isBaseStation = false;
    int comset = 0;   // 0 for the base station
    std::string port; // "EQUIPMENT.CARD.PORT" of the comset; empty for the base station
    // Every port numbered like the comset: a card's internal NIOS port (number 5) shares
    // comset 5 with a document port of that number, and their words share its pages.
    std::vector<std::string> ports;
    int first = 0;
    int last = 0;
};

struct KtbCardRange {
    std::string card; // "EQUIPMENT.CARD"
    uint16_t korvanId = 0;
    int first = 0;
    int last = 0;
    std::vector<KtbPageRange> pages;
};

struct KtbSectionRange {
    std::string name; // "RAM", "FLASH RAM", "FLASH NVM"
    // The section's first line is its marker line, except for the first section.
    int first = 0;
    int last = 0;
    std::vector<KtbCardRange> cards;
};

// Maps the text of a configuration file onto the Systems it was rendered from (RAM, flash
// RAM initialisation, flash NVM). A header naming no card of its System (the bare entry
// header of a configuration sent by a switch card) belongs to no card.
std::vector<KtbSectionRange> mapKtbLines(const std::string& ktb, const std::array<const System*, 3>& systems);

} // namespace mwr
