/*
 * Tests decodeKtb on small hand-written texts. The cases cover storage words and port entries of
 * one card, a comset carried over two pages, index clashes, PCI AFDX route words, padding words,
 * malformed text reported by line, which words a port keeps, and stopping after the section asked
 * for.
 */
#include "cardmodel/CardTables.h"

#include <gtest/gtest.h>

using namespace korvan::cardmodel;

namespace {

// Builds one page: a header, the given words, zero words up to 115 in all, then the end word. For
// example, two words get 113 zero words.
std::string page(const std::string& header, const std::vector<std::string>& words, const char* end) {
    std::string text = header + "\n";
    for (const auto& word : words)
        text += word + "\n";
    for (std::size_t n = words.size(); n < 115; ++n)
        text += "0000000000000000\n";
    return text + end + "\n";
}

} // namespace

TEST(CardTables, DecodesStorageWordsAndPortEntries) {
    const std::string text =
        page("// INIT BASE STATION 0x501 KorvanBS", {"0001000000000101", "8036010200000080"},
             "0000000000000002") +
        page("// INIT COMSET 0x01 0x501 KorvanBS 1G",
             {"0007000001000000", "4036003600001001", "5036100010040000", "6036000000000024",
              "3036000000800040", "2036000000001001", "0034003600000000"},
             "0000000000000003") +
        "// FLASH RAM INIT\n// FLASH NVM\n";
    std::string error;
    const auto tables = decodeKtb(text, error);
    ASSERT_TRUE(tables) << error;
    const CardTable* card = tables->ram().card(0x501);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->type, "KorvanBS");
    ASSERT_TRUE(card->hasStorage(0x36));
    EXPECT_EQ(card->storage.at(0x36).buffers, 1);
    EXPECT_EQ(card->storage.at(0x36).bufferSize, 2);
    const PortTable* port = card->port(1);
    ASSERT_NE(port, nullptr);
    // One entry answers route key 0x1001, while key 0x1002, which no word carries, gives none.
    const auto entries = port->entriesFor(0x1001);
    ASSERT_EQ(entries.size(), 1u);
    const PortEntry& entry = *entries[0];
    EXPECT_EQ(entry.index, 0x36);
    EXPECT_EQ(entry.storageIndex, 0x36);
    EXPECT_EQ(entry.outputMask, 0x24u);
    EXPECT_EQ(entry.maxFrame, 0x80);
    EXPECT_EQ(entry.minFrame, 0x40);
    EXPECT_EQ(entry.dichotomicKey, 0x1001u);
    EXPECT_TRUE(entry.hasType);
    EXPECT_EQ(port->outputMaskFor(0x1001), 0x24u);
    EXPECT_TRUE(port->entriesFor(0x1002).empty());
    // Every card lands in the first section, and the second section stays empty.
    EXPECT_TRUE(tables->sections[1].cards.empty());
}

TEST(CardTables, ContinuationPagesAddToTheSameComset) {
    std::vector<std::string> first{"0007000002000000"};
    // 115 words fill the first page, with no end word. Their three-digit field runs up from 0x30
    // and their last eight digits run up from 0x1001.
    for (int c = 0; c < 115; ++c) {
        char word[17];
        std::snprintf(word, sizeof word, "4%03X0030%08X", 0x30 + c, 0x1001 + c);
        first.push_back(word);
    }
    std::string text = "// INIT COMSET 0x02 0x503 KorvanLS\n";
    for (const auto& word : first)
        text += word + "\n";
    // The same header again continues comset 0x02 of card 0x503. Its one new word, with route
    // 0x2000, joins the first page's 115 entries, making 116 in all.
    text += "// INIT COMSET 0x02 0x503 KorvanLS\n0007000002000000\n40A3003000002000\n";
    for (int n = 0; n < 113; ++n)
        text += "0000000000000000\n";
    text += "0000000000000003\n";
    std::string error;
    const auto tables = decodeKtb(text, error);
    ASSERT_TRUE(tables) << error;
    const PortTable* port = tables->ram().card(0x503)->port(2);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->entries.size(), 116u);
    EXPECT_EQ(port->entriesFor(0x2000).size(), 1u);
}

TEST(CardTables, TwoRoutesMappedAtOneIndexAreAClash) {
    std::string error;
    // The two words share the field 030 but carry routes 0x1001 and 0x1002, so they are reported
    // as one clash at 0x30, with the earlier route first.
    const auto tables =
        decodeKtb("// INIT COMSET 0x01 0x501 KorvanBS\n4030003000001001\n4030003100001002\n", error);
    ASSERT_TRUE(tables) << error;
    const PortTable* port = tables->ram().card(0x501)->port(1);
    ASSERT_EQ(port->clashes.size(), 1u);
    EXPECT_EQ(port->clashes[0].index, 0x30);
    EXPECT_EQ(port->clashes[0].firstRoute, 0x1001);
    EXPECT_EQ(port->clashes[0].secondRoute, 0x1002);
}

