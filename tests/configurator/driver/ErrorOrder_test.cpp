// Two failures planted in one bench, in two stages of a run: the error reported is the earlier
// stage's, the one a run doing everything one after the other would meet first (reading and
// pipeline of the three configurations in order, reports, configuration file, sources),
// however much of the work ran ahead side by side. A verbose run, built one after the other,
// reports the same.
#include "CliRun.h"

#include "driver/Configurations.h"
#include "driver/KtbAssembly.h"
#include "model/Exceptions.h"
#include "support/ThrownText.h"
#include "xml/SystemReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <tinyxml2.h>
#include <vector>

using namespace cli;

namespace {

const std::string BENCH = KORVAN_SOURCE_DIR "/tests/configurator/driver/data/error_order.xml";
const std::string CONSTRAINTS = KORVAN_SOURCE_DIR "/tests/configurator/driver/data/constraints.xml";

const std::string DICHOTOMIC_COLLISION =
    "Error: Current route can't be add because its dicotomic id is the same than another route on the "
    "same port";
const std::string POLICING_FAILURE = "Error: More than one route can't calculate policing!";

// One failure: a text of the bench replaced by another on the same line, and the options that
// ask for the stage it breaks.
struct Plant {
    std::string from;
    std::string to;
    std::vector<std::string> arguments;
};

// Two routes of the CAN device under one identifier collide in the host card's tables.
const Plant CARD_TABLES = {"arinc825_id=\"0x124\"", "arinc825_id=\"0x123\"", {}};
// An AFDX message shorter than an AFDX frame's least payload stops the sources of APP1.
const Plant CODE_GENERATION = {"payloadSize=\"0x2D\"", "payloadSize=\"0x2C\"", {}};
// The switch port sends two routes: the policing check cannot profile it.
const Plant POLICING = {"", "", {"-c", "policing.pol", "-cc", CONSTRAINTS}};

struct PlantedPair {
    std::string name;
    Plant earlier;
    Plant later;
    std::string earlierMessage;
};

std::string plantedBench(const std::vector<const Plant*>& plants) {
    std::string bench = readFile(BENCH);
    for (const Plant* plant : plants) {
        if (plant->from.empty())
            continue;
        const size_t at = bench.find(plant->from);
        if (at == std::string::npos)
            ADD_FAILURE() << "not in the bench: " << plant->from;
        else
            bench.replace(at, plant->from.size(), plant->to);
    }
    return bench;
}

ProgramRun runPlanted(const std::vector<const Plant*>& plants, bool verbose) {
    TempFolder folder;
    writeText(folder.file("bench.xml"), plantedBench(plants));
    std::vector<std::string> arguments = {"-i", "bench.xml", "-e", "HOST1.PCI_1"};
    for (const Plant* plant : plants)
        arguments.insert(arguments.end(), plant->arguments.begin(), plant->arguments.end());
    if (verbose)
        arguments.push_back("-V");
    return runMeshwright(arguments, folder.path());
}

} // namespace

TEST(ErrorOrder, TheEarlierStagesErrorIsTheOneReported) {
    const std::vector<PlantedPair> pairs = {
        {"card tables before code generation", CARD_TABLES, CODE_GENERATION, DICHOTOMIC_COLLISION},
        {"policing before card tables", POLICING, CARD_TABLES, POLICING_FAILURE},
    };
    for (const PlantedPair& pair : pairs) {
        for (const bool verbose : {false, true}) {
            SCOPED_TRACE(pair.name + (verbose ? " -V" : ""));
            const ProgramRun earlier = runPlanted({&pair.earlier}, verbose);
            const ProgramRun later = runPlanted({&pair.later}, verbose);
            // Each failure stops a run on its own, with an error of its own.
            EXPECT_EQ(earlier.status, 254);
            EXPECT_EQ(earlier.err.rfind(pair.earlierMessage + "\n", 0), 0u) << earlier.err;
            EXPECT_EQ(later.status, 254);
            EXPECT_NE(later.err, earlier.err);
            // Together, the earlier stage's error is reported, the line that follows it included.
            const ProgramRun both = runPlanted({&pair.earlier, &pair.later}, verbose);
            EXPECT_EQ(both.status, earlier.status);
            EXPECT_EQ(both.err, earlier.err);
        }
    }
}

namespace {

struct ReaderFailure {
    mwr::TypeSystem type;
    // How long that configuration's reading takes before it fails: a later configuration that
    // fails sooner must still not be the one reported.
    std::chrono::milliseconds after;
};

struct ConfigurationPair {
    std::string name;
    std::vector<ReaderFailure> failures;
    // Whether the bench's card tables fail too (in every configuration).
    bool tablesFail;
    std::string expected;
};

const char* typeName(mwr::TypeSystem type) {
    switch (type) {
    case mwr::TypeSystem::RAM:
        return "RAM";
    case mwr::TypeSystem::FLASH_RAM_INIT:
        return "flash RAM init";
    default:
        return "flash NVM";
    }
}

// Reads each configuration as a run does, then fails the ones the case names.
mwr::Configurations::Reader failingReader(const std::vector<ReaderFailure>& failures) {
    return [failures](mwr::System& system, const tinyxml2::XMLDocument& document, const mwr::PathName& entry,
                      mwr::TypeSystem type, bool responses) {
        mwr::fill_system(system, document, entry, type, responses);
        for (const ReaderFailure& failure : failures)
            if (failure.type == type) {
                std::this_thread::sleep_for(failure.after);
                throw mwr::mwr_text_exception(std::string(typeName(type)) + " fails");
            }
    };
}

} // namespace

// The three configurations are read side by side (without -z's sharing: one System each); the
// tables of each are made ahead, but their error waits for the configuration file.
TEST(ErrorOrder, TheEarlierConfigurationsErrorIsTheOneReported) {
    using mwr::TypeSystem;
    const std::chrono::milliseconds slow(200);
    const std::chrono::milliseconds atOnce(0);
    const std::vector<ConfigurationPair> pairs = {
        {"the second configuration before the third",
         {{TypeSystem::FLASH_RAM_INIT, slow}, {TypeSystem::FLASH_NVM, atOnce}},
         false,
         "flash RAM init fails"},
        {"the first configuration before the second",
         {{TypeSystem::RAM, slow}, {TypeSystem::FLASH_RAM_INIT, atOnce}},
         false,
         "RAM fails"},
        {"the third configuration before the first one's tables",
         {{TypeSystem::FLASH_NVM, slow}},
         true,
         "flash NVM fails"},
        {"the card tables, once the three are read", {}, true, DICHOTOMIC_COLLISION},
    };
    for (const ConfigurationPair& pair : pairs) {
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        std::vector<const Plant*> plants;
        if (pair.tablesFail)
            plants.push_back(&CARD_TABLES);
        ASSERT_EQ(document.Parse(plantedBench(plants).c_str()), tinyxml2::XML_SUCCESS);
        for (const int verbose : {0, 1}) {
            SCOPED_TRACE(pair.name + (verbose == 1 ? " -V" : ""));
            mwr::RunContext run;
            run.log.d_ll = verbose;
            mwr::Configurations systems(run, failingReader(pair.failures));
            testing::internal::CaptureStdout();
            const std::string thrown = mwr_test::thrownText([&] {
                systems.fill(document, mwr::PathName("HOST1", "PCI_1", ""), false, true);
                mwr::prepareKtb(systems[0], systems[1], systems[2]);
            });
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(thrown, pair.expected);
        }
    }
}
