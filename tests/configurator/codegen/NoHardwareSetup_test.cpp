// Declaration of an application's routes to the driver's virtual mode.
#include "app_fixture.h"

#include "codegen/Generators.h"
#include "model/Exceptions.h"

#include <gtest/gtest.h>

namespace codegentest {
namespace {

using namespace mwr;

// These are the numeric storage method values as the generator reads them. Values 0 to 3 are
// valid, and 4 is refused below.
enum Storage : uint32_t { QUEUE2SAMPLE = 0, QUEUE2QUEUE = 1, SAMPLE2QUEUE = 2, SAMPLE2SAMPLE = 3 };

// The one declaration line of an application with a single route.
std::string declaration(Kind kind, bool input, uint32_t storage, bool configRoute = false) {
    // Builds an application with one route whose id 0x1001 prints as 4097. The single declaration
    // sits at index 15 of the split text, after the fixed preamble; at() throws if the text is
    // shorter.
    AppFixture fixture;
    Route& route = input ? fixture.input(kind, 0x1001, {}) : fixture.output(kind, 0x1001, {});
    route.storageMethod = storage;
    route.frameSize = 256;
    route.nbBuffers = 8;
    route.isConfigRoute = configRoute;
    return splitLines(noHardwareSetupCText(fixture.app())).at(15);
}

TEST(NoHardwareSetup, QueueOrSampleByTheApplicationsSideOfTheStorageMethod) {
    struct Case {
        uint32_t storage;
        bool input;
        std::string line;
    };
    // An input takes the part after "2" and an output the part before it. Only QUEUE2QUEUE keeps
    // nbBuffers (8). A queue obtained from a mixed method gets depth 1, and a sample takes no
    // depth.
    const std::vector<Case> cases = {
        {QUEUE2QUEUE, true, "    korvanVirtualAddQueue (4097, 256, 8);"},
        {QUEUE2QUEUE, false, "    korvanVirtualAddQueue (4097, 256, 8);"},
        {SAMPLE2QUEUE, true, "    korvanVirtualAddQueue (4097, 256, 1);"},
        {SAMPLE2QUEUE, false, "    korvanVirtualAddSample (4097, 256);"},
        {QUEUE2SAMPLE, true, "    korvanVirtualAddSample (4097, 256);"},
        {QUEUE2SAMPLE, false, "    korvanVirtualAddQueue (4097, 256, 1);"},
        {SAMPLE2SAMPLE, true, "    korvanVirtualAddSample (4097, 256);"},
        {SAMPLE2SAMPLE, false, "    korvanVirtualAddSample (4097, 256);"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(declaration(Kind::KORVAN, c.input, c.storage), c.line)
            << c.storage << (c.input ? " input" : " output");
}

// The route kind does not change the declaration text.
TEST(NoHardwareSetup, EveryRouteKindIsDeclaredAlikeAndConfigurationRoutesAsSamples) {
    for (Kind kind : {Kind::KORVAN, Kind::AFDX, Kind::ETH, Kind::TSN, Kind::ORDER, Kind::STATUS})
        EXPECT_EQ(declaration(kind, true, QUEUE2QUEUE), "    korvanVirtualAddQueue (4097, 256, 8);");
    // A configuration route is always declared as a sample, even with QUEUE2QUEUE. It is even
    // declared with value 7, which is out of range, so the configuration flag is tested before the
    // storage method.
    EXPECT_EQ(declaration(Kind::KORVAN, true, QUEUE2QUEUE, true), "    korvanVirtualAddSample (4097, 256);");
    EXPECT_EQ(declaration(Kind::KORVAN, true, 7, true), "    korvanVirtualAddSample (4097, 256);");
}

TEST(NoHardwareSetup, InputsComeBeforeOutputs) {
    AppFixture fixture;
    // The output is added before the input, yet the input's declaration comes first. Frame sizes
    // are left unset here and print as 0.
    fixture.output(Kind::KORVAN, 0x1002, {}).storageMethod = SAMPLE2SAMPLE;
    fixture.input(Kind::KORVAN, 0x1001, {}).storageMethod = SAMPLE2SAMPLE;
    const auto text = splitLines(noHardwareSetupCText(fixture.app()));
    EXPECT_EQ(text.at(15), "    korvanVirtualAddSample (4097, 0);");
    EXPECT_EQ(text.at(16), "    korvanVirtualAddSample (4098, 0);");
}

TEST(NoHardwareSetup, ApplicationWithoutRoutesHasAnEmptyBody) {
    AppFixture fixture;
    const std::string text = noHardwareSetupCText(fixture.app());
    // With no routes, the opening brace of initNoHardware is followed at once by its closing
    // brace, and the text ends with "}\n\n".
    EXPECT_NE(text.find("void initNoHardware(void){\n}\n\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 3), "}\n\n");
}

TEST(NoHardwareSetup, UnknownStorageMethodIsAReadError) {
    try {
        // The value 4 is just past the last valid storage method, so it must throw
        // mwr_read_exception. FAIL is reached only if nothing is thrown.
        declaration(Kind::KORVAN, true, 4);
        FAIL() << "no error";
    } catch (const mwr_read_exception& error) {
        EXPECT_EQ(error.title, "Don't know what storage method fill with the value given");
        EXPECT_EQ(error.detail, "Error - Bad case found");
    }
}

} // namespace
} // namespace codegentest
