/*
 * Tests parseOptions, which turns a command line into options or returns empty with one error
 * message. Also tests the key parsers parseKey and readKeyFile. The cases cover each option's
 * value, the defaults of an empty command line, the refusals with their exact messages, and the
 * two key forms that are accepted.
 */
#include "vcard/KeyFile.h"
#include "vcard/Options.h"

#include <gtest/gtest.h>

namespace korvan::vcard {
namespace {

TEST(Options, ReadsEveryOption) {
    std::string error;
    // Timers keep the order given on the command line, and --old-flash is a flag that takes no
    // value.
    const auto options = parseOptions({"--index", "3", "--timer", "0:1000", "--timer", "2:250", "--eth",
                                       "veth1", "--old-flash", "--key-file", "/k"},
                                      error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(3, options->index);
    ASSERT_EQ(2u, options->timers.size());
    EXPECT_EQ(0u, options->timers[0].number);
    EXPECT_EQ(1000u, options->timers[0].periodUs);
    EXPECT_EQ(2u, options->timers[1].number);
    EXPECT_EQ(250u, options->timers[1].periodUs);
    EXPECT_EQ("veth1", options->ethInterface);
    EXPECT_EQ("/k", options->keyFile);
    EXPECT_TRUE(options->oldFlash);
}

TEST(Options, ReadsTheBenchWithItsTimersAndKey) {
    std::string error;
    const auto options = parseOptions({"--bench", "b.xml", "--timer", "1:16000", "--key-file", "/k"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ("b.xml", options->benchFile);
    ASSERT_EQ(1u, options->timers.size());
    EXPECT_EQ("/k", options->keyFile);
}

TEST(Options, ReadsTheProbeAndItsJson) {
    std::string error;
    const auto options = parseOptions({"--probe", "routes.json", "--json"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ("routes.json", options->probeFile);
    EXPECT_TRUE(options->json);
    EXPECT_TRUE(options->benchFile.empty());
}

// With no arguments the card index is 0 and every other checked field is empty or false.
TEST(Options, DefaultsToCardZeroWithNothingElse) {
    std::string error;
    const auto options = parseOptions({}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(0, options->index);
    EXPECT_TRUE(options->timers.empty());
    EXPECT_TRUE(options->ethInterface.empty());
    EXPECT_TRUE(options->keyFile.empty());
    EXPECT_FALSE(options->oldFlash);
}

TEST(Options, RefusesBadCommandLines) {
    struct Case {
        std::vector<std::string> arguments;
        const char *error;
    };
    // The index must be a non-negative number. A timer needs a number and a colon-separated period
    // above 0, and 256 is out of range for the number. An empty value after --bench counts as
    // missing, and --index and --eth are refused together with --bench.
    const std::vector<Case> cases = {
        {{"--index"}, "missing value after --index"},
        {{"--index", "-1"}, "bad card index: -1"},
        {{"--index", "x"}, "bad card index: x"},
        {{"--timer", "1"}, "bad timer (T:PERIOD_US, period above 0): 1"},
        {{"--timer", "1:0"}, "bad timer (T:PERIOD_US, period above 0): 1:0"},
        {{"--timer", "256:10"}, "bad timer (T:PERIOD_US, period above 0): 256:10"},
        {{"--timer", ":10"}, "bad timer (T:PERIOD_US, period above 0): :10"},
        {{"--verbose"}, "unknown option: --verbose"},
        {{"--old-flash", "--eth"}, "missing value after --eth"},
        {{"--bench"}, "missing value after --bench"},
        {{"--bench", ""}, "missing value after --bench"},
        {{"--probe"}, "missing value after --probe"},
        {{"--bench", "b.xml", "--index", "0"}, "--index cannot be used with --bench"},
        {{"--eth", "veth1", "--bench", "b.xml"}, "--eth cannot be used with --bench"},
    };
    for (const Case &c : cases) {
        std::string error;
        EXPECT_FALSE(parseOptions(c.arguments, error));
        EXPECT_EQ(c.error, error);
    }
}

TEST(KeyFile, AcceptsRawOrHexKeys) {
    AesKey counting{};
    for (size_t i = 0; i < counting.size(); ++i)
        counting[i] = static_cast<uint8_t>(i);
    // The raw form is the 32 key bytes themselves; the hex form below spells the same bytes, with
    // upper-case digits included.
    std::string raw(counting.begin(), counting.end());
    const std::string hex = "000102030405060708090a0b0c0d0e0f101112131415161718191A1B1C1D1E1F";
    struct Case {
        std::string contents;
        bool accepted;
    };
    // A trailing \n or \r\n is accepted after the 64 digits. 62 or 66 digits, a non-hex digit or
    // empty contents are refused.
    const std::vector<Case> cases = {
        {raw, true},
        {hex, true},
        {hex + "\n", true},
        {hex + "\r\n", true},
        {hex.substr(2), false},
        {hex + "00", false},
        {"zz" + hex.substr(2), false},
        {"", false},
    };
    for (const Case &c : cases) {
        const auto key = parseKey(c.contents);
        // The size of the contents names the failing case.
        EXPECT_EQ(c.accepted, key.has_value()) << c.contents.size();
        if (key) {
            EXPECT_EQ(counting, *key);
        }
    }
    // A path that cannot be read gives no key.
    EXPECT_FALSE(readKeyFile("/nonexistent/key"));
}

} // namespace
} // namespace korvan::vcard
