// korvan_vcard --bench as a host's programs and the loader see it: a socket per host card in
// its equipment's folder, loading through any host card, traffic forwarded by the loaded
// words, drops counted in bench.state.json.
#include "CardFrames.h"
#include "VcardProcess_helpers.h"

#include "korvan/korvan.h"
#include "korvan/korvutil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

namespace korvan::test {
namespace {

using vcard::test::Bytes;
using vcard::test::routeBlock;
using vcard::test::routesBlock;

// The star bench all tests here start; its host equipments are HOST1, HOST2 and HOST3.
const std::string kStarBench = KORVAN_SOURCE_DIR "/tests/platform/benches/star.xml";
constexpr uint16_t kRoute = 0x1001;
// No card's words hold this route, so frames sent on it are dropped as "no entry".
constexpr korvanU32 kUnknownRoute = 0x1002;

// Opens the host card of an equipment, as that host's programs do.
class HostHandle {
public:
    // korvanOpen finds the card through KORVAN_VCARD_DIR, so it points at the equipment's folder
    // only for the open and is then set back; the handle keeps that host card afterwards.
    HostHandle(const CardFolder &folder, const std::string &equipment) {
        const std::string previous = folder.path();
        setenv("KORVAN_VCARD_DIR", (previous + "/" + equipment).c_str(), 1);
        korvanU32 err = 0;
        opened_ = korvanOpen("/dev/korvan0", 0, &fd_, &err) == 0;
        setenv("KORVAN_VCARD_DIR", previous.c_str(), 1);
    }
    ~HostHandle() {
        korvanU32 err = 0;
        if (opened_)
            korvanClose(fd_, &err);
    }
    bool opened() const { return opened_; }

    // Wraps the block in a frame of the given kind and writes it to cardId. A failed ASSERT_EQ
    // here ends only this method, not the test.
    void load(korvanU32 cardId, const Bytes &block, int kind = KVU_KIND_CONFIG_BLOCK) {
        uint8_t frame[KVU_FRAME_BUFFER_SIZE];
        const int length = kvu_kor_inner_get_net_rich(frame, sizeof frame, kind, block.data(),
                                                      static_cast<int>(block.size()), 1, 1);
        korvanU32 err = 0;
        ASSERT_EQ(length, korvanWrite(fd_, cardId, 8, frame, static_cast<korvanU32>(length), 0, &err));
    }
    int send(korvanU32 route, const std::string &text) {
        korvanU32 err = 0;
        return korvanWrite(fd_, route, 8, text.data(), static_cast<korvanU32>(text.size()), 0, &err);
    }
    std::string receive(korvanU32 route) {
        char buffer[64];
        korvanU32 err = 0;
        const int got = korvanRead(fd_, route, 8, buffer, sizeof buffer, 0, &err);
        return got < 0 ? "<none>" : std::string(buffer, static_cast<size_t>(got));
    }

private:
    korvanFd fd_ = -1;
    bool opened_ = false;
};

class BenchMode : public testing::Test {
protected:
    // Members are built in declaration order, so folder sets KORVAN_VCARD_DIR before card starts
    // in it.
    void SetUp() override { ASSERT_TRUE(card.ready()); }

