/*
 * Checks the KTB reader on inline texts, on two_cards.ktb and on the built-in configuration. Each
 * test checks what a text parses to (result, error code, block count) and the fields the reader
 * fills in for each block. Every test inits an xld_data, parses one section, checks list.blocks
 * and frees the list. By these cases, section 0 is the text before "// FLASH RAM INIT" and section
 * 1 the text from there to "// FLASH NVM". Section 2 is the text after "// FLASH NVM", where the
 * reader adds flash-format blocks. Stderr is captured wherever the reader may complain.
 */
#include "xld_builtin.h"
#include "xld_check_ktb.h"
#include "xld_data.h"
#include "xld_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kFixtures = XLD_FIXTURES;

// This holds two blocks of card 0x500: a base-station page and a comset-4 page, seven lines in
// all.
const char kSmallSection[] = "// INIT BASE STATION 0x500 KorvanPCI\n"
                             "0001000000000100\n"
                             "0000000000000002\n"
                             "// INIT COMSET 0x04 0x500 KorvanPCI\n"
                             "0007000004000000\n"
                             "0006000000020100\n"
                             "0000000000000003\n";

// The helper inits the list itself. The caller frees it, also after a failed parse.
int parseText(xld_data *list, const std::string &text, int section, int *err) {
    xld_data_init(list, err);
    return xld_data_parse_buffer(list, text.data(), static_cast<int>(text.size()), err, section);
}