TEST(CardTables, PciAfdxTablesAndPaddingWords) {
    std::string error;
    const auto tables =
        decodeKtb("// INIT COMSET 0x00 0x500 KorvanPCI\n7000000000001002\n7001000000000000FFFF\n"
                  "8000000000001001\n8001000000000000\n2001FFFFFFFFFFFF\n",
                  error);
    // The first text fails on its 20-digit third line, and the error quotes that line. The second
    // text uses 16-digit words and decodes.
    EXPECT_FALSE(tables); // a 20-digit line is refused
    EXPECT_EQ(error, "line 3: neither a header nor a 16-digit word: 7001000000000000FFFF");
    const auto good = decodeKtb("// INIT COMSET 0x00 0x500 KorvanPCI\n7000000000001002\n700100000000FFFF\n"
                                "8000000000001001\n800100000000FFFF\n2001FFFFFFFFFFFF\n",
                                error);
    ASSERT_TRUE(good) << error;
    const PortTable* port = good->ram().card(0x500)->port(0);
    // The 7000 and 8000 words each give one route list, and none of them becomes a port entry.
    EXPECT_EQ(port->pciAfdxOutRoutes, std::vector<std::uint16_t>{0x1002});
    EXPECT_EQ(port->pciAfdxInRoutes, std::vector<std::uint16_t>{0x1001});
    EXPECT_TRUE(port->entries.empty());
}

TEST(CardTables, MalformedTextsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each error starts with the 1-based line of the text. The cases are a word before any header,
    // titles lacking 0x or a type, comset number 0x1FF, spaces inside a word, FLASH NVM before
    // FLASH RAM INIT, and FLASH RAM INIT twice.
    const std::vector<Case> cases = {
        {"0001000000000101\n", "line 1: word before any card header"},
        {"// INIT BASE STATION 500 KorvanPCI\n", "line 1: unreadable card title: 500 KorvanPCI"},
        {"// INIT BASE STATION 0x500\n", "line 1: unreadable card title: 0x500"},
        {"// INIT COMSET 0x1FF 0x500 KorvanPCI\n", "line 1: unreadable comset number: 0x1FF 0x500 KorvanPCI"},
        {"// INIT BASE STATION 0x500 KorvanPCI\n0001 0000 0000 01\n",
         "line 2: neither a header nor a 16-digit word: 0001 0000 0000 01"},
        {"// FLASH NVM\n", "line 1: configuration marker out of order: // FLASH NVM"},
        {"// FLASH RAM INIT\n// FLASH RAM INIT\n",
         "line 2: configuration marker out of order: // FLASH RAM INIT"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(decodeKtb(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(CardTables, RenderingWordsCarryNoTableContent) {
    std::string error;
    const auto tables = decodeKtb(
        "// INIT COMSET 0x03 0x505 KorvanPCI\n0007000003000000\n0E00000000000001\n0032000000000000\n"
        "0F0000000A010101\n0033000000000000\n2030000000001001\n0034003000000000\n0000000000000000\n0000000000"
        "000003\n",
        error);
    ASSERT_TRUE(tables) << error;
    const PortTable* port = tables->ram().card(0x505)->port(3);
    // Only these three words after the header are kept. The 0007 header word, the 0032, 0033 and
    // 0034 words, the zero word and the last word are left out.
    EXPECT_EQ(port->words, (std::vector<std::uint64_t>{0x0E00000000000001ULL, 0x0F0000000A010101ULL,
                                                       0x2030000000001001ULL}));
}

TEST(CardTables, DecodingStopsAfterTheLastSectionAsked) {
    const std::string text =
        "// INIT COMSET 0x01 0x501 KorvanBS\n4030003000001001\n// FLASH RAM INIT\nnot read\n";
    std::string error;
    // When asked for Section::Ram, decoding stops at the FLASH RAM INIT marker, so the fourth line
    // of the text is never read.
    const auto ram = decodeKtb(text, error, Section::Ram);
    ASSERT_TRUE(ram) << error;
    EXPECT_EQ(ram->ram().card(0x501)->port(1)->entriesFor(0x1001).size(), 1u);
    // Without a section, the decoder reads on and fails on that fourth line.
    EXPECT_FALSE(decodeKtb(text, error));
    EXPECT_EQ(error, "line 4: neither a header nor a 16-digit word: not read");
}
