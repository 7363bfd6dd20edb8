/*
 * Maps each line of the configuration text to its section, its card and the base-station or comset
 * page of that card. mapKtbLines reads the lines in one pass. A line equal to the next section's
 * marker closes the current section and starts a new one, with a fresh SectionMapper over that
 * section's System. A header line goes to the mapper's header, and any other line goes to word,
 * which only extends the open page. The mapper keeps a reference to its section and pointers into
 * its vectors, so those vectors must not move while it works. Lines before a section's first
 * header, or after a header naming no card, belong to no card.
 */
#include "explore/KtbLineMap.h"

#include "model/System.h"

#include <cstdlib>
#include <memory>
#include <map>

namespace mwr {

namespace {

// Indexed by section position, in the same order as the markers and as the three Systems.
const char* const SECTION_NAMES[] = {"RAM", "FLASH RAM", "FLASH NVM"};
// Index 0 is never compared, because the first section opens before any line is read and so `next`
// is at least 1.
const char* const SECTION_MARKERS[] = {"", "// FLASH RAM INIT", "// FLASH NVM"};
// Followed by the card's identifier in hexadecimal; a comset header has the comset number before
// the identifier.
const std::string BASE_STATION_HEADER = "// INIT BASE STATION ";
const std::string COMSET_HEADER = "// INIT COMSET ";

struct CardEntry {
    std::string name;
    const Card* card = nullptr;
};

// Bench cards by identifier; Extern cards render no text and are left out.
std::map<uint16_t, CardEntry> cardsById(const System& system) {
    // If two cards share an identifier, emplace keeps the first one met in equipment and card
    // order.
    std::map<uint16_t, CardEntry> cards;
    for (const auto& equipment : system.equipments)
        for (const auto& card : equipment->cards)
            if (card->type != TYPE_CARD::Extern)
                cards.emplace(card->korvanId, CardEntry{equipment->name + "." + card->name, card.get()});
    return cards;
}

bool startsWith(const std::string& line, const std::string& prefix) {
    // A line shorter than the prefix compares unequal, so it is not taken as a header.
    return line.compare(0, prefix.size(), prefix) == 0;
}

// The hexadecimal number ("0x503") at `position` of the line; `position` moves past it.
unsigned long readHex(const std::string& line, size_t& position) {
    // strtoul in base 16 accepts the "0x" prefix. With no digits, `end` equals `begin`, the value
    // is 0 and the position does not move.
    const char* begin = line.c_str() + position;
    char* end = nullptr;
    const unsigned long value = std::strtoul(begin, &end, 16);
    // For "// INIT COMSET 0x5 0x503", the first call reads 5 and skips the space, and the second
    // call reads 0x503.
    position += static_cast<size_t>(end - begin);
    while (position < line.size() && line[position] == ' ')
        ++position;
    return value;
}

// comset stays 0 for base-station headers, which is the value KtbPageRange uses for them.
struct Header {
    bool isBaseStation = false;
    int comset = 0;
    uint16_t korvanId = 0;
};

bool readHeader(const std::string& line, Header& header) {
    size_t position = 0;
    if (startsWith(line, BASE_STATION_HEADER)) {
        position = BASE_STATION_HEADER.size();
        header.isBaseStation = true;
        header.comset = 0;
    } else if (startsWith(line, COMSET_HEADER)) {
        position = COMSET_HEADER.size();
        header.isBaseStation = false;
        header.comset = static_cast<int>(readHex(line, position));
    } else {
        return false;
    }
    // Only the low 16 bits of the identifier are kept, to match the keys of cardsById.
    header.korvanId = static_cast<uint16_t>(readHex(line, position));
    return true;
}

// Every port whose physical number equals the comset, in the card's port order.
std::vector<std::string> portNames(const CardEntry& entry, int comset) {
    std::vector<std::string> names;
    for (const auto& port : entry.card->ports)
        if (port->phyNum == comset)
            names.push_back(entry.name + "." + port->name);
    return names;
}

// Builds the card and page ranges of one section. card_ and page_ point at the last entries of
// section_.cards and card_->pages, and stay valid because only those entries are appended after
// them.
class SectionMapper {
public:
    SectionMapper(KtbSectionRange& section, const System& system)
        : section_(section), cards_(cardsById(system)) {}

