/*
 * Checks the text-to-number and number-to-text helpers. Most are run through checkCases over a
 * table in which each text gives either the expected value or the exact message thrown; the rest
 * are checked against fixed values. The message constants hold the few failure texts that several
 * rows share.
 */
#include "support/ThrownText.h"
#include "model/Conversions.h"
#include "model/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace mwr;

namespace {

// One conversion of one text: either the value it gives or the exact message it throws.
struct ConversionCase {
    // May be null, to check how each helper treats a missing text; the trace then shows "null".
    const char* text;
    uint64_t expected;
    std::string error; // empty when the conversion succeeds
};

// A row with an error never compares a value, and a row without one must return without throwing,
// so each row checks exactly one of the two.
void checkCases(const std::string& helper, const std::function<uint64_t(const char*)>& convert,
                const std::vector<ConversionCase>& cases) {
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(helper + "(" + (c.text ? c.text : "null") + ")");
        if (c.error.empty()) {
            EXPECT_EQ(convert(c.text), c.expected);
            continue;
        }
        // The result is dropped and only the thrown text counts; if nothing is thrown, thrownText
        // gives an empty text and the row fails.
        EXPECT_EQ(mwr_test::thrownText([&] { convert(c.text); }), c.error);
    }
}

const std::string HEX_FAIL = "Error - non-number (or hex value) conversion fail";
const std::string NUMBER_FAIL = "Error - non-number conversion fail";
const std::string NULL_TEXT = "Error - Null string conversion";
const std::string BAD_TIMER = "Error - Unauthorized value for PCI timer";
const std::string BAD_ON_OFF = "unexpected On/Off  value";

} // namespace

TEST(Conversions, HexTextsAreAlwaysBase16) {
    // "10" reading as 16 shows there is no decimal fallback. A sign, a leading space or a bare
    // "0x" all fail rather than being skipped.
    checkCases("hexStrToUInt", [](const char* t) { return hexStrToUInt(t); },
               {{"1A", 26, ""},
                {"0x1A", 26, ""},
                {"0X1A", 26, ""},
                {"10", 16, ""},
                {"", 0, ""},
                {"0xFFFFFFFF", 0xFFFFFFFF, ""},
                {"0x123456789", 0x23456789, ""}, // keeps the low 32 bits
                {"1G", 0, HEX_FAIL},
                {"0x", 0, HEX_FAIL},
                {" 1", 0, HEX_FAIL},
                {"-1", 0, HEX_FAIL},
                {"0x10000000000000000", 0, HEX_FAIL},
                {nullptr, 0, NULL_TEXT}});
}

TEST(Conversions, WideHexKeepsAll48Bits) {
    EXPECT_EQ(hexStrToUInt64("0xFFFFFFFFFFFF"), 0xFFFFFFFFFFFFull);
    // 0xFFFFFFFF comes back from hexStrToInt as -1.
    EXPECT_EQ(hexStrToInt("0xFFFFFFFF"), -1);
}

TEST(Conversions, TimerPeriodsAreThePowersOfTwoUpTo128) {
    // The prefix picks the base: "0x" reads hex and a leading 0 reads octal, so "010" is 8 and
    // "09" fails as a number before the period is checked. A value that reads but is neither 0 nor
    // a power of two up to 128, such as 3 or 0x100, gets the timer error.
    checkCases("strToTimer", [](const char* t) { return strToTimer(t); },
               {{"0", 0, ""},
                {"1", 1, ""},
                {"128", 128, ""},
                {"0x10", 16, ""},
                {"010", 8, ""},
                {"0x80", 128, ""},
                {"3", 0, BAD_TIMER},
                {"256", 0, BAD_TIMER},
                {"0x100", 0, BAD_TIMER},
                {"8ms", 0, NUMBER_FAIL},
                {"09", 0, NUMBER_FAIL},
                {"0x", 0, NUMBER_FAIL},
                {nullptr, 0, NULL_TEXT}});
}

// The message keeps its words; the cause gives the value and the ones accepted.
TEST(Conversions, AnUnauthorizedTimerPeriodListsTheAcceptedOnes) {
    try {
        strToTimer("0x3");
        FAIL() << "0x3 accepted";
    } catch (const mwr_exception& error) {
        EXPECT_EQ(error.toString(), BAD_TIMER);
        EXPECT_EQ(error.cause,
                  "the value \"0x3\" is not one of the accepted periods 0, 1, 2, 4, 8, 16, 32, 64, 128");
    }
}

