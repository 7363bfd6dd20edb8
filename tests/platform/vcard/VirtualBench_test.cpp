// The bench's host cards run the timers their loaded PCI port words give, on a clock the
// tests hold: two hosts cabled card to card (tests/platform/benches/timed-hosts.xml), loaded
// through HOST1's card, the entry card.
#include "vcard/VirtualBench.h"

#include "CardFrames.h"
#include "TimerEvents_helpers.h"

#include "korvan/korvutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace korvan::vcard {
namespace {

using test::Bytes;
using test::TimerWatch;

const std::string kTimedBench = KORVAN_SOURCE_DIR "/tests/platform/benches/timed-hosts.xml";
enum Host : size_t { kHost1, kHost2 };
constexpr uint32_t kEntryCard = 0x500;
constexpr uint32_t kFarCard = 0x501;
constexpr uint64_t kPciPort = 0;
constexpr uint32_t kToKor1 = 0x2; // leaves by the port of physical number 1

// Timer T's word for a period in milliseconds (for timer 0: 1 to enable it).
uint64_t timerWord(uint64_t number, uint64_t value) {
    return ((0x0020 + 2 * number) << 48) | (value << 32) | (0x15 + number);
}

// A block of a card's PCI port: the head and identity words, then `rest`.
Bytes pciPortBlock(uint64_t equipment, const std::vector<uint64_t> &rest) {
    std::vector<uint64_t> block{(uint64_t{0x0007} << 48) | (kPciPort << 24),
                                (uint64_t{0x0006} << 48) | (equipment << 16) | kPciPort};
    block.insert(block.end(), rest.begin(), rest.end());
    return test::words(block);
}

// The entry card's PCI port: frames for the far card leave by KOR_1, cabled to HOST2's card.
Bytes entryBlock(const std::vector<uint64_t> &timers) {
    std::vector<uint64_t> rest{0x4030'0030'0000'0000 | kFarCard, 0x6030'0000'0000'0000 | kToKor1};
    rest.insert(rest.end(), timers.begin(), timers.end());
    return pciPortBlock(1, rest);
}

// What the configurator gives the applications of the bench document.
const std::vector<uint64_t> kHost1Timers = {timerWord(0, 1), timerWord(1, 0x10)};
const std::vector<uint64_t> kHost2Timers = {timerWord(1, 0x4), timerWord(2, 0x8)};

class TimedBench : public testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/korvan-timers-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(dir));
        dir_ = dir;
        std::string error;
        auto topology = readTopology(kTimedBench, error);
        ASSERT_TRUE(topology) << error;
        bench_ =
            std::make_unique<VirtualBench>(std::move(*topology), test::keyOf(1), dir_ + "/bench.state.json");
        watches_.emplace_back(bench_->host(kHost1).board());
        watches_.emplace_back(bench_->host(kHost2).board());
    }
    void TearDown() override {
        bench_.reset();
        std::filesystem::remove_all(dir_);
    }

    // A load-protocol frame written on the entry card's socket at `nowUs`.
    void load(uint32_t cardId, const Bytes &block, uint64_t nowUs, int kind = KVU_KIND_CONFIG_BLOCK) {
        uint8_t frame[KVU_FRAME_BUFFER_SIZE];
        const int length = kvu_kor_inner_get_net_rich(frame, sizeof frame, kind, block.data(),
                                                      static_cast<int>(block.size()), 1, 1);
        ASSERT_GT(length, 0);
        bench_->write(kHost1, cardId, Frame(frame, frame + length), nowUs);
    }
    void loadBothCards(uint64_t nowUs) {
        load(kEntryCard, entryBlock(kHost1Timers), nowUs);
        load(kFarCard, pciPortBlock(2, kHost2Timers), nowUs);
    }
    void reset(uint32_t cardId, uint64_t nowUs) { load(cardId, Bytes(32, 0), nowUs, KVU_KIND_RESET); }

    // The timer events host card `host` raised up to `nowUs` ("id#tick@timeUs").
    std::string fired(Host host, uint64_t nowUs) {
        return watches_[host].firedUntil(bench_->host(host).timers(), nowUs);
    }

    std::string dir_;
    std::unique_ptr<VirtualBench> bench_;
    std::vector<TimerWatch> watches_;
};

TEST_F(TimedBench, EachHostCardRunsTheTimersOfItsOwnWords) {
    for (const Host host : {kHost1, kHost2})
        EXPECT_FALSE(bench_->host(host).timers().nextDueUs()) << "no words, no timer";
    loadBothCards(1000);
    EXPECT_EQ("22#1@17000", fired(kHost1, 17000)) << "timer 0 is only enabled: no period";
    EXPECT_EQ("22#1@5000 22#2@9000 22#3@13000 22#4@17000 23#1@9000 23#2@17000", fired(kHost2, 17000));
}

// Loading a card again sets every host's timers again: one whose period stays keeps its
// phase, one given another period starts from that load.
TEST_F(TimedBench, TimersFollowTheWordsAsTheyChange) {
    loadBothCards(1000);
    EXPECT_EQ("22#1@5000", fired(kHost2, 6000));
    load(kFarCard, pciPortBlock(2, {timerWord(2, 0x20)}), 6000);
    EXPECT_EQ("22#2@9000 22#3@13000 22#4@17000 22#5@21000", fired(kHost2, 21000));
    EXPECT_EQ(25000u, bench_->host(kHost2).timers().nextDueUs()) << "timer 1 keeps its phase";
    EXPECT_EQ("22#6@25000 22#7@29000 22#8@33000 22#9@37000 23#1@38000", fired(kHost2, 38000))
        << "timer 2 now every 32 ms from the new words";
    EXPECT_EQ("22#1@17000 22#2@33000", fired(kHost1, 38000)) << "HOST1's timer untouched";
}

TEST_F(TimedBench, TimerOptionsRunOnEveryHostCardWhateverTheWords) {
    bench_->overrideTimers({{1, 2000}, {0, 3000}}, 0);
    EXPECT_EQ("22#1@2000 21#1@3000", fired(kHost2, 3000)) << "before any load";
    loadBothCards(3000);
    EXPECT_EQ("22#1@2000 22#2@4000 22#3@6000 21#1@3000 21#2@6000", fired(kHost1, 6000));
    EXPECT_EQ("22#2@4000 22#3@6000 21#2@6000", fired(kHost2, 6000));
    EXPECT_EQ("22#4@8000 22#5@10000 21#3@9000 23#1@11000", fired(kHost2, 11000))
        << "HOST2's timer 2 from its words";
}

TEST_F(TimedBench, AResetRemovesTheLoadedTimersOfTheCardItReaches) {
    bench_->overrideTimers({{3, 5000}}, 0);
    loadBothCards(0);
    reset(kFarCard, 1000);
    EXPECT_EQ("24#1@5000 24#2@10000 24#3@15000", fired(kHost2, 16000)) << "the override stays";
    EXPECT_EQ("24#1@5000 24#2@10000 24#3@15000 22#1@16000", fired(kHost1, 16000));
    reset(kEntryCard, 16000);
    EXPECT_EQ("24#4@20000 24#5@25000 24#6@30000", fired(kHost1, 33000));
}

} // namespace
} // namespace korvan::vcard
