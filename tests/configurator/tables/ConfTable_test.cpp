/*
 * Checks how ConfTable::toString lays out configuration text: sections under "// INIT ..." header
 * lines, words as 16-digit upper-case hex, 116 lines after each header, and an end word on the
 * last line of the last page. Expected output is assembled from small line builders (add, words,
 * concat, withEnd) and compared after splitLines. Base station sections end with 0000000000000002
 * and comset sections with 0000000000000003. A comset that runs past a page repeats its head word
 * under a header without the speed text.
 */
#include "model/ConfTable.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace mwr {
namespace {

using Lines = std::vector<std::string>;

// Title passed to every toString call; it appears after the number in each header line.
const std::string TITLE = "0x500 KorvanPCI";
const std::string ZERO = "0000000000000000";

using mwr_test::splitLines;

// times may be zero, which inserts nothing; full-page cases pass zero fill words through here.
void add(Lines& lines, const std::string& line, size_t times = 1) { lines.insert(lines.end(), times, line); }

// %016llX gives 16 upper-case digits padded with zeros, matching the word lines toString writes;
// 17 chars leave room for the terminator.
std::string hex16(uint64_t value) {
    char text[17];
    snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(value));
    return text;
}

// count consecutive values from first, e.g. sequence(5, 3) gives 5, 6, 7.
std::vector<uint64_t> sequence(uint64_t first, size_t count) {
    std::vector<uint64_t> words;
    for (size_t i = 0; i < count; ++i)
        words.push_back(first + i);
    return words;
}

void addWords(Lines& lines, const std::vector<uint64_t>& words) {
    for (uint64_t word : words)
        lines.push_back(hex16(word));
}

struct BaseStationCase {
    const char* name;
    size_t words;
    Lines expected;
};

// Expected base station text: words ascending from 0x0001000000000000, a second header when they
// spill onto a new page, zerosAfterLastHeader fill words, then the end word; callers choose the
// fill so the last page has 116 lines.
Lines baseStationLines(size_t words, size_t zerosAfterLastHeader, bool secondHeader) {
    Lines lines{"// INIT BASE STATION " + TITLE};
    addWords(lines, sequence(0x0001000000000000ULL, words));
    if (secondHeader)
        add(lines, "// INIT BASE STATION " + TITLE);
    add(lines, ZERO, zerosAfterLastHeader);
    add(lines, "0000000000000002");
    return lines;
}

TEST(ConfTable, BaseStationPages) {
    const std::vector<BaseStationCase> cases = {
        {"empty list writes nothing", 0, {}},
        {"one word", 1, baseStationLines(1, 114, false)},
        {"115 words leave room for the end word only", 115, baseStationLines(115, 0, false)},
        {"116 words open a second page", 116, baseStationLines(116, 115, true)},
    };
    for (const auto& c : cases) {
        ConfTable table;
        table.baseStation = sequence(0x0001000000000000ULL, c.words);
        // The input is reversed, so the ascending expected lines show the words are written in
        // ascending order rather than as stored.
        std::reverse(table.baseStation.begin(), table.baseStation.end());
        EXPECT_EQ(splitLines(table.toString(TITLE, TRANSMIT_ALL)), c.expected) << c.name;
    }
}

// Head word that every comset case puts first; it is written again at the top of each continuation
// page.
const uint64_t HEAD = 0x0007000004000000ULL;

// The first header of comset 4 carries the speed text; comsetTable sets speed 2, which shows as "
// 1G".
Lines comsetHeader(const std::string& speed = " 1G") { return {"// INIT COMSET 0x04 " + TITLE + speed}; }

// Headers of later pages leave out the speed text.
const std::string CONTINUATION = "// INIT COMSET 0x04 " + TITLE;

// words is taken by value so HEAD can be put in front without touching the caller's list.
ConfTable comsetTable(std::vector<uint64_t> words) {
    ConfTable table;
    words.insert(words.begin(), HEAD);
    table.comsets[4] = words;
    table.comsetSpeed[4] = 2;
    return table;
}

struct ComsetCase {
    const char* name;
    ConfTable table;
    Lines expected;
};

// Each case chooses zeros so its last page totals 116 lines, e.g. HEAD alone needs 114 zeros plus
// the end word.
Lines withEnd(Lines lines, size_t zeros) {
    add(lines, ZERO, zeros);
    add(lines, "0000000000000003");
    return lines;
}

Lines concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Lines words(const std::vector<uint64_t>& list) {
    Lines lines;
    addWords(lines, list);
    return lines;
}

