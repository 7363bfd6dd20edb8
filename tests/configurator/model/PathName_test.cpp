/*
 * Checks how a dotted text splits into equipment, card and port names, which texts are refused,
 * how names print and compare, and the splitText helper behind them.
 */
#include "support/ThrownText.h"
#include "model/PathName.h"
#include "model/TextSplit.h"
#include "model/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mwr;

TEST(PathName, ReadsTheDottedForm) {
    struct Case {
        std::string text;
        std::string equipment, card, port;
    };
    // Only the first three pieces are used, and an empty piece, whether at the end or in the
    // middle, leaves that name empty.
    const std::vector<Case> cases = {
        {"EQP1.CARD_1.PORT_A", "EQP1", "CARD_1", "PORT_A"},
        {"EQP1.CARD_1", "EQP1", "CARD_1", ""},
        {"EQP1.CARD_1.", "EQP1", "CARD_1", ""},
        {"EQP1.CARD_1.PORT_A.EXTRA", "EQP1", "CARD_1", "PORT_A"},
        {"EQP1..PORT_A", "EQP1", "", "PORT_A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PathName name(c.text);
        EXPECT_EQ(name, PathName(c.equipment, c.card, c.port));
    }
}

TEST(PathName, RefusesFewerThanTwoPieces) {
    // "EQP1." gives one piece because splitText drops the trailing empty one, so it is refused
    // just like "EQP1".
    for (const std::string text : {"EQP1", "", "EQP1."}) {
        EXPECT_EQ(mwr_test::thrownText([&] { PathName name(text); }),
                  "\"" + text + "\" is not a correct path name.");
    }
}

TEST(PathName, DisplayFormAndEquality) {
    EXPECT_EQ(PathName("E", "C", "P").asString(), "E/C/P");
    EXPECT_EQ(PathName("E", "C", "").asString(), "E/C/");
    EXPECT_EQ(PathName().asString(), "//");
    EXPECT_TRUE(PathName().isEmpty());
    // Comparison is exact: case counts, and an empty port differs from a named one.
    EXPECT_FALSE(PathName("E", "C", "P") == PathName("E", "C", "p"));
    EXPECT_FALSE(PathName("E", "C", "") == PathName("E", "C", "P"));
}

TEST(TextSplit, KeepsInnerEmptyPiecesButNoTrailingOne) {
    EXPECT_EQ(splitText("a.b.", '.'), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(splitText("a..b", '.'), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(splitText("", '.').empty());
}
