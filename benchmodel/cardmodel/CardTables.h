// Card tables decoded from a KTB text: for each configuration, each card's base-station
// storage words and, for each of its ports (comsets), the route entries the card uses to
// forward frames.
//
// The decoder reads the text only: it knows the word layout of the configuration file and
// nothing of how the configurator chose the words. It does no I/O; callers hand it the
// whole file text. Shared by the route checker (korvan_verify) and the virtual card's bench
// mode forwarding.
//
// Word layout used here (top 16 bits name the word, c is the entry index of a port):
//   0x4000 + c  mapping      bits 32..47 storage index, bits 0..15 route identifier
//   0x5000 + c  type         the low 48 bits are kept as they are
//   0x6000 + c  destination  bits 0..31: bit p set = the frame leaves by the port whose
//                            physical number is p (0xFFFFFFFE on a configuration route
//                            without output port: the card keeps the frame)
//   0x3000 + c  frame length bits 16..26 largest, bits 0..15 smallest frame
//   0x2000 + c  dichotomic   the low 48 bits: the key the card looks the frame up by
//   0x8000 + i  storage      (base station) bits 40..47 buffers, 32..39 buffer size,
//                            bits 0..31 flags and offset
//   0x7000 + n, 0x8000 + n   PCI AFDX output / input port tables of a PCI port (n < 512),
//                            bits 0..15 route identifier
// Rendering words (repeated head words, group closing words, padding, end words) carry no
// table content and are skipped.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::cardmodel {

// One entry index of one port, gathered from the words that carry that index.
struct PortEntry {
    std::uint16_t index = 0;
    bool hasMapping = false;
    std::uint16_t storageIndex = 0;
    std::uint16_t routeId = 0;
    bool hasType = false;
    std::uint64_t typeFields = 0; // low 48 bits of the type word
    bool hasDestination = false;
    std::uint32_t outputMask = 0; // bit p: leaves by the port of physical number p
    bool hasFrameLength = false;
    std::uint16_t maxFrame = 0, minFrame = 0;
    bool hasDichotomic = false;
    std::uint64_t dichotomicKey = 0; // low 48 bits
};

// Two different routes mapped at one entry index of a port.
struct IndexClash {
    std::uint16_t index = 0;
    std::uint16_t firstRoute = 0, secondRoute = 0;
};

// The tables of one comset: the port of the card whose physical number is `comset`.
// The output ports of several entries together.
std::uint32_t joinedOutputMask(const std::vector<const PortEntry*>& entries);

struct PortTable {
    std::uint8_t comset = 0;
    std::map<std::uint16_t, PortEntry> entries;                         // by entry index
    std::map<std::uint16_t, std::vector<std::uint16_t>> indexesOfRoute; // route -> its entry indexes
    std::vector<IndexClash> clashes;
    std::vector<std::uint16_t> pciAfdxInRoutes, pciAfdxOutRoutes; // PCI AFDX port tables
    std::vector<std::uint64_t> words; // every table word of the comset, in file order

    // The entries mapped to one route, by ascending index.
    std::vector<const PortEntry*> entriesFor(std::uint16_t routeId) const;
    // Union of the output masks of the entries mapped to one route.
    std::uint32_t outputMaskFor(std::uint16_t routeId) const;
};

struct StorageWord {
    std::uint16_t index = 0;
    std::uint8_t buffers = 0;
    std::uint8_t bufferSize = 0;
    std::uint32_t flagsAndOffset = 0;
};

struct CardTable {
    std::uint16_t korvanId = 0;
    std::string type;                             // "KorvanPCI", "KorvanLS", "KorvanBS", ...
    std::vector<std::uint64_t> baseStation;       // every base-station word, in file order
    std::map<std::uint16_t, StorageWord> storage; // by storage index
    std::map<std::uint8_t, PortTable> ports;      // by comset (port physical number)

    bool hasStorage(std::uint16_t index) const { return storage.count(index) != 0; }
    // The table of the port of that physical number, or nullptr when the card has none.
    const PortTable* port(unsigned phyNum) const;
};

// One configuration of the file: its cards by identifier.
struct Configuration {
    std::map<std::uint16_t, CardTable> cards;
    const CardTable* card(std::uint16_t korvanId) const;
};

enum class Section { Ram = 0, FlashRamInit = 1, FlashNvm = 2 };

struct KtbTables {
    Configuration sections[3];
    const Configuration& ram() const { return sections[0]; }
};

// Decodes a KTB text up to and including the section `last` (the later sections stay empty
// and their text is not read). On a malformed text returns nothing and sets `error` to a
// message naming the line ("line 12: ...").
std::optional<KtbTables> decodeKtb(std::string_view text, std::string& error,
                                   Section last = Section::FlashNvm);

// Adds one table word to a port (exposed for tests and for callers that build tables
// without a file).
void addPortWord(PortTable& port, std::uint64_t word);
// Adds one base-station word to a card.
void addBaseStationWord(CardTable& card, std::uint64_t word);
// Adds the words of one load block, as a card receives them from the loader: a block that
// starts with a head word is a page of the comset its bits 24..31 name, any other block a
// page of the base station. Rendering words are skipped as in a file.
void addLoadBlock(CardTable& card, const std::vector<std::uint64_t>& words);
// True when the card holds no table word at all.
bool holdsNoWords(const CardTable& card);

} // namespace korvan::cardmodel