TEST(ConfTable, ComsetPages) {
    std::vector<ComsetCase> cases;

    cases.push_back({"head word only", comsetTable({}), withEnd(concat(comsetHeader(), words({HEAD})), 114)});

    {
        ConfTable table = comsetTable({});
        table.comsetSpeed[4] = 4;
        // Speed 4 has no text, so the header ends at the title.
        cases.push_back({"no speed shown", table, withEnd(concat(comsetHeader(""), words({HEAD})), 114)});
    }
    {
        // A dichotomic group that fills the first page is closed on it and again at its end.
        ConfTable table = comsetTable({});
        const auto dicho = sequence(0x2030000000000100ULL, 114);
        table.dichoTables[4] = dicho;
        Lines expected = concat(comsetHeader(), words({HEAD}));
        expected = concat(expected, words(dicho));
        add(expected, "0034003000000000");
        add(expected, CONTINUATION);
        expected = concat(expected, words({HEAD, 0x0034003000000000ULL}));
        cases.push_back({"dichotomic group ending at a page end", table, withEnd(expected, 113)});
    }
    {
        // MAC, IP and dichotomic groups in a row: each is closed where the next one starts;
        // the trailing dichotomic group is closed after its last word.
        ConfTable table = comsetTable({0x0008000000000000ULL});
        // MAC words come out ascending, 0x0E00 before 0x0E01; with one main word the body is nine
        // lines, leaving 106 zeros.
        table.macWhiteLists[4] = {0x0E01000000000002ULL, 0x0E00000000000001ULL};
        table.ipWhiteLists[4] = {0x0F00000000000009ULL};
        table.dichoTables[4] = {0x2032000000000502ULL};
        const Lines expected = concat(
            comsetHeader(), words({HEAD, 0x0008000000000000ULL, 0x0E00000000000001ULL, 0x0E01000000000002ULL,
                                   0x0032000100000000ULL, 0x0F00000000000009ULL, 0x0033000000000000ULL,
                                   0x2032000000000502ULL, 0x0034003200000000ULL}));
        cases.push_back({"groups closed in order", table, withEnd(expected, 106)});
    }
    {
        // A label table is not a white list: no closing word follows it.
        ConfTable table = comsetTable({});
        table.macWhiteLists[4] = {0x0E00000000000011ULL};
        table.ipWhiteLists[4] = {0x0F00000000000009ULL};
        // labelComsets drops the MAC group's closing word but the IP group still gets its own:
        // four lines, so 111 zeros.
        table.labelComsets[4] = true;
        const Lines expected =
            concat(comsetHeader(),
                   words({HEAD, 0x0E00000000000011ULL, 0x0F00000000000009ULL, 0x0033000000000000ULL}));
        cases.push_back({"label table left open", table, withEnd(expected, 111)});
    }
    {
        // A trailing MAC white list is not closed.
        ConfTable table = comsetTable({});
        table.macWhiteLists[4] = {0x0E00000000000001ULL};
        // Only HEAD and the MAC word come before the 113 zeros; no closing word follows.
        cases.push_back({"trailing MAC list", table,
                         withEnd(concat(comsetHeader(), words({HEAD, 0x0E00000000000001ULL})), 113)});
    }
    {
        // A plain word that fills a page opens the next one at once.
        const auto plain = sequence(0x4030000000000000ULL, 115);
        ConfTable table = comsetTable(plain);
        Lines expected = concat(comsetHeader(), words({HEAD}));
        expected = concat(expected, words(plain));
        // HEAD plus 115 plain words make exactly 116 lines, so the continuation header comes
        // before the fill even though only the end word is left to write.
        add(expected, CONTINUATION);
        expected = concat(expected, words({HEAD}));
        cases.push_back({"page filled by a plain word", table, withEnd(expected, 114)});
    }
    {
        // The last line of a page taken by a group's word after another group's closing word:
        // the closing word of that group opens the next page instead of overflowing this one.
        const auto plain = sequence(0x4030000000000000ULL, 112);
        ConfTable table = comsetTable(plain);
        table.ipWhiteLists[4] = {0x0F00000000000009ULL};
        table.dichoTables[4] = {0x2030000000000001ULL};
        Lines expected = concat(comsetHeader(), words({HEAD}));
        expected = concat(expected, words(plain));
        expected =
            concat(expected, words({0x0F00000000000009ULL, 0x0033000000000000ULL, 0x2030000000000001ULL}));
        // HEAD, 112 plain words, the IP word, its closing word and the dichotomic word take all
        // 116 lines, so the dichotomic closing word becomes the first line after HEAD on the next
        // page.
        add(expected, CONTINUATION);
        expected = concat(expected, words({HEAD, 0x0034003000000000ULL}));
        cases.push_back({"closing word never overflows a page", table, withEnd(expected, 113)});
    }
    {
        // Storage order of the body: sorted main words, BAG lines as given, then the lists.
        ConfTable table = comsetTable({0x0009000000000000ULL, 0x0008000000000000ULL});
        table.bagLines[4] = {0x0021000000000000ULL, 0x0020000000000000ULL};
        table.pciAfdxOutTables[4] = {0x7200000000000000ULL, 0x7000000000000000ULL};
        table.pciAfdxInTables[4] = {0x8200000000000000ULL, 0x8000000000000000ULL};
        // Main words sort ascending and so do the PCI AFDX out words, while BAG lines and PCI AFDX
        // in words keep their given order; nine body lines leave 106 zeros.
        const Lines expected = concat(
            comsetHeader(), words({HEAD, 0x0008000000000000ULL, 0x0009000000000000ULL, 0x0021000000000000ULL,
                                   0x0020000000000000ULL, 0x7000000000000000ULL, 0x7200000000000000ULL,
                                   0x8200000000000000ULL, 0x8000000000000000ULL}));
        cases.push_back({"body order", table, withEnd(expected, 106)});
    }

    for (auto& c : cases)
        EXPECT_EQ(splitLines(c.table.toString(TITLE, TRANSMIT_ALL)), c.expected) << c.name;
}

