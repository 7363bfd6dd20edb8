/*
 * Decodes the text of a KTB file into KtbTables. Each line is a section marker, a base-station or
 * comset card header, or a word of 16 hex digits. The Decoder remembers the current section, card
 * and port table. A header selects the card by identifier within the section, and a comset header
 * also selects that comset's port table. Words then go through addPortWord or addBaseStationWord,
 * which sort them by their top 16 bits into per-index entries. addLoadBlock applies the same
 * sorting to a block of words. decodeKtb can stop at the marker that follows the last section
 * wanted.
 */
#include "cardmodel/CardTables.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace korvan::cardmodel {
namespace {

constexpr std::string_view kBaseStationHeader = "// INIT BASE STATION ";
constexpr std::string_view kComsetHeader = "// INIT COMSET ";
constexpr std::string_view kFlashRamMarker = "// FLASH RAM INIT";
constexpr std::string_view kFlashNvmMarker = "// FLASH NVM";
constexpr std::string_view kBadLine = "neither a header nor a 16-digit word: ";
constexpr std::string_view kBadTitle = "unreadable card title: ";
constexpr std::string_view kBadComset = "unreadable comset number: ";
constexpr std::string_view kWordOutsideSection = "word before any card header";
constexpr std::string_view kMarkerOutOfOrder = "configuration marker out of order: ";

constexpr std::uint64_t kPaddingWord = 0;
constexpr std::uint64_t kBaseStationEndWord = 2;
constexpr std::uint64_t kComsetEndWord = 3;
constexpr std::uint16_t kHeadWordKind = 0x0007;
constexpr std::uint64_t kNoKey = 0xFFFF'FFFF'FFFFULL;
constexpr std::uint16_t kNoRoute = 0xFFFF;

// Bits 63–48 give the kind and bits 47–0 the payload; for example 0x2005'0000'0000'1234 has kind
// 0x2005 and payload 0x1234.
std::uint16_t top16(std::uint64_t word) { return static_cast<std::uint16_t>(word >> 48); }
std::uint64_t low48(std::uint64_t word) { return word & 0xFFFF'FFFF'FFFFULL; }

// These words are dropped before sorting and are not kept in any word list. A word counts if it
// exactly equals the padding or end words, or if its kind is the head kind or 0x0032–0x0034.
bool isRenderingWord(std::uint64_t word) {
    const std::uint16_t kind = top16(word);
    return word == kPaddingWord || word == kBaseStationEndWord || word == kComsetEndWord ||
           kind == kHeadWordKind || kind == 0x0032 || kind == 0x0033 || kind == 0x0034;
}

// The range is half-open and summed as int, so inRange(0x2FFF, 0x2000, 0x1000) is true and 0x3000
// is false.
bool inRange(std::uint16_t kind, std::uint16_t first, std::uint16_t count) {
    return kind >= first && kind < first + count;
}

// The index is written into the entry on every access, so entriesFor can sort the entries by it.
PortEntry& entryAt(PortTable& port, std::uint16_t index) {
    PortEntry& entry = port.entries[index];
    entry.index = index;
    return entry;
}

// The route is in bits 15–0 and the storage index in bits 47–32. A second mapping for the same
// index naming another route is logged as a clash and the first is kept. A repeat naming the same
// route refreshes the storage index without listing the index twice in indexesOfRoute.
void addMapping(PortTable& port, std::uint16_t index, std::uint64_t word) {
    PortEntry& entry = entryAt(port, index);
    const auto routeId = static_cast<std::uint16_t>(word & 0xFFFF);
    if (entry.hasMapping && entry.routeId != routeId) {
        port.clashes.push_back({index, entry.routeId, routeId});
        return;
    }
    if (!entry.hasMapping)
        port.indexesOfRoute[routeId].push_back(index);
    entry.hasMapping = true;
    entry.storageIndex = static_cast<std::uint16_t>((word >> 32) & 0xFFFF);
    entry.routeId = routeId;
}

// The line must be exactly 16 characters, all hex digits; from_chars accepts no "0x", sign or
// blanks, and 16 digits always fit in 64 bits.
std::optional<std::uint64_t> parseWord(std::string_view line) {
    if (line.size() != 16)
        return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value, 16);
    if (ec != std::errc() || end != line.data() + line.size())
        return std::nullopt;
    return value;
}

// Needs a lowercase "0x" and at least one digit, with a value of 0xFFFF or less; "0X10" and "0x"
// are rejected.
std::optional<unsigned> parseHexNumber(std::string_view text) {
    if (text.size() < 3 || text.substr(0, 2) != "0x")
        return std::nullopt;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size() || value > 0xFFFF)
        return std::nullopt;
    return value;
}

// Splits on single spaces only, dropping the empty pieces that runs of spaces leave; tabs are not
// separators.
std::vector<std::string_view> splitBlanks(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at)
            pieces.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return pieces;
}

// Reads the text of a KTB file line by line into the tables of its three configurations.
class Decoder {
public:
    explicit Decoder(KtbTables& tables) : tables_(tables) {}