    void header(const Header& header, int line) {
        auto found = cards_.find(header.korvanId);
        // A header naming no card closes both the card and the page, so the following lines are
        // counted nowhere until a known header comes.
        if (found == cards_.end()) {
            card_ = nullptr;
            page_ = nullptr;
            return;
        }
        // Consecutive headers of one card extend a single entry. A card whose headers come back
        // after another card's gets a second entry.
        if (card_ == nullptr || card_->korvanId != header.korvanId) {
            section_.cards.push_back({found->second.name, header.korvanId, line, line, {}});
            card_ = &section_.cards.back();
            page_ = nullptr;
        }
        // A header repeating the open section's own is one of its continuation pages.
        if (page_ == nullptr || page_->isBaseStation != header.isBaseStation ||
            page_->comset != header.comset) {
            // The port stays empty for base-station pages; for comsets it is the first port with
            // that number.
            KtbPageRange page{header.isBaseStation, header.comset, "", {}, line, line};
            if (!header.isBaseStation)
                page.ports = portNames(found->second, header.comset);
            if (!page.ports.empty())
                page.port = page.ports.front();
            card_->pages.push_back(page);
            page_ = &card_->pages.back();
        }
        // The header line itself belongs to its page and to its card.
        extend(line);
    }

    void word(int line) {
        if (page_ != nullptr)
            extend(line);
    }

private:
    // A card's range always ends where its latest page ends.
    void extend(int line) {
        page_->last = line;
        card_->last = line;
    }

    KtbSectionRange& section_;
    std::map<uint16_t, CardEntry> cards_;
    KtbCardRange* card_ = nullptr;
    KtbPageRange* page_ = nullptr;
};

} // namespace

std::vector<KtbSectionRange> mapKtbLines(const std::string& ktb,
                                         const std::array<const System*, 3>& systems) {
    std::vector<KtbSectionRange> sections;
    // Empty text yields no sections at all, not an empty RAM section.
    if (ktb.empty())
        return sections;
    // The mapper holds a reference to sections.back(). Reserving all three places keeps later
    // push_backs from moving the sections it writes to.
    sections.reserve(3);
    sections.push_back({SECTION_NAMES[0], 1, 0, {}});
    // Each System pointer that gets used must be non-null; systems[0] is always used.
    auto mapper = std::make_unique<SectionMapper>(sections.back(), *systems[0]);
    int line = 0;
    size_t start = 0;
    while (start < ktb.size()) {
        // A trailing newline leaves `start` equal to the text size, so "a\nb\n" counts 2 lines and
        // not 3.
        size_t end = ktb.find('\n', start);
        if (end == std::string::npos)
            end = ktb.size();
        const std::string text = ktb.substr(start, end - start);
        start = end + 1;
        ++line;
        const size_t next = sections.size();
        Header header;
        // Only the next section's marker is checked, so a marker line out of order falls through
        // to the header test and then counts as an ordinary line.
        if (next < 3 && text == SECTION_MARKERS[next]) {
            // The closing section ends on the line before the marker, and the marker line opens
            // the new section.
            sections.back().last = line - 1;
            sections.push_back({SECTION_NAMES[next], line, line, {}});
            mapper = std::make_unique<SectionMapper>(sections.back(), *systems[next]);
        } else if (readHeader(text, header)) {
            mapper->header(header, line);
        } else {
            mapper->word(line);
        }
    }
    // The last section ends on the last line read.
    sections.back().last = line;
    return sections;
}

} // namespace mwr
