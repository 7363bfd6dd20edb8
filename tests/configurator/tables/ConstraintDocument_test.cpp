/*
 * Checks readConstraintDocument, which reads a constraint document with KORVAN_TX, KORVAN_RX and
 * SYSTEM parts into the cards of a System. readError parses the text and returns the
 * configurator's message, empty on success, so valid and invalid documents compare as strings.
 * Documents come from constraintDocument or are written inline to drop single elements or
 * attributes.
 */
#include "support/ThrownText.h"
#include "Constraints.h"
#include "support/CardBench.h"

#include "tables/ConstraintDocument.h"
#include "model/Exceptions.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

namespace mwr {
namespace {

using mwr_test::CardBench;
using test::constraintDocument;

std::string readError(CardBench& bench, const std::string& text) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // The parse result is not checked: malformed or empty text still reaches
    // readConstraintDocument, which reports it as a syntax error.
    document.Parse(text.c_str());
    return mwr_test::thrownText([&] { readConstraintDocument(bench.system, document); });
}

TEST(ConstraintDocumentTest, EveryCardGetsTheConstantsAndTheReceptionRamType) {
    CardBench bench;
    Card& host = bench.addCard("HOST", "PCI_1", "KorvanPCI");
    Card& sw = bench.addCard("SW", "BS_1", "KorvanBS");
    // Hexadecimal with or without the prefix: A is 10, 10 is 16.
    EXPECT_EQ(readError(bench, constraintDocument("DDR3", "RLDRAM3",
                                                  "EncapsSize=\"2\" Interframe=\"0x10\" "
                                                  "InternalClock=\"A\"")),
              "");
    for (const Card* card : {&host, &sw}) {
        EXPECT_EQ(card->ramType, 1u);
        EXPECT_EQ(card->txBsTimePerObject, 10u);
        EXPECT_EQ(card->txTimePerObject, 20u);
        EXPECT_EQ(card->rxBsTimePerObject, 10u);
        EXPECT_EQ(card->rxTimePerObject, 20u);
        EXPECT_EQ(card->rxTimePer4LinesBlock, 8u);
        EXPECT_EQ(card->encapsSize, 2u);
        EXPECT_EQ(card->interframe, 16u);
        EXPECT_EQ(card->internalClock, 10u);
    }
    // A second read overwrites the earlier values: with DDR3 for reception and RLDRAM3 for
    // transmit, ramType is 0, so it follows the reception part.
    EXPECT_EQ(readError(bench, constraintDocument("RLDRAM3", "DDR3")), "");
    EXPECT_EQ(sw.ramType, 0u);
}

TEST(ConstraintDocumentTest, BadDocumentsStopWithTheirMessage) {
    const std::string tx = "<KORVAN_TX><RAM Type=\"DDR3\" BsTimePerObject=\"1\" TimePerObject=\"1\" "
                           "TimePer4LinesBlock=\"1\"/></KORVAN_TX>";
    const std::string rx = "<KORVAN_RX><RAM Type=\"DDR3\" BsTimePerObject=\"1\" TimePerObject=\"1\" "
                           "TimePer4LinesBlock=\"1\"/></KORVAN_RX>";
    const std::string info = "<SYSTEM EncapsSize=\"1\" Interframe=\"1\" InternalClock=\"1\"/>";
    const std::string syntax = "File XML syntax incorrect";
    struct Case {
        std::string document;
        std::string error;
    };
    // Missing or empty parts give the syntax message; a second part that is not KORVAN_RX, or a
    // first that is not KORVAN_TX, names the expected tag; Type is matched case-sensitively and a
    // missing one gives an empty name; a missing number is a null conversion and "zz" or "-1" a
    // failed one.
    const std::vector<Case> cases{
        {"<ROOT><KORVAN_TX>", syntax},
        {"", syntax},
        {"<ROOT/>", syntax},
        {"<ROOT><KORVAN_TX/>" + rx + info + "</ROOT>", syntax},
        {"<ROOT>" + tx + "</ROOT>", syntax},
        {"<ROOT>" + tx + "<KORVAN_RX/>" + info + "</ROOT>", syntax},
        {"<ROOT>" + tx + rx + "</ROOT>", syntax},
        {"<ROOT>" + rx + rx + info + "</ROOT>", "bad tag : expected KORVAN_TXbut got KORVAN_RX"},
        {"<ROOT>" + tx + tx + info + "</ROOT>", "bad tag : expected KORVAN_RXbut got KORVAN_TX"},
        {constraintDocument("rldram3", "DDR3"), "Error - Bad Ram type : rldram3"},
        {constraintDocument("DDR3", "SDRAM"), "Error - Bad Ram type : SDRAM"},
        {"<ROOT><KORVAN_TX><RAM BsTimePerObject=\"1\" TimePerObject=\"1\" "
         "TimePer4LinesBlock=\"1\"/></KORVAN_TX>" +
             rx + info + "</ROOT>",
         "Error - Bad Ram type : "},
        {"<ROOT><KORVAN_TX><RAM Type=\"DDR3\" TimePerObject=\"1\" TimePer4LinesBlock=\"1\"/>"
         "</KORVAN_TX>" +
             rx + info + "</ROOT>",
         "Error - Null string conversion"},
        {"<ROOT><KORVAN_TX><RAM Type=\"DDR3\" BsTimePerObject=\"1\" TimePerObject=\"1\"/>"
         "</KORVAN_TX>" +
             rx + info + "</ROOT>",
         "Error - Null string conversion"},
        {"<ROOT><KORVAN_TX><RAM Type=\"DDR3\" BsTimePerObject=\"1\" TimePerObject=\"zz\" "
         "TimePer4LinesBlock=\"1\"/></KORVAN_TX>" +
             rx + info + "</ROOT>",
         "Error - non-number (or hex value) conversion fail"},
        {constraintDocument("DDR3", "DDR3", "EncapsSize=\"1\" Interframe=\"1\""),
         "Error - Null string conversion"},
        {constraintDocument("DDR3", "DDR3", "EncapsSize=\"1\" Interframe=\"-1\" InternalClock=\"1\""),
         "Error - non-number (or hex value) conversion fail"},
    };
    for (const Case& c : cases) {
        // The values are checked even on a bench without cards.
        CardBench bench;
        EXPECT_EQ(readError(bench, c.document), c.error) << c.document;
    }
}

} // namespace
} // namespace mwr