TEST(Conversions, OnOffAndYesNoAreStrict) {
    // Only the exact capitalised words pass; lower case, the other pair's words and null all throw
    // the same message.
    checkCases("onOffStrToBool", [](const char* t) { return onOffStrToBool(t) ? 1u : 0u; },
               {{"On", 1, ""},
                {"Off", 0, ""},
                {"on", 0, BAD_ON_OFF},
                {"Yes", 0, BAD_ON_OFF},
                {nullptr, 0, BAD_ON_OFF}});
    checkCases("yesNoStrToBool", [](const char* t) { return yesNoStrToBool(t) ? 1u : 0u; },
               {{"Yes", 1, ""},
                {"No", 0, ""},
                {"yes", 0, BAD_ON_OFF},
                {"On", 0, BAD_ON_OFF},
                {nullptr, 0, BAD_ON_OFF}});
}

TEST(Conversions, AddressesNeedTheirPiecesAndBytes) {
    auto mac = [](const char* t) { return MACAddrToHex64(t); };
    // A MAC address needs six colon-separated hex pieces of at most one byte each, packed with the
    // first piece highest, as 0x010203040506.
    checkCases("MACAddrToHex64", mac,
               {{"01:02:03:04:05:06", 0x010203040506ull, ""},
                {"aa:BB:cc:dd:ee:ff", 0xAABBCCDDEEFFull, ""},
                {"01:02:03:04:05", 0, "invalid ip address format 01:02:03:04:05"},
                {"01:02:03:04:05:06:07", 0, "invalid ip address format 01:02:03:04:05:06:07"},
                {"01:02:03:04:05:0G", 0, NUMBER_FAIL},
                {"01:02::04:05:06", 0, NUMBER_FAIL},
                // A piece wider than a byte would spill into its neighbour.
                {"01:02:03:04:05:100", 0, "invalid ip address format 01:02:03:04:05:100"}});
    // IPv4 pieces are decimal only, so "0x1" fails as a number, and each piece must be at most
    // 255.
    auto ip = [](const char* t) { return static_cast<uint64_t>(IPV4toHex32(t)); };
    checkCases("IPV4toHex32", ip,
               {{"192.168.1.2", 0xC0A80102, ""},
                {"0.0.0.0", 0, ""},
                {"192.168.1", 0, "invalid ip address format 192.168.1"},
                {"192.168.1.x", 0, NUMBER_FAIL},
                {"192.168.1.0x1", 0, NUMBER_FAIL},
                {"192.168.1.256", 0, "invalid ip address format 192.168.1.256"}});
}

TEST(Conversions, OutputForms) {
    struct Case {
        uint64_t value;
        std::string word;
    };
    // hexUintToStr always pads to sixteen upper-case digits, while hexUintToStrComment adds "0x"
    // and pads only to two.
    for (const Case& c : std::vector<Case>{
             {26, "000000000000001A"}, {0, "0000000000000000"}, {0xFEDCBA9876543210ull, "FEDCBA9876543210"}})
        EXPECT_EQ(hexUintToStr(c.value), c.word);
    for (const Case& c : std::vector<Case>{{5, "0x05"}, {0x1A3, "0x1A3"}, {0xFFFF, "0xFFFF"}})
        EXPECT_EQ(hexUintToStrComment(static_cast<uint16_t>(c.value)), c.word);
}

TEST(Conversions, PortNamesPackSixCharactersFromTheOffset) {
    // Six characters from the offset go into 48 bits, the first in the highest byte, and a shorter
    // rest is padded with zero bytes. An offset at or past the end gives 0, and 0xE9 stays 0xE9 in
    // its byte.
    EXPECT_EQ(portNameToKtb("ABCDEFGHIJKLMN", 6), 0x4748494A4B4Cull); // "GHIJKL"
    EXPECT_EQ(portNameToKtb("AB", 0), 0x414200000000ull);
    EXPECT_EQ(portNameToKtb("AB", 2), 0u);
    EXPECT_EQ(portNameToKtb("AB", 255), 0u);
    EXPECT_EQ(portNameToKtb("\xE9", 0), 0xE90000000000ull);
}

TEST(Conversions, SmallNumericHelpers) {
    EXPECT_EQ(timerToMicroSec(8), 8000u);
    // 0xC0A801FF under mask 0xFFFFFF00 has every host bit set; 0xC0A80102 does not.
    EXPECT_TRUE(isBroadcastIp(0xC0A801FF, 0xFFFFFF00));
    EXPECT_FALSE(isBroadcastIp(0xC0A80102, 0xFFFFFF00));
    // The tolerance lies between the two gaps tried: a difference of 1e-6 counts as equal, 1e-3
    // does not.
    EXPECT_TRUE(floatEqual(1.0, 1.000001));
    EXPECT_TRUE(floatEqual(-2.0, 2.0)); // magnitudes are compared
    EXPECT_FALSE(floatEqual(1.0, -5.0));
    EXPECT_FALSE(floatEqual(1.0, 1.001));
}
