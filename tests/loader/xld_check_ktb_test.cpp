/*
 * Runs short KTB texts through the buffer reader and then xld_check_ktb, and compares the check's
 * result and error code with what each text should give. check() parses the text as section 0,
 * runs the check and frees the list. The cases turn on how route ranges of base stations meet and
 * on how many ranges there are.
 */
#include "xld_check_ktb.h"
#include "xld_data.h"
#include "xld_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A route word of a base station: range start in bytes 5-7, size byte 2 x byte 3.
std::string routeWord(unsigned start, unsigned count, unsigned size) {
    char text[20];
    // The 16 digits and the NUL fit in text. For example, routeWord(0x100, 1, 0x10) gives
    // 8030011000000100.
    std::snprintf(text, sizeof text, "80%02X%02X%02X00%06X", 0x30u, count, size, start);
    return std::string(text);
}

int check(const std::string &text, int *err) {
    xld_data list;
    xld_data_init(&list, err);
    int result = xld_data_parse_buffer(&list, text.data(), static_cast<int>(text.size()), err, 0);
    EXPECT_EQ(result, 0);
    *err = 0;
    result = xld_check_ktb(&list, err);
    xld_data_free(&list);
    return result;
}

const char kBase500[] = "// INIT BASE STATION 0x500 KorvanPCI\n";
const char kBase501[] = "// INIT BASE STATION 0x501 KorvanBS\n";
const char kComset501[] = "// INIT COMSET 0x04 0x501 KorvanBS\n0007000004000000\n";

TEST(CheckKtb, RouteRanges) {
    struct Case {
        const char *what;
        std::string text;
        int result;
        int err;
    };
    // By these results a range runs from its start to start + count × size. So 0x100 with 1 × 0x10
    // reaches 0x110 and meets a range starting there, while 1 × 0x0F stops short of it. The two
    // words starting at 0x38 count as one range sized by the larger, 2 × 0x0C, which reaches 0x50.
    // A range at 0x50 therefore overlaps it and one at 0x51 does not. Ranges of one card are
    // gathered across its pages, and different cards are not compared.
    const std::vector<Case> cases = {
        {"overlapping",
         std::string(kBase500) + routeWord(0x100, 1, 0x10) + "\n" + routeWord(0x110, 1, 0x0F) + "\n", 1,
         XLD_ERR_CHECK_KTB},
        {"adjacent",
         std::string(kBase500) + routeWord(0x100, 1, 0x0F) + "\n" + routeWord(0x110, 1, 0x0F) + "\n", 0, 0},
        {"contained",
         std::string(kBase500) + routeWord(0x100, 4, 0x10) + "\n" + routeWord(0x120, 1, 0x01) + "\n", 1,
         XLD_ERR_CHECK_KTB},
        {"shared range widened by its largest",
         std::string(kBase500) + "8030010C00000038\n" + "8031020C00000038\n" + routeWord(0x50, 1, 1) + "\n",
         1, XLD_ERR_CHECK_KTB},
        {"shared range clear of the next",
         std::string(kBase500) + "8030010C00000038\n" + "8031020C00000038\n" + routeWord(0x51, 1, 1) + "\n",
         0, 0},
        {"overlap across pages of one base station",
         std::string(kBase500) + routeWord(0x100, 1, 0x10) + "\n" + kBase500 + routeWord(0x105, 1, 1) + "\n",
         1, XLD_ERR_CHECK_KTB},
        {"cards checked apart",
         std::string(kBase500) + routeWord(0x100, 1, 0x10) + "\n" + kComset501 + kBase501 +
             routeWord(0x100, 1, 0x10) + "\n",
         0, 0},
        {"non-route words ignored", std::string(kBase500) + "7030010C00000100\n" + "7030010C00000100\n", 0,
         0},
    };
    for (const Case &c : cases) {
        int err = 0;
        EXPECT_EQ(check(c.text, &err), c.result) << c.what;
        EXPECT_EQ(err, c.err) << c.what;
    }
}

TEST(CheckKtb, RangeLimit) {
    auto baseWithRoutes = [](int count) {
        std::string text = kBase500;
        for (int i = 0; i < count; ++i) {
            // The starts lie 4 apart and each range is 1 × 2, so gaps remain, no two ranges meet
            // and only their number decides.
            text += routeWord(0x1000 + 4 * static_cast<unsigned>(i), 1, 2) + "\n";
        }
        return text;
    };
    int err = 0;
    EXPECT_EQ(check(baseWithRoutes(XLD_MAX_ROUTE_RANGES), &err), 0);
    EXPECT_EQ(check(baseWithRoutes(XLD_MAX_ROUTE_RANGES + 1), &err), 1);
    EXPECT_EQ(err, XLD_ERR_MAX_ROUTES);
    EXPECT_EQ(check(baseWithRoutes(XLD_MAX_ROUTE_RANGES) + "8030010C00000038\n", &err), 1);
    EXPECT_EQ(err, XLD_ERR_CHECK_KTB);
}

} // namespace
