/*
 * Renders a ConfTable as text, one hexadecimal word per line, cut into pages of KTB_PAGE_WORDS
 * word lines that each start with a header comment line. The base-station section comes first,
 * followed by the comsets chosen by comsetOrder. Each comset's main words and side tables are
 * joined into one body that ComsetWriter paginates, repeating the head word at the top of every
 * page and closing MAC, IP and dicho groups. Every section is padded with zero words and ends with
 * its end word as the last line of its last page. Rendering sorts the stored vectors in place, so
 * it changes the table it renders.
 */
#include "model/ConfTable.h"

#include "tables/KtbWords.h"

#include <algorithm>

namespace mwr {

namespace {

const char* const BASE_STATION_HEADER = "// INIT BASE STATION ";
const char* const COMSET_HEADER = "// INIT COMSET ";
const uint64_t PADDING_WORD = 0;
const uint64_t BASE_STATION_END_WORD = 2;
const uint64_t COMSET_END_WORD = 3;
const uint16_t HEAD_WORD_KIND = 0x0007;
const uint16_t NO_SPEED = 4;

void appendLine(std::string& out, const std::string& text) {
    out += text;
    out += '\n';
}

void appendWord(std::string& out, uint64_t word) {
    appendHexUint(out, word);
    out += '\n';
}

std::string speedText(uint16_t speed) {
    // Indexed by the comset speed value; NO_SPEED and any value past the array give no text at
    // all.
    static const char* const texts[] = {" 10M", " 100M", " 1G", " 10G"};
    if (speed == NO_SPEED || speed >= sizeof texts / sizeof texts[0])
        return "";
    return texts[speed];
}

// Writes one comset section. `written` counts the word lines of the section (head words and
// closing words included), so `written % KTB_PAGE_WORDS` is the fill of the current page.
class ComsetWriter {
public:
    ComsetWriter(std::string& out, std::string continuationHeader, uint64_t head, bool labels)
        : out_(out), header_(std::move(continuationHeader)), head_(head), labels_(labels) {}

    // Each body word goes through three steps in order: the previous group's closing word if this
    // word starts a different group, a new page if the current one is full, then the word itself
    // and a possible page-end close.
    void writeBody(const ConfTable::Words& body) {
        emit(head_);
        uint64_t prev = 0;
        for (uint64_t word : body) {
            closeGroupBefore(prev, word);
            if (pageFull())
                startPage();
            emit(word);
            closeAtPageEnd(word);
            prev = word;
        }
        if (!body.empty())
            closeLastGroup(body.back());
        finish();
    }

private:
    // The head word written first makes written_ 1, so this is never true before the first body
    // word.
    bool pageFull() const { return written_ % KTB_PAGE_WORDS == 0; }

    void emit(uint64_t word) {
        appendWord(out_, word);
        ++written_;
    }

    // The header text line is not counted, but the repeated head word is, so every page after the
    // first holds at most KTB_PAGE_WORDS - 1 body or closing words.
    void startPage() {
        appendLine(out_, header_);
        emit(head_);
    }

    // A closing word never goes past the end of a page: when the group's last word took the
    // page's last line, the closing word opens the next page.
    void emitClosing(uint64_t word) {
        if (pageFull())
            startPage();
        emit(word);
    }

    void closeGroupBefore(uint64_t prev, uint64_t word) {
        // In a label comset a MAC group is never closed here.
        if (isMacEntry(prev) && !isMacEntry(word) && !labels_)
            emitClosing(macClosingWord(prev));
        else if (isIpEntry(prev) && !isIpEntry(word))
            emitClosing(ipClosingWord(prev));
        else if (isDichoEntry(prev) && !isDichoEntry(word))
            emitClosing(dichoClosingWord(prev));
    }

    unsigned closingWordsNeeded(uint64_t word) const {
        if (isIpEntry(word) || isDichoEntry(word) || (isMacEntry(word) && !labels_))
            return 1;
        return 0;
    }

    void closeAtPageEnd(uint64_t word) {
        const unsigned needed = closingWordsNeeded(word);
        // With one closing word needed, this fires when the word took the second-to-last line; the
        // closing word then fills the last line. A group that runs across a page break is
        // therefore closed on each page and goes on after the new head word. With no closing word
        // needed, it fires only when the page is exactly full.
        if (written_ % KTB_PAGE_WORDS != (KTB_PAGE_WORDS - needed) % KTB_PAGE_WORDS)
            return;
        if (needed == 1)
            emit(closingWordFor(word));
        startPage();
    }

    uint64_t closingWordFor(uint64_t word) const {
        if (isIpEntry(word))
            return ipClosingWord(word);
        if (isDichoEntry(word))
            return dichoClosingWord(word);
        return macClosingWord(word);
    }

    // A trailing MAC (or label) group stays unclosed: the card reads the end of the section
    // as the end of that list.
    void closeLastGroup(uint64_t last) {
        // Only dicho and IP groups are closed at the end of the body.
        if (isDichoEntry(last))
            emitClosing(dichoClosingWord(last));
        else if (isIpEntry(last))
            emitClosing(ipClosingWord(last));
    }