    // The trailing CR is stripped so CRLF files decode. Exact markers are tested first, then
    // header prefixes, and anything else must be a word.
    bool line(std::string_view text, std::string& error) {
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (text == kFlashRamMarker)
            return marker(1, text, error);
        if (text == kFlashNvmMarker)
            return marker(2, text, error);
        if (text.substr(0, kBaseStationHeader.size()) == kBaseStationHeader)
            return baseStationHeader(text.substr(kBaseStationHeader.size()), error);
        if (text.substr(0, kComsetHeader.size()) == kComsetHeader)
            return comsetHeader(text.substr(kComsetHeader.size()), error);
        const auto word = parseWord(text);
        if (!word) {
            error = std::string(kBadLine) + std::string(text);
            return false;
        }
        return addWord(*word, error);
    }

private:
    // Sections go 0, 1, 2, and each marker must be the next one. Clearing the card and port makes
    // any word between a marker and the next header an error.
    bool marker(int section, std::string_view text, std::string& error) {
        if (section != section_ + 1) {
            error = std::string(kMarkerOutOfOrder) + std::string(text);
            return false;
        }
        section_ = section;
        card_ = nullptr;
        port_ = nullptr;
        return true;
    }

    // The first piece is the hex identifier and the second the card type; extra pieces are
    // ignored. Repeating an identifier within a section returns the same table, whose type is
    // overwritten by the latest header.
    bool openCard(std::string_view title, std::string& error) {
        const auto pieces = splitBlanks(title);
        const auto id = pieces.empty() ? std::nullopt : parseHexNumber(pieces[0]);
        if (!id || pieces.size() < 2) {
            error = std::string(kBadTitle) + std::string(title);
            return false;
        }
        card_ = &tables_.sections[section_].cards[static_cast<std::uint16_t>(*id)];
        card_->korvanId = static_cast<std::uint16_t>(*id);
        card_->type = std::string(pieces[1]);
        return true;
    }

    // Clearing the port sends the following words to the card's base-station list.
    bool baseStationHeader(std::string_view title, std::string& error) {
        port_ = nullptr;
        return openCard(title, error);
    }

    // The rest of the line must be "0xNN title" with a comset of 0xFF or less and a blank before
    // the title.
    bool comsetHeader(std::string_view rest, std::string& error) {
        const std::size_t blank = rest.find(' ');
        const auto comset = parseHexNumber(rest.substr(0, blank));
        if (!comset || blank == std::string_view::npos || *comset > 0xFF) {
            error = std::string(kBadComset) + std::string(rest);
            return false;
        }
        if (!openCard(rest.substr(blank + 1), error))
            return false;
        port_ = &card_->ports[static_cast<std::uint8_t>(*comset)];
        port_->comset = static_cast<std::uint8_t>(*comset);
        return true;
    }

    // Words before the first header in a section fail.
    bool addWord(std::uint64_t word, std::string& error) {
        if (!card_) {
            error = std::string(kWordOutsideSection);
            return false;
        }
        if (isRenderingWord(word))
            return true;
        if (port_) {
            addPortWord(*port_, word);
        } else {
            addBaseStationWord(*card_, word);
        }
        return true;
    }

    KtbTables& tables_;
    int section_ = 0;
    CardTable* card_ = nullptr;
    PortTable* port_ = nullptr;
};

} // namespace

