// Two benches configured in one process, each in its own run, give what each gives alone:
// the verbose level and the route identifier pool belong to the run, not to the process.
#include "model/RunContext.h"
#include "model/System.h"
#include "xml/SystemReader.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>
#include <string>

namespace {

const std::string EXAMPLE = KORVAN_SOURCE_DIR "/examples/bench/korvanConfiguration.xml";
const std::string TWO_CARDS = KORVAN_SOURCE_DIR "/tests/configurator/driver/data/two_cards.xml";

struct Bench {
    std::string path;
    mwr::PathName entry;
};

const Bench FIRST{EXAMPLE, mwr::PathName("HOST1", "PCI_1", "")};
const Bench SECOND{TWO_CARDS, mwr::PathName("HOST1", "PCI_1", "")};

std::unique_ptr<mwr::System> read(const Bench& bench, mwr::RunContext& run) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.LoadFile(bench.path.c_str());
    auto system = std::make_unique<mwr::System>(run);
    mwr::fill_system(*system, document, bench.entry, mwr::TypeSystem::RAM, true);
    return system;
}

// The configuration text and the next identifier the run would hand out.
std::string configureAlone(const Bench& bench) {
    mwr::RunContext run;
    auto system = read(bench, run);
    return system->getKtb() + std::to_string(run.routeIds.takeId());
}

} // namespace

TEST(TwoBenches, OneProcessGivesWhatSeparateRunsGive) {
    const std::string firstAlone = configureAlone(FIRST);
    const std::string secondAlone = configureAlone(SECOND);

    // Interleaved: both read before either is rendered, the second one verbose.
    mwr::RunContext firstRun;
    mwr::RunContext secondRun;
    secondRun.log.d_ll = 1;
    testing::internal::CaptureStdout();
    auto first = read(FIRST, firstRun);
    const std::string quiet = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    auto second = read(SECOND, secondRun);
    const std::string verbose = testing::internal::GetCapturedStdout();

    EXPECT_EQ(first->getKtb() + std::to_string(firstRun.routeIds.takeId()), firstAlone);
    EXPECT_EQ(second->getKtb() + std::to_string(secondRun.routeIds.takeId()), secondAlone);
    EXPECT_EQ(quiet, "");
    EXPECT_NE(verbose, "");
}