    // If the last page is full, a new page is opened first, so the end word always shares a page
    // with the head word and at least that much padding.
    void finish() {
        if (pageFull())
            startPage();
        const unsigned fill = written_ % KTB_PAGE_WORDS;
        // The zeros fill the page up to its last line, and the end word takes that line.
        for (unsigned i = fill; i < KTB_PAGE_WORDS - 1; ++i)
            appendWord(out_, PADDING_WORD);
        appendWord(out_, COMSET_END_WORD);
    }

    std::string& out_;
    const std::string header_;
    const uint64_t head_;
    const bool labels_;
    unsigned written_ = 0;
};

// Takes the last word of kind HEAD_WORD_KIND and gives 0 when there is none.
uint64_t headWordOf(const ConfTable::Words& words) {
    uint64_t head = 0;
    for (uint64_t word : words)
        if (wordKind(word) == HEAD_WORD_KIND)
            head = word;
    return head;
}

void sortWords(ConfTable::Words& words) { std::sort(words.begin(), words.end()); }

void appendAll(ConfTable::Words& to, const ConfTable::Words& from) {
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

std::string ConfTable::toString(const std::string& title, ConfigTransmitter transmitter) {
    std::string out;
    appendText(out, title, transmitter);
    return out;
}

void ConfTable::appendText(std::string& out, const std::string& title, ConfigTransmitter transmitter) {
    if (transmitter != TRANSMIT_CONFIG)
        renderBaseStation(out, title);
    for (uint8_t comset : comsetOrder(transmitter))
        renderComset(out, comset, title);
}

void ConfTable::renderBaseStation(std::string& out, const std::string& title) {
    // The sort runs before the empty check, so the stored words end up sorted even when nothing is
    // written.
    sortWords(baseStation);
    if (baseStation.empty())
        return;
    const std::string header = BASE_STATION_HEADER + title;
    appendLine(out, header);
    for (size_t i = 0; i < baseStation.size(); ++i) {
        appendWord(out, baseStation[i]);
        // A header is written after every full page, including the last one. A section that
        // exactly fills its pages therefore gets one extra page of KTB_PAGE_WORDS - 1 zeros and
        // the end word.
        if ((i + 1) % KTB_PAGE_WORDS == 0)
            appendLine(out, header);
    }
    const unsigned fill = static_cast<unsigned>(baseStation.size() % KTB_PAGE_WORDS);
    for (unsigned i = fill; i < KTB_PAGE_WORDS - 1; ++i)
        appendWord(out, PADDING_WORD);
    appendWord(out, BASE_STATION_END_WORD);
}

// Comsets come in the iteration order of comsets, and empty ones are skipped. TRANSMIT_BASE drops
// comsets that have configuration routes, and TRANSMIT_CONFIG keeps only those. Comset 5, when
// kept, is moved to the end.
std::vector<uint8_t> ConfTable::comsetOrder(ConfigTransmitter transmitter) {
    const uint8_t LAST_COMSET = 5;
    std::vector<uint8_t> order;
    bool hasLast = false;
    for (const auto& entry : comsets) {
        const uint8_t comset = entry.first;
        if (entry.second.empty())
            continue;
        const bool configured = !configRouteIds[comset].empty();
        if ((transmitter == TRANSMIT_BASE && configured) || (transmitter == TRANSMIT_CONFIG && !configured))
            continue;
        if (comset == LAST_COMSET)
            hasLast = true;
        else
            order.push_back(comset);
    }
    if (hasLast)
        order.push_back(LAST_COMSET);
    return order;
}

void ConfTable::renderComset(std::string& out, uint8_t comset, const std::string& title) {
    const std::string header = COMSET_HEADER + hexUintToStrComment(comset) + " " + title;
    // Only the first header line carries the speed; continuation pages repeat the header without
    // it.
    appendLine(out, header + speedText(comsetSpeed[comset]));

    Words& main = comsets[comset];
    // The head word is taken before sorting. Every word equal to it, duplicates included, is then
    // left out of the body, because the writer emits it itself.
    const uint64_t head = headWordOf(main);
    sortWords(main);
    sortWords(dichoTables[comset]);
    sortWords(ipWhiteLists[comset]);
    sortWords(macWhiteLists[comset]);
    sortWords(pciAfdxOutTables[comset]);

    Words body;
    for (uint64_t word : main)
        if (word != head)
            body.push_back(word);
    // The side tables follow the main words in this fixed order. bagLines and pciAfdxInTables are
    // not sorted, so they keep the order in which they were generated.
    appendAll(body, bagLines[comset]);
    appendAll(body, macWhiteLists[comset]);
    appendAll(body, ipWhiteLists[comset]);
    appendAll(body, dichoTables[comset]);
    appendAll(body, pciAfdxOutTables[comset]);
    appendAll(body, pciAfdxInTables[comset]);

    ComsetWriter(out, header, head, labelComsets[comset]).writeBody(body);
}

} // namespace mwr