// Every word not dropped as rendering is kept in `words`. The 0x2000–0x6FFF kinds address entry
// kind minus the base. For example, 0x3004'0000'05EE'0040 sets entry 4's maxFrame to 0x5EE & 0x7FF
// = 1518 and its minFrame to 64. Destination words OR into outputMask, so several of them add up.
// Other kinds stay only in `words`.
void addPortWord(PortTable& port, std::uint64_t word) {
    port.words.push_back(word);
    const std::uint16_t kind = top16(word);
    if (inRange(kind, 0x2000, 0x1000)) {
        if (low48(word) == kNoKey)
            return; // padding of a short dichotomic table
        PortEntry& entry = entryAt(port, kind - 0x2000);
        entry.hasDichotomic = true;
        entry.dichotomicKey = low48(word);
    } else if (inRange(kind, 0x3000, 0x1000)) {
        PortEntry& entry = entryAt(port, kind - 0x3000);
        entry.hasFrameLength = true;
        entry.maxFrame = static_cast<std::uint16_t>((word >> 16) & 0x7FF);
        entry.minFrame = static_cast<std::uint16_t>(word & 0xFFFF);
    } else if (inRange(kind, 0x4000, 0x1000)) {
        addMapping(port, kind - 0x4000, word);
    } else if (inRange(kind, 0x5000, 0x1000)) {
        PortEntry& entry = entryAt(port, kind - 0x5000);
        entry.hasType = true;
        entry.typeFields = low48(word);
    } else if (inRange(kind, 0x6000, 0x1000)) {
        PortEntry& entry = entryAt(port, kind - 0x6000);
        entry.hasDestination = true;
        entry.outputMask |= static_cast<std::uint32_t>(word & 0xFFFF'FFFFULL);
    } else if (inRange(kind, 0x7000, 0x200) && (word & 0xFFFF) != kNoRoute) {
        port.pciAfdxOutRoutes.push_back(static_cast<std::uint16_t>(word & 0xFFFF));
    } else if (inRange(kind, 0x8000, 0x200) && (word & 0xFFFF) != kNoRoute) {
        port.pciAfdxInRoutes.push_back(static_cast<std::uint16_t>(word & 0xFFFF));
    }
}

// All words are kept, and kinds 0x8000–0x8FFF also fill a StorageWord keyed by index, where a
// later word replaces an earlier one. For example, 0x8003'0204'0000'0100 gives index 3, buffers 2,
// bufferSize 4 and flagsAndOffset 0x100.
void addBaseStationWord(CardTable& card, std::uint64_t word) {
    card.baseStation.push_back(word);
    const std::uint16_t kind = top16(word);
    if (!inRange(kind, 0x8000, 0x1000))
        return;
    StorageWord storage;
    storage.index = static_cast<std::uint16_t>(kind - 0x8000);
    storage.buffers = static_cast<std::uint8_t>(word >> 40);
    storage.bufferSize = static_cast<std::uint8_t>(word >> 32);
    storage.flagsAndOffset = static_cast<std::uint32_t>(word);
    card.storage[storage.index] = storage;
}

// When the block starts with a head word, bits 31–24 of that word pick the comset's port table;
// otherwise, including an empty block, the words go to the base station. The head word itself is
// skipped as rendering.
void addLoadBlock(CardTable& card, const std::vector<std::uint64_t>& words) {
    PortTable* port = nullptr;
    if (!words.empty() && top16(words.front()) == kHeadWordKind) {
        const auto comset = static_cast<std::uint8_t>(words.front() >> 24);
        port = &card.ports[comset];
        port->comset = comset;
    }
    for (std::uint64_t word : words) {
        if (isRenderingWord(word))
            continue;
        if (port) {
            addPortWord(*port, word);
        } else {
            addBaseStationWord(card, word);
        }
    }
}

// True only when the base-station list and every port table's word list are empty.
bool holdsNoWords(const CardTable& card) {
    if (!card.baseStation.empty())
        return false;
    for (const auto& entry : card.ports)
        if (!entry.second.words.empty())
            return false;
    return true;
}

// Gives an empty result for an unmapped route; otherwise the entries are sorted by ascending
// index, whatever order the mappings came in.
std::vector<const PortEntry*> PortTable::entriesFor(std::uint16_t routeId) const {
    std::vector<const PortEntry*> found;
    const auto indexes = indexesOfRoute.find(routeId);
    if (indexes == indexesOfRoute.end())
        return found;
    for (std::uint16_t index : indexes->second)
        found.push_back(&entries.at(index));
    std::sort(found.begin(), found.end(),
              [](const PortEntry* a, const PortEntry* b) { return a->index < b->index; });
    return found;
}

// An empty list gives 0.
std::uint32_t joinedOutputMask(const std::vector<const PortEntry*>& entries) {
    std::uint32_t mask = 0;
    for (const PortEntry* entry : entries)
        mask |= entry->outputMask;
    return mask;
}

std::uint32_t PortTable::outputMaskFor(std::uint16_t routeId) const {
    return joinedOutputMask(entriesFor(routeId));
}

// The phyNum ≤ 0xFF test is needed because the cast folds 0x101 into comset 0x01.
const PortTable* CardTable::port(unsigned phyNum) const {
    const auto found = ports.find(static_cast<std::uint8_t>(phyNum));
    return phyNum <= 0xFF && found != ports.end() ? &found->second : nullptr;
}

const CardTable* Configuration::card(std::uint16_t korvanId) const {
    const auto found = cards.find(korvanId);
    return found == cards.end() ? nullptr : &found->second;
}

// With Section::Ram the decoder stops before the FLASH RAM marker; with FlashRamInit it stops
// before the FLASH NVM marker; otherwise it reads to the end. Lines are counted from 1, and an
// empty line in the middle fails as a bad line. A final line without a newline is still read.
std::optional<KtbTables> decodeKtb(std::string_view text, std::string& error, Section last) {
    const std::string_view nextMarker = last == Section::Ram            ? kFlashRamMarker
                                        : last == Section::FlashRamInit ? kFlashNvmMarker
                                                                        : std::string_view();
    KtbTables tables;
    Decoder decoder(tables);
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        ++lineNumber;
        if (!nextMarker.empty() && text.substr(at, end - at) == nextMarker)
            break;
        std::string lineError;
        if (!decoder.line(text.substr(at, end - at), lineError)) {
            error = "line " + std::to_string(lineNumber) + ": " + lineError;
            return std::nullopt;
        }
        at = end + 1;
    }
    return tables;
}

} // namespace korvan::cardmodel