    // The state file once it holds `expected` (traffic counts are written shortly after).
    std::string stateHolding(const std::string &expected) {
        // Up to 100 tries 10 ms apart, about a second; the last text read is returned even without
        // the expected part, so callers still check it.
        std::string state;
        for (int attempt = 0; attempt < 100; ++attempt) {
            state = folder.read("bench.state.json");
            if (state.find(expected) != std::string::npos)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return state;
    }

    // Loads every card through HOST1's, each block travelling by the words of the cards
    // loaded before it: the route from HOST1 through the switch to HOST2 and HOST3.
    void loadTheStar(HostHandle &host) {
        // Order matters: each block crosses only cards loaded before it. 0x501's entry for kRoute,
        // 0xC, is 0x4 | 0x8, the two values it uses for 0x503 and 0x505, so kRoute is sent toward
        // both.
        host.load(0x500, routesBlock(1, 0, {{kRoute, 0x2}, {0x501, 0x2}, {0x503, 0x2}, {0x505, 0x2}}));
        host.load(0x501, routesBlock(2, 1, {{kRoute, 0xC}, {0x503, 0x4}, {0x505, 0x8}}));
        host.load(0x503, routeBlock(3, 1, kRoute, 0x1));
        host.load(0x505, routeBlock(4, 1, kRoute, 0x1));
    }

    CardFolder folder;
    VcardProcess card{{"--bench", kStarBench}};
};

TEST_F(BenchMode, ServesEachHostCardInItsEquipmentsOwnFolder) {
    for (const char *equipment : {"HOST1", "HOST2", "HOST3"}) {
        struct stat status {};
        ASSERT_EQ(0, ::stat((folder.path() + "/" + equipment).c_str(), &status)) << equipment;
        // Masking with 07777 drops the file-type bits, leaving only the permissions.
        EXPECT_EQ(0700u, status.st_mode & 07777) << equipment;
        EXPECT_TRUE(folder.exists(std::string(equipment) + "/korvan0.sock")) << equipment;
    }
    EXPECT_FALSE(folder.exists("SWITCH")) << "only hosts get a folder";
    EXPECT_FALSE(folder.exists("korvan0.sock"));
}

TEST_F(BenchMode, DropsEveryFrameBeforeAnyLoad) {
    HostHandle host1(folder, "HOST1");
    ASSERT_TRUE(host1.opened());
    EXPECT_EQ(5, host1.send(kRoute, "early"));
    // With no loop-back, nothing HOST1 sends comes back on HOST1 before anything is loaded.
    EXPECT_EQ("<none>", host1.receive(kRoute)) << "no loop-back in bench mode";
    const std::string state = stateHolding("\"not loaded\": 1");
    EXPECT_NE(std::string::npos,
              state.find("\"unbound\": {\"HOST1.PCI_1\": {\"delivered\": 0, \"own\": 0, \"dropped\": "
                         "{\"PCI_0\": {\"not loaded\": 1}}}"))
        << state;
}

TEST_F(BenchMode, CarriesARouteToBothReceiversAndCountsWhatNoCardKnows) {
    HostHandle host1(folder, "HOST1"), host2(folder, "HOST2"), host3(folder, "HOST3");
    ASSERT_TRUE(host1.opened() && host2.opened() && host3.opened());
    loadTheStar(host1);
    EXPECT_EQ(5, host1.send(kRoute, "hello"));
    EXPECT_EQ(5, host1.send(kUnknownRoute, "stray"));
    const std::string state = stateHolding("\"no entry\"");
    EXPECT_EQ("hello", host2.receive(kRoute));
    EXPECT_EQ("hello", host3.receive(kRoute));
    EXPECT_EQ("<none>", host1.receive(kRoute));
    // The second read finds HOST2's channel empty: the frame arrived once.
    EXPECT_EQ("<none>", host2.receive(kRoute)) << "delivered once";
    EXPECT_NE(std::string::npos,
              state.find("\"name\": \"HOST1.PCI_1\", \"delivered\": 0, \"own\": 0, \"dropped\": "
                         "{\"PCI_0\": {\"no entry\": 1}}"))
        << state;
    EXPECT_NE(std::string::npos,
              state.find("\"name\": \"HOST2.PCI_2\", \"delivered\": 1, \"own\": 0, \"dropped\": {}"))
        << state;
    EXPECT_NE(std::string::npos, state.find("\"unbound\": {}")) << state;
}

// A block goes where the loaded words lead, whatever card its id names: the fresh switch
// takes the block meant for HOST2, and a block no entry leads anywhere reaches no card.
TEST_F(BenchMode, LoadFramesGoWhereTheWordsLeadNotByTheirId) {
    HostHandle host1(folder, "HOST1");
    ASSERT_TRUE(host1.opened());
    // The switch has no entry for kRoute and none for 0x507, so 0x503's block is taken by the
    // switch and 0x507's reaches no card.
    host1.load(0x500, routesBlock(1, 0, {{0x501, 0x2}, {0x503, 0x2}}));
    host1.load(0x503, routeBlock(3, 1, kRoute, 0x1));
    host1.load(0x507, routeBlock(5, 1, kRoute, 0x1));
    const std::string state = stateHolding("\"no entry\"");
    EXPECT_NE(std::string::npos, state.find("\"0x503\": {\"blocks\": 1, \"counter\": 1, \"vector\": 2, "
                                            "\"equipment\": 3"))
        << state;
    EXPECT_NE(std::string::npos, state.find("\"name\": \"SWITCH.BS_1\"")) << state;
    EXPECT_EQ(std::string::npos, state.find("\"0x507\"")) << state;
    EXPECT_NE(std::string::npos,
              state.find("\"name\": \"HOST1.PCI_1\", \"delivered\": 0, \"own\": 0, \"dropped\": "
                         "{\"PCI_0\": {\"no entry\": 1}}"))
        << state;
}

// A reset (korvan_loader -F) reaching a host card empties its channels with its words.
TEST_F(BenchMode, AResetEmptiesTheHostCardsChannels) {
    HostHandle host1(folder, "HOST1"), host2(folder, "HOST2");
    ASSERT_TRUE(host1.opened() && host2.opened());
    loadTheStar(host1);
    EXPECT_EQ(5, host1.send(kRoute, "hello"));
    stateHolding("\"name\": \"HOST2.PCI_2\", \"delivered\": 1");
    // A reset frame of 32 zero bytes sent to 0x503; once its entry shows no blocks, HOST2's
    // channel is empty although hello had been delivered.
    host1.load(0x503, Bytes(32, 0), KVU_KIND_RESET);
    const std::string state = stateHolding("\"0x503\": {\"blocks\": 0");
    EXPECT_NE(std::string::npos, state.find("\"0x503\": {\"blocks\": 0")) << state;
    EXPECT_EQ("<none>", host2.receive(kRoute));
}

TEST_F(BenchMode, WritesPostedJustBeforeTheHandleClosesStillCross) {
    HostHandle host2(folder, "HOST2");
    {
        HostHandle host1(folder, "HOST1");
        ASSERT_TRUE(host1.opened() && host2.opened());
        loadTheStar(host1);
        // Fifty writes of 4 bytes, the handle closing at the brace right after; all 50 must be
        // counted at HOST2.
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(4, host1.send(kRoute, "last"));
    }
    const std::string state = stateHolding("\"name\": \"HOST2.PCI_2\", \"delivered\": 50");
    EXPECT_NE(std::string::npos, state.find("\"name\": \"HOST2.PCI_2\", \"delivered\": 50")) << state;
    EXPECT_EQ("last", host2.receive(kRoute));
}

TEST(BenchModeStart, RefusesWhatIsNotABench) {
    CardFolder folder;
    const std::string missing = folder.path() + "/missing.xml";
    const FinishedRun run = runToEnd({"--bench", missing});
    // Both a missing bench file and --index mixed with --bench end with exit status 2.
    EXPECT_EQ(2, run.status);
    EXPECT_NE(std::string::npos, run.errors.find("cannot read the bench " + missing)) << run.errors;
    const FinishedRun mixed = runToEnd({"--bench", kStarBench, "--index", "1"});
    EXPECT_EQ(2, mixed.status);
    EXPECT_NE(std::string::npos, mixed.errors.find("--index cannot be used with --bench"));
}

} // namespace
} // namespace korvan::test