// Keeps the lines starting with "//", the section headers, in the order they appear.
std::vector<std::string> headers(const std::string& text) {
    std::vector<std::string> found;
    for (const auto& line : splitLines(text))
        if (line.rfind("//", 0) == 0)
            found.push_back(line);
    return found;
}

TEST(ConfTable, ComsetOrderAndTransmitterFilter) {
    ConfTable table;
    table.baseStation = {0x0001000000000000ULL};
    for (uint8_t comset : std::initializer_list<uint8_t>{7, 5, 1, 4})
        table.comsets[comset] = {0x0007000000000000ULL + (uint64_t(comset) << 24)};
    // Comset 9 has no words, so it writes no section under any transmitter below.
    table.comsets[9] = {};
    // Comset 1, holding a configuration route id, is the only comset TRANSMIT_CONFIG keeps and the
    // one TRANSMIT_BASE drops; in the full text it comes first, then 4, 7 and 5.
    table.configRouteIds[1] = {0x501};
    for (uint8_t comset : std::initializer_list<uint8_t>{7, 5, 1, 4})
        table.comsetSpeed[comset] = 4;

    struct Case {
        ConfigTransmitter transmitter;
        std::vector<std::string> expected;
    };
    const std::string bs = "// INIT BASE STATION " + TITLE;
    auto comset = [](const char* number) { return "// INIT COMSET " + std::string(number) + " " + TITLE; };
    // TRANSMIT_CONFIG also leaves out the base station section.
    const std::vector<Case> cases = {
        {TRANSMIT_ALL, {bs, comset("0x01"), comset("0x04"), comset("0x07"), comset("0x05")}},
        {TRANSMIT_BASE, {bs, comset("0x04"), comset("0x07"), comset("0x05")}},
        {TRANSMIT_CONFIG, {comset("0x01")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(headers(table.toString(TITLE, c.transmitter)), c.expected) << c.transmitter;
}

// Rendering must not change the table: with unsorted base station, main and dichotomic words, a
// second call gives the same text.
TEST(ConfTable, RenderingTwiceGivesTheSameText) {
    ConfTable table = comsetTable({0x0009000000000000ULL, 0x0008000000000000ULL});
    table.baseStation = {0x0005000000000000ULL, 0x0001000000000000ULL};
    table.dichoTables[4] = {0x2031000000000002ULL, 0x2030000000000001ULL};
    const std::string first = table.toString(TITLE, TRANSMIT_ALL);
    EXPECT_EQ(table.toString(TITLE, TRANSMIT_ALL), first);
}

TEST(ConfTable, SpeedTexts) {
    // Speeds 0 to 3 show as 10M, 100M, 1G and 10G; 4 and 7 show no speed.
    const std::vector<std::pair<uint16_t, std::string>> cases = {{0, " 10M"}, {1, " 100M"}, {2, " 1G"},
                                                                 {3, " 10G"}, {4, ""},      {7, ""}};
    for (const auto& c : cases) {
        ConfTable table = comsetTable({});
        table.comsetSpeed[4] = c.first;
        EXPECT_EQ(splitLines(table.toString(TITLE, TRANSMIT_ALL)).front(),
                  "// INIT COMSET 0x04 " + TITLE + c.second);
    }
    // A table whose speed was never set shows 10M, the same text as speed 0.
    ConfTable unset;
    unset.comsets[4] = {HEAD};
    EXPECT_EQ(splitLines(unset.toString(TITLE, TRANSMIT_ALL)).front(),
              "// INIT COMSET 0x04 " + TITLE + " 10M");
}

} // namespace
} // namespace mwr
