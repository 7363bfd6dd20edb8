// Validation of bench documents against the embedded schema, cross-checked with xmllint as an
// independent validator: what one accepts the other accepts, what one refuses the other refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "BenchDocuments.h"
#include "model/Exceptions.h"
#include "xml/XmlValidator.h"
#include "xml/XsdSchema.h"

using namespace mwr_test;

namespace {

// Prefix that mwr_read_exception::toString puts before the title and detail, as the read-error
// test expects.
const char* const READ_HEADER = "There was an issue during the reading/parsing of the file :\n";

// Outcome of one xerces-c run: accepted, or refused with the title and detail copied from the read
// exception.
struct Validation {
    bool accepted = false;
    std::string title;
    std::string detail;
};

// Only mwr_read_exception is caught, so any other exception escapes and fails the test; after a
// throw, accepted keeps its false default.
Validation validateWithXerces(const std::string& path) {
    Validation result;
    try {
        mwr::validateXML(path);
        result.accepted = true;
    } catch (const mwr::mwr_read_exception& error) {
        result.title = error.title;
        result.detail = error.detail;
    }
    return result;
}

// A zero exit status from the shell means xmllint can be run; all its output is discarded.
bool xmllintAvailable() { return std::system("xmllint --version >/dev/null 2>&1") == 0; }

// The embedded schema is written next to the document so both validators check against the same
// XSD text; --nonet keeps xmllint off the network, and single quotes keep temporary paths with
// spaces whole; acceptance is a zero exit status.
bool validateWithXmllint(const TempFolder& dir, const std::string& path) {
    const std::string schema = dir.file("schema.xsd");
    writeText(schema, mwr::getXsdString());
    const std::string command =
        "xmllint --noout --nonet --schema '" + schema + "' '" + path + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Builds count copies of item, replacing every '#' in each copy with its index, and inserts them
// just before the first marker; count 2 gives EXTRA0 and EXTRA1, and a count of zero or less
// inserts nothing.
std::string repeatBefore(const std::string& text, const std::string& marker, const std::string& item,
                         int count) {
    std::string items;
    for (int i = 0; i < count; ++i) {
        items += std::regex_replace(item, std::regex("#"), std::to_string(i));
    }
    return replaceOnce(text, marker, items + marker);
}

// The base bench holds 3 equipments, 9 routes and 2 TSN admin controls.
std::string withEquipments(int total) {
    // Only total minus the 3 base equipments are added, each with its own name from the index; 256
    // adds EXTRA0 to EXTRA252.
    return repeatBefore(baseBench(), "</EQUIPMENTS_LIST>",
                        "<EQUIPMENT eqpName=\"EXTRA#\" eqpType=\"host\" eqpPhyNum=\"0x10\"><CARDS_LIST>"
                        "<CARD cardName=\"C\" cardType=\"KorvanPCI\" cardPhyNum=\"0x0\"><PORTS_LIST>"
                        "<PORT portName=\"P\" portType=\"PCI\" portPhyNum=\"0x0\"/></PORTS_LIST></CARD>"
                        "</CARDS_LIST></EQUIPMENT>\n",
                        total - 3);
}

std::string withRoutes(int total) {
    // The route text has no '#', so total minus the 9 base routes identical copies are added; 4094
    // adds 4085.
    return repeatBefore(baseBench(), "</TRAFFIC_ROUTES_LIST>",
                        "<TRAFFIC_ROUTE type=\"DISCRET\" storageMethod=\"sample2sample\" frameSize=\"0x40\" "
                        "nbBuffers=\"0x1\" transmitterPortName=\"HOST1.PCI_1.DIS_5\"><RECEIVERS_PORTS_LIST>"
                        "<RECEIVER_PORT receiverPortName=\"HOST1.PCI_1.PCI_0\"/></RECEIVERS_PORTS_LIST>"
                        "</TRAFFIC_ROUTE>\n",
                        total - 9);
}

// 64 adds 62 copies of the same admin control to the 2 already in the base bench.
std::string withAdminControls(int total) {
    return repeatBefore(
        baseBench(), "</TSN_ADMIN_CONTROL_LIST>",
        "<TSN_ADMIN_CONTROL slot=\"0x2\" slotDuration=\"0x10\" perTraficGate=\"OOOOOOOO\"/>\n", total - 2);
}

// One document and whether both validators must accept it.
struct SchemaCase {
    const char* name;
    std::string document;
    bool valid;
};

// Each case changes one spot of the base bench, so a refusal can be traced to that single change.
std::string edit(const std::string& find, const std::string& replace) {
    return replaceOnce(baseBench(), find, replace);
}

// The limits 256 equipments, 4094 routes and 64 admin controls are tested at the bound and one
// past it, so each is pinned on both sides; "no links list" wraps the list in an XML comment, and
// "not well formed" drops the closing '>'.
std::vector<SchemaCase> schemaCases() {
    return {
        {"base bench", baseBench(), true},
        {"example bench", readText(sourcePath("examples/bench/korvanConfiguration.xml")), true},
        {"MAC address with dashes", edit("mac_src=\"02:00:00:00:00:02\"", "mac_src=\"02-00-00-00-00-02\""),
         true},
        {"no links list", replaceOnce(edit("<PORTS_LINKS_LIST>", "<!--"), "</PORTS_LINKS_LIST>", "-->"),
         true},
        {"256 equipments", withEquipments(256), true},
        {"4094 routes", withRoutes(4094), true},
        {"64 admin controls", withAdminControls(64), true},
        {"other root element",
         replaceOnce(edit("<KORVAN_CONFIGURATION>", "<KORVAN_CONFIG>"), "</KORVAN_CONFIGURATION>",
                     "</KORVAN_CONFIG>"),
         false},
        {"hexadecimal without 0x", edit("eqpPhyNum=\"0x1\"", "eqpPhyNum=\"1A\""), false},
        {"unknown equipment type", edit("eqpType=\"rack\"", "eqpType=\"cabinet\""), false},
        {"missing card number", edit("cardType=\"KorvanBS\" cardPhyNum=\"0x0\"", "cardType=\"KorvanBS\""),
         false},
        {"port name with a dash", edit("portName=\"ETH_3\"", "portName=\"ETH-3\""), false},
        {"port name of 51 characters",
         edit("portName=\"ETH_3\"", "portName=\"" + std::string(51, 'E') + "\""), false},
        {"unknown storage method", edit("storageMethod=\"sample2sample\"", "storageMethod=\"sample2fifo\""),
         false},
        {"timer period 3", edit("timer1Period=\"8\"", "timer1Period=\"3\""), false},
        {"MAC address of five bytes", edit("mac_src=\"02:00:00:00:00:02\"", "mac_src=\"02:00:00:00:00\""),
         false},
        {"IP address above 255", edit("ip_src=\"10.0.0.2\"", "ip_src=\"10.0.0.256\""), false},
        {"gate letter X", edit("perTraficGate=\"OOOOCCCC\"", "perTraficGate=\"OOOOCCCX\""), false},
        {"gate of seven letters", edit("perTraficGate=\"OOOOCCCC\"", "perTraficGate=\"OOCCOCO\""), false},
        {"bag 0x3", edit("bag=\"0x8\"", "bag=\"0x3\""), false},
        {"interface 0x3", edit("interFaceId=\"0x1\"", "interFaceId=\"0x3\""), false},
        {"unknown attribute", edit("eqpName=\"HOST1\"", "eqpName=\"HOST1\" colour=\"blue\""), false},
        {"children out of order",
         edit("<RECEIVERS_PORTS_LIST>\n          <RECEIVER_PORT receiverPortName=\"HOST1.PCI_1.PCI_0\"/>\n"
              "        </RECEIVERS_PORTS_LIST>\n        <CONSUMERS_APPLICATIONS_LIST>",
              "<CONSUMERS_APPLICATIONS_LIST>"),
         false},
        {"two route parameter elements",
         edit("<ARINC825_PARAMETERS arinc825_id=\"0x123\"/>",
              "<ARINC825_PARAMETERS "
              "arinc825_id=\"0x123\"/><ARINC429_LABELS_LIST><ARINC429_LABEL/></ARINC429_LABELS_LIST>"),
         false},
        {"route without receivers",
         edit("<RECEIVERS_PORTS_LIST>\n          <RECEIVER_PORT receiverPortName=\"RACK1.LS_1.ETH_3\"/>\n"
              "        </RECEIVERS_PORTS_LIST>\n        <ETH_PARAMETERS",
              "<ETH_PARAMETERS"),
         false},
        {"257 equipments", withEquipments(257), false},
        {"4095 routes", withRoutes(4095), false},
        {"65 admin controls", withAdminControls(65), false},
        {"not well formed", edit("</KORVAN_CONFIGURATION>", "</KORVAN_CONFIGURATION"), false},
    };
}

} // namespace

TEST(XmlValidator, XercesAndXmllintAgreeWithTheSchema) {
    // Probed once, so every case runs xerces-c even when xmllint is absent.
    const bool withXmllint = xmllintAvailable();
    for (const SchemaCase& test : schemaCases()) {
        SCOPED_TRACE(test.name);
        // A fresh folder per case keeps bench.xml and schema.xsd from carrying over between cases.
        TempFolder dir;
        const std::string path = dir.file("bench.xml");
        writeText(path, test.document);
        const Validation xerces = validateWithXerces(path);
        // The detail is streamed so an unexpected refusal shows its reason.
        EXPECT_EQ(xerces.accepted, test.valid) << xerces.detail;
        // Any refusal, including a document that is not well formed, must carry the "XSD
        // validation" title and a non-empty detail.
        if (!xerces.accepted) {
            EXPECT_EQ(xerces.title, "XSD validation");
            EXPECT_FALSE(xerces.detail.empty());
        }
        if (withXmllint) {
            EXPECT_EQ(validateWithXmllint(dir, path), test.valid);
        }
    }
    // The skip is reported only after the loop, so the xerces-c checks above still count.
    if (!withXmllint) {
        GTEST_SKIP() << "xmllint not installed: only xerces-c was checked";
    }
}

TEST(XmlValidator, EveryFaultIsListedWithItsLineAndColumn) {
    TempFolder dir;
    const std::string path = dir.file("bench.xml");
    writeText(path, "<KORVAN_CONFIGURATION>\n<PHYSICAL_ARCHITECTURE>\n<EQUIPMENTS_LIST>\n"
                    "<EQUIPMENT eqpName=\"E\" eqpType=\"host\" eqpPhyNum=\"1A\"><CARDS_LIST>\n"
                    "<CARD cardName=\"C\" cardType=\"KorvanPCI\" cardPhyNum=\"2\"><PORTS_LIST>"
                    "<PORT portName=\"P\" portType=\"PCI\" portPhyNum=\"0x0\"/></PORTS_LIST></CARD>\n"
                    "</CARDS_LIST></EQUIPMENT></EQUIPMENTS_LIST></PHYSICAL_ARCHITECTURE>\n"
                    "<LOGICAL_ARCHITECTURE><TRAFFIC_ROUTES_LIST><TRAFFIC_ROUTE type=\"KORVAN\" "
                    "storageMethod=\"sample2sample\" frameSize=\"0x40\" nbBuffers=\"0x1\" "
                    "transmitterPortName=\"E.C.P\"><RECEIVERS_PORTS_LIST><RECEIVER_PORT "
                    "receiverPortName=\"E.C.P\"/></RECEIVERS_PORTS_LIST></TRAFFIC_ROUTE>"
                    "</TRAFFIC_ROUTES_LIST></LOGICAL_ARCHITECTURE>\n</KORVAN_CONFIGURATION>\n");
    const Validation result = validateWithXerces(path);
    // Both faults must be listed, in document order, each with line and column, so validation goes
    // on after the first fault.
    EXPECT_EQ(result.detail,
              "value '1A' does not match regular expression facet '0x[0-9A-Fa-f]{1,16}' line 4 col 54\n"
              "value '2' does not match regular expression facet '0x[0-9A-Fa-f]{1,16}' line 5 col 56\n");
}

TEST(XmlValidator, FailureIsAReadErrorWithTheValidationTitle) {
    TempFolder dir;
    const std::string path = dir.file("bench.xml");
    writeText(path, "<FOO/>\n");
    try {
        mwr::validateXML(path);
        FAIL() << "document accepted";
    } catch (const mwr::mwr_read_exception& error) {
        // toString joins READ_HEADER, the title, " - " and the detail, which ends in a line feed.
        EXPECT_EQ(error.toString(),
                  std::string(READ_HEADER) +
                      "XSD validation - no declaration found for element 'FOO' line 1 col 7\n");
    }
}

// The bench document comes from outside: nothing it names is opened or fetched.
TEST(XmlValidator, ExternalResourcesAreRefused) {
    struct Case {
        const char* name;
        std::string document;
        std::string expectedDetail;
    };
    TempFolder dir;
    // The file exists, so the refusal of the entity cannot come from a missing file.
    writeText(dir.file("secret.txt"), "secret");
    const std::string secretUrl = "file://" + dir.file("secret.txt");
    // Each expected detail holds two lines: the refusal naming the resource, then the parser's own
    // error with its location.
    const std::vector<Case> cases = {
        {"external DTD",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE KORVAN_CONFIGURATION SYSTEM "
         "\"http://bench.invalid/bench.dtd\">\n"
         "<KORVAN_CONFIGURATION/>\n",
         "External resource refused (the bench document must be self-contained): "
         "http://bench.invalid/bench.dtd\n"
         "unable to open DTD document 'http://bench.invalid/bench.dtd' line 2 col 72\n"},
        {"external entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE KORVAN_CONFIGURATION [<!ENTITY leak SYSTEM \"" + secretUrl +
             "\">]>\n<KORVAN_CONFIGURATION>&leak;</KORVAN_CONFIGURATION>\n",
         "External resource refused (the bench document must be self-contained): " + secretUrl +
             "\n"
             "unable to open external entity '" +
             secretUrl + "' line 3 col 29\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string path = dir.file("bench.xml");
        writeText(path, test.document);
        // The folder and bench.xml are shared by both cases, each case overwriting the document.
        const Validation result = validateWithXerces(path);
        EXPECT_FALSE(result.accepted);
        EXPECT_EQ(result.detail, test.expectedDetail);
    }
}

TEST(XmlValidator, EntityExpansionIsBounded) {
    std::string entities = "<!ENTITY e0 \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\">";
    // Levels 1 to 7 each reference the level below ten times, so e7 stands for 30 × 10^7 = 300
    // million characters of text.
    for (int level = 1; level < 8; ++level) {
        std::string references;
        for (int i = 0; i < 10; ++i) {
            references += "&e" + std::to_string(level - 1) + ";";
        }
        entities += "<!ENTITY e" + std::to_string(level) + " \"" + references + "\">";
    }
    TempFolder dir;
    const std::string path = dir.file("bench.xml");
    writeText(path, "<?xml version=\"1.0\"?>\n<!DOCTYPE KORVAN_CONFIGURATION [" + entities +
                        "]>\n<KORVAN_CONFIGURATION>&e7;</KORVAN_CONFIGURATION>\n");
    // The root takes no text, so the expanded content must be refused.
    const Validation result = validateWithXerces(path);
    EXPECT_FALSE(result.accepted);
    // The listing is cut short rather than repeating one fault for every expanded character.
    EXPECT_LT(result.detail.size(), 20000u);
    EXPECT_NE(
        result.detail.find("Validation stopped: too many faults, the rest of the document is not checked\n"),
        std::string::npos);
}

TEST(XmlValidator, MissingOrUnreadableDocumentsFail) {
    TempFolder dir;
    struct Case {
        const char* name;
        std::string path;
    };
    writeText(dir.file("empty.xml"), "");
    // Four paths, none a readable document: a missing file, a zero-byte file, the folder itself
    // and a URL.
    for (const Case& test : std::vector<Case>{{"missing file", dir.file("missing.xml")},
                                              {"empty file", dir.file("empty.xml")},
                                              {"a folder", dir.file("")},
                                              {"a URL is not fetched", "http://bench.invalid/bench.xml"}}) {
        SCOPED_TRACE(test.name);
        const Validation result = validateWithXerces(test.path);
        EXPECT_FALSE(result.accepted);
        // Reading failures are reported under the same title as schema faults.
        EXPECT_EQ(result.title, "XSD validation");
        EXPECT_FALSE(result.detail.empty());
    }
}