// A CR goes before every LF, so the same text gets CRLF line ends.
std::string withCrLf(const std::string &text) {
    std::string result;
    for (char c : text) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

TEST(KtbReader, LineRules) {
    struct Case {
        const char *what;
        std::string text;
        int section;
        int result;
        int err;
        int blocks;
    };
    const std::string head = "// INIT BASE STATION 0x500 KorvanPCI\n";
    // blocks counts what was stored before the reader stopped, so a failure after the 0x500 header
    // leaves that one block. An empty line adds nothing. A comment with a blank after // opens a
    // block of its own, and //note is refused. A 0x601 header or a comset header as the first line
    // is refused. Sections 1 and 2 of a text with no markers are empty but are not errors.
    const std::vector<Case> cases = {
        {"LF section", kSmallSection, 0, 0, 0, 2},
        {"CRLF section", withCrLf(kSmallSection), 0, 0, 0, 2},
        {"first line of card 0x601", "// INIT BASE STATION 0x601 KorvanBS\n0000000000000002\n", 0, 1,
         XLD_ERR_BAD_FORMAT, 0},
        {"first line not a base station", "// INIT COMSET 0x04 0x500 KorvanPCI\n", 0, 1, XLD_ERR_BAD_FORMAT,
         0},
        {"first line ending in a bare CR", "// INIT BASE STATION 0x500 KorvanPCI\r0000000000000002\r", 0, 1,
         XLD_ERR_BAD_FORMAT, 0},
        {"first line without line end", "// INIT BASE STATION 0x500 KorvanPCI", 0, 1, XLD_ERR_BAD_FORMAT, 0},
        {"comment without blank", head + "//note\n", 0, 1, XLD_ERR_BAD_FORMAT, 1},
        {"comment with blank opens a block", head + "// a note\n", 0, 0, 0, 2},
        {"data line of 15 digits", head + "000100000000010\n", 0, 1, XLD_ERR_BAD_FORMAT, 1},
        {"data pair not hexadecimal", head + "00010000000001ZZ\n", 0, 1, XLD_ERR_BAD_FORMAT, 1},
        {"id overflowing 32 bits", head + "// INIT BASE STATION 0x123456789 KorvanBS\n", 0, 1, XLD_ERR_BAD_ID,
         1},
        {"empty line adds nothing", head + "\n0000000000000002\n", 0, 0, 0, 1},
        {"section 1 without marker", kSmallSection, 1, 0, 0, 0},
        {"section 2 without marker", kSmallSection, 2, 0, 0, 0},
        {"section 0 stops at the marker", head + "// FLASH RAM INIT\n// INIT BASE STATION 0x501 KorvanBS\n",
         0, 0, 0, 1},
        {"section 1 after the marker", head + "// FLASH RAM INIT\n" + kSmallSection + "// FLASH NVM\n" + head,
         1, 0, 0, 2},
        {"empty text", "", 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        xld_data list;
        int err = 0;
        // Capturing keeps the reader's messages out of the test output; the captured text is
        // thrown away.
        testing::internal::CaptureStderr();
        int result = parseText(&list, c.text, c.section, &err);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(err, c.err) << c.what;
        EXPECT_EQ(list.count(), c.blocks) << c.what;
        xld_data_free(&list);
    }
}

TEST(KtbReader, CommentRuleNamesItsLine) {
    xld_data list;
    int err = 0;
    testing::internal::CaptureStderr();
    parseText(&list, std::string(kSmallSection) + "0000000000000000\n//bad\n", 0, &err);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error bad formatting at line : 9\n\tComment lines must start with \"// \" (with "
              "a space after //)\n");
    EXPECT_EQ(err, XLD_ERR_BAD_FORMAT);
}

TEST(KtbReader, HeaderFields) {
    struct Case {
        std::string header;
        uint32_t id;
        uint32_t comset;
        uint8_t isPci;
        int16_t speed;
    };
    // Speeds are given in megabits: 10M gives 10, 100M gives 100, 1G gives 1000 and 10G gives
    // 10000, and no speed gives 0. A comment that is not a header still makes a block, with id,
    // comset and speed all 0.
    const std::vector<Case> cases = {
        {"// INIT BASE STATION 0x501 KorvanBS", 0x501, 0, 0, 0},
        {"// INIT COMSET 0x04 0x500 KorvanPCI 1G", 0x500, 4, 1, 1000},
        {"// INIT COMSET 0x1F 0x503 KorvanLS 10M", 0x503, 0x1F, 0, 10},
        {"// INIT COMSET 0x06 0x505 KorvanLS 100M", 0x505, 6, 0, 100},
        {"// INIT COMSET 0x06 0x505 KorvanLS 10G", 0x505, 6, 0, 10000},
        {"// a note that is only text", 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        xld_data list;
        int err = 0;
        // The text opens with a base-station header, since a first line of another kind is
        // refused, so the header under test becomes block 1.
        std::string text = "// INIT BASE STATION 0x500 KorvanPCI\n" + c.header + "\n";
        ASSERT_EQ(parseText(&list, text, 0, &err), 0) << c.header;
        ASSERT_EQ(list.count(), 2);
        const xld_block &block = list.blocks[1];
        EXPECT_EQ(block.id, c.id) << c.header;
        EXPECT_EQ(block.comset, c.comset) << c.header;
        EXPECT_EQ(block.isPci, c.isPci) << c.header;
        EXPECT_EQ(block.speed, c.speed) << c.header;
        // The stored name keeps its header's line end.
        EXPECT_EQ(std::string(block.name), c.header + "\n");
        xld_data_free(&list);
    }
}

TEST(KtbReader, LongLinesAreReadWholeAndNamesCut) {
    // The 80-character tail makes the header far longer than the 50 characters kept as the name.
    std::string header = "// INIT COMSET 0x04 0x500 KorvanPCI " + std::string(80, 'x');
    std::string data(400, 'A');
    std::string text = std::string("// INIT BASE STATION 0x500 KorvanPCI\n") + header + "\n" + data + "\n";
    xld_data list;
    int err = 0;
    ASSERT_EQ(parseText(&list, text, 0, &err), 0);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(std::string(list.blocks[1].name), header.substr(0, 50));
    // The 400 hex digits read as 200 bytes of 0xAA, because a data line is taken whole however
    // long it is.
    EXPECT_EQ(list.blocks[1].length(), 200);
    EXPECT_EQ(list.blocks[1].data[199], 0xAA);
    xld_data_free(&list);
}

TEST(KtbReader, CrLfSectionMatchesLfSection) {
    xld_data lf;
    xld_data crlf;
    int err = 0;
    ASSERT_EQ(parseText(&lf, kSmallSection, 0, &err), 0);
    ASSERT_EQ(parseText(&crlf, withCrLf(kSmallSection), 0, &err), 0);
    ASSERT_EQ(lf.count(), crlf.count());
    for (size_t i = 0; i < lf.blocks.size(); ++i) {
        EXPECT_STREQ(lf.blocks[i].name, crlf.blocks[i].name);
        EXPECT_EQ(lf.blocks[i].data, crlf.blocks[i].data);
    }
}

TEST(KtbReader, SectionsOfAFile) {
    const std::string path = kFixtures + "/two_cards.ktb";
    struct Case {
        int section;
        std::vector<uint32_t> ids;
        std::vector<uint8_t> flashFormat;
    };
    // Sections 0 and 1 of the fixture hold the same five pages. Section 2 adds a flash-format
    // block, flagged 1, before each card's pages, giving 3 + 4 entries.
    const std::vector<Case> cases = {
        {0, {0x500, 0x500, 0x501, 0x501, 0x501}, {0, 0, 0, 0, 0}},
        {1, {0x500, 0x500, 0x501, 0x501, 0x501}, {0, 0, 0, 0, 0}},
        {2, {0x500, 0x500, 0x500, 0x501, 0x501, 0x501, 0x501}, {1, 0, 0, 1, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        xld_data list;
        int err = 0;
        xld_data_init(&list, &err);
        ASSERT_EQ(xld_data_parse_file(&list, path.c_str(), &err, c.section), 0);
        ASSERT_EQ(list.count(), static_cast<int>(c.ids.size())) << c.section;
        for (size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(list.blocks[i].id, c.ids[i]) << c.section << " " << i;
            EXPECT_EQ(list.blocks[i].isFlashFormat, c.flashFormat[i]) << c.section << " " << i;
        }
        xld_data_free(&list);
    }
}

TEST(KtbReader, FlashFormatBlocks) {
    // The card ids run 0x500, 0x501, 0x501, 0x500, which makes three runs of one card. So three
    // format blocks appear, one before each run, even when a card comes back.
    const std::string text = "// FLASH NVM\n"
                             "// INIT BASE STATION 0x500 KorvanPCI\n0000000000000002\n"
                             "// INIT BASE STATION 0x501 KorvanBS\n0001000000000000\n"
                             "// INIT BASE STATION 0x501 KorvanBS\n0000000000000002\n"
                             "// INIT BASE STATION 0x500 KorvanPCI\n0000000000000002\n";
    xld_data list;
    int err = 0;
    ASSERT_EQ(parseText(&list, text, 2, &err), 0);
    const std::vector<uint32_t> ids = {0x500, 0x500, 0x501, 0x501, 0x501, 0x500, 0x500};
    const std::vector<uint8_t> flash = {1, 0, 1, 0, 0, 1, 0};
    ASSERT_EQ(list.count(), 7);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(list.blocks[i].id, ids[i]) << i;
        EXPECT_EQ(list.blocks[i].isFlashFormat, flash[i]) << i;
    }
    // The format block is 128 bytes, all zero except 0xAA at bytes 112 and 113. It takes isPci
    // from its card (0 for 0x501, 1 for 0x500) and has index 0, and the pages after it count from
    // 1.
    const xld_block &format = list.blocks[2];
    ASSERT_EQ(format.length(), 128);
    EXPECT_EQ(format.data[112], 0xAA);
    EXPECT_EQ(format.data[113], 0xAA);
    EXPECT_EQ(format.data[0], 0);
    EXPECT_EQ(format.data[127], 0);
    EXPECT_EQ(format.isPci, 0);
    EXPECT_EQ(list.blocks[0].isPci, 1);
    EXPECT_EQ(format.index, 0);
    EXPECT_EQ(list.blocks[3].index, 1);
    EXPECT_EQ(list.blocks[4].index, 2);
    EXPECT_EQ(list.blocks[4].count, 2);
    xld_data_free(&list);
}

TEST(KtbReader, Enrichment) {
    const std::string path = kFixtures + "/two_cards.ktb";
    xld_data list;
    int err = 0;
    xld_data_init(&list, &err);
    ASSERT_EQ(xld_data_parse_file(&list, path.c_str(), &err, 0), 0);
    struct Expected {
        uint16_t index, count;
        uint32_t mask;
        uint16_t equipment, card;
        int16_t speed;
    };
    // Each page has an index from 1 within its card and its card's page count. The mask, equipment
    // and card numbers are the same on every page of a card. Only the second page of 0x501 has a
    // speed, 10000.
    const std::vector<Expected> expected = {
        {1, 2, 0x11, 2, 1, 0},     {2, 2, 0x11, 2, 1, 0}, {1, 3, 0x31, 1, 1, 0},
        {2, 3, 0x31, 1, 1, 10000}, {3, 3, 0x31, 1, 1, 0},
    };
    ASSERT_EQ(list.count(), 5);
    for (size_t i = 0; i < expected.size(); ++i) {
        const xld_block &b = list.blocks[i];
        EXPECT_EQ(b.index, expected[i].index) << i;
        EXPECT_EQ(b.count, expected[i].count) << i;
        EXPECT_EQ(b.comsetMask, expected[i].mask) << i;
        EXPECT_EQ(b.equipmentId, expected[i].equipment) << i;
        EXPECT_EQ(b.cardId, expected[i].card) << i;
        EXPECT_EQ(b.speed, expected[i].speed) << i;
    }
    xld_data_free(&list);
}

TEST(KtbReader, FirstSwitchSpeedFromItsWords) {
    struct Case {
        const char *what;
        std::string words;
        const char *headerSpeed;
        int16_t speed;
    };
    // With a 60310000FFFFFFFE word in the block, before or after it, a 001A word gives the speed:
    // 2 gives 1000, 0 gives 10 and 3 gives 10000. With no such word, or with the 001A word last in
    // the block, the speed stays 0. A speed in the header wins over the words.
    const std::vector<Case> cases = {
        {"speed word 1G", "60310000FFFFFFFE\n001A000000000002\n0000000000000003\n", "", 1000},
        {"speed word 10M", "001A000000000000\n60310000FFFFFFFE\n0000000000000003\n", "", 10},
        {"speed word 10G", "60310000FFFFFFFE\n001A000000000003\n0000000000000003\n", "", 10000},
        {"no port word", "001A000000000002\n0000000000000003\n", "", 0},
        {"speed word last", "60310000FFFFFFFE\n001A000000000002\n", "", 0},
        {"header wins", "60310000FFFFFFFE\n001A000000000002\n0000000000000003\n", " 1G", 1000},
        {"header 100M wins", "60310000FFFFFFFE\n001A000000000003\n0000000000000003\n", " 100M", 100},
    };
    for (const Case &c : cases) {
        std::string text = std::string("// INIT BASE STATION 0x500 KorvanPCI\n") +
                           "// INIT COMSET 0x06 0x501 KorvanBS" + c.headerSpeed + "\n" +
                           "0007000006000000\n" + c.words;
        xld_data list;
        int err = 0;
        ASSERT_EQ(parseText(&list, text, 0, &err), 0) << c.what;
        EXPECT_EQ(list.blocks[1].speed, c.speed) << c.what;
        xld_data_free(&list);
    }
}

TEST(KtbReader, MemoryReadList) {
    const std::string path = kFixtures + "/two_cards.ktb";
    xld_data list;
    int err = 0;
    xld_data_init(&list, &err);
    ASSERT_EQ(xld_data_parse_for_mm_read(&list, path.c_str(), &err), 0);
    // The 17 entries include marker lines; entry 5 is one, with id 0.
    ASSERT_EQ(list.count(), 17);
    // Each entry's data is 32 bytes. The first 8 bytes of entry 0 repeat card 0x500's comset word
    // 0007000004000000.
    const std::vector<uint8_t> request = {0, 7, 0, 0, 4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0,
                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(list.blocks[0].data, request);
    EXPECT_EQ(list.blocks[0].id, 0x500u);
    EXPECT_EQ(list.blocks[0].isPci, 1);
    EXPECT_EQ(list.blocks[5].id, 0u); // the marker line
    // searchForBlock returns a pointer into the list's own entries: entry 2 for 0x501, and nullptr
    // for an id that no entry has.
    EXPECT_EQ(searchForBlock(&list, 0x501), &list.blocks[2]);
    EXPECT_EQ(searchForBlock(&list, 0x777), nullptr);
    xld_data_free(&list);
    EXPECT_EQ(list.count(), 0);

    xld_data missing;
    xld_data_init(&missing, &err);
    // A file that does not open gives 1 and XLD_ERR_OPEN_FILE from both file readers. One list
    // serves both calls, since nothing is read into it.
    EXPECT_EQ(xld_data_parse_for_mm_read(&missing, (kFixtures + "/absent.ktb").c_str(), &err), 1);
    EXPECT_EQ(err, XLD_ERR_OPEN_FILE);
    EXPECT_EQ(xld_data_parse_file(&missing, (kFixtures + "/absent.ktb").c_str(), &err, 0), 1);
    EXPECT_EQ(err, XLD_ERR_OPEN_FILE);
}

TEST(KtbReader, BuiltInConfiguration) {
    xld_data list;
    int err = 0;
    xld_data_init(&list, &err);
    ASSERT_EQ(
        xld_data_parse_buffer(&list, xld_builtin_configuration(), xld_builtin_configuration_size(), &err, 0),
        0);
    ASSERT_EQ(list.count(), 8);
    EXPECT_EQ(xld_check_ktb(&list, &err), 0);
    // Lengths are 8 bytes per 16-digit word, so these blocks hold 16, 24 and 33 words.
    EXPECT_EQ(list.blocks[2].length(), 16 * 8);
    EXPECT_EQ(list.blocks[3].length(), 24 * 8);
    EXPECT_EQ(list.blocks[6].length(), 33 * 8);
    // The card-wide fields are set on each page, so block 0 already shows its card's mask 0x71 and
    // count 4.
    EXPECT_EQ(list.blocks[0].comsetMask, 0x71u);
    EXPECT_EQ(list.blocks[0].count, 4);
    EXPECT_EQ(list.blocks[4].equipmentId, 1);
    EXPECT_EQ(list.blocks[0].equipmentId, 2);
    EXPECT_EQ(list.blocks[6].speed, 1000);
    xld_data_free(&list);
}

} // namespace

namespace {

// Texts stitched from KTB fragments and stray bytes, with a fixed seed: the reader and the
// range check return 0 or 1 with a known code on every one of them.
TEST(KtbReader, StitchedTextsNeverBreakTheReader) {
    // The fragments mix whole KTB lines with pieces of lines, bare CRs, a NUL and over-long ids,
    // so the stitched texts break lines and headers at arbitrary points.
    const std::vector<std::string> fragments = {"// INIT BASE STATION 0x500 KorvanPCI\n",
                                                "// INIT COMSET 0x",
                                                "0x501",
                                                "\r\n",
                                                "\n",
                                                "8030010C00000038\n",
                                                "80FFFFFF00FFFFFF\n",
                                                "0007000004000000",
                                                "//",
                                                "// ",
                                                "ZZ",
                                                "// FLASH RAM INIT\n",
                                                "// FLASH NVM\n",
                                                std::string(1, '\0'),
                                                "0006000000020100\n",
                                                "60310000FFFFFFFE\n001A000000000003\n",
                                                "\r",
                                                "0x123456789ABCDEF ",
                                                "KorvanPCI 10G"};
    // This is the linear congruential step of the classic C rand example, so every run builds the
    // same 300 texts and a failing round can be replayed.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFFu;
    };
    for (int round = 0; round < 300; ++round) {
        // Even rounds open with the 0x500 base-station header so the reader gets past its
        // first-line rule; odd rounds exercise that rule.
        std::string text = round % 2 == 0 ? fragments[0] : std::string();
        // Each text gets 0 to 39 fragments.
        for (unsigned n = next() % 40; n > 0; --n) {
            text += fragments[next() % fragments.size()];
        }
        for (int section = 0; section <= 2; ++section) {
            xld_data list;
            int err = 0;
            testing::internal::CaptureStderr();
            xld_data_init(&list, &err);
            int result =
                xld_data_parse_buffer(&list, text.data(), static_cast<int>(text.size()), &err, section);
            // The range check runs only on lists the reader accepted.
            if (result == 0) {
                result = xld_check_ktb(&list, &err);
            }
            testing::internal::GetCapturedStderr();
            // A failure must carry one of the four reader or check codes. Any other code fails,
            // and the report names the round.
            EXPECT_TRUE(result == 0 || (err == XLD_ERR_BAD_FORMAT || err == XLD_ERR_BAD_ID ||
                                        err == XLD_ERR_CHECK_KTB || err == XLD_ERR_MAX_ROUTES))
                << round << " " << err;
            xld_data_free(&list);
        }
    }
}

} // namespace
