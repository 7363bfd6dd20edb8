// Figures of the bench-mode data path: a message written on one host's card crosses three
// cards (HOST1's card, the switch, HOST2's card) by their loaded tables and is read on HOST2,
// printed per message and per card crossed next to the single-card data path (the same write
// and read on one card whose channels loop back), and the forwarding alone, in process.
#include "CardFrames.h"
#include "VcardProcess_helpers.h"

#include "korvan/korvan.h"
#include "korvan/korvutil.h"
#include "vcard/BenchForwarding.h"
#include "vcard/BenchTopology.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

namespace cardmodel = korvan::cardmodel;

const char *const kStarBench = KORVAN_SOURCE_DIR "/tests/platform/benches/star.xml";
constexpr uint16_t kRoute = 0x1001;
constexpr int kCardsCrossed = 3;
constexpr double kBudgetSeconds = 1.0;
constexpr int kMaxMessages = 200000;
constexpr int kBatch = 1000;

using Clock = std::chrono::steady_clock;

// Opens /dev/korvan0 in a folder below the card folder (a host's own), or in it.
bool openIn(const std::string &folder, korvanFd &fd) {
    const char *previous = std::getenv("KORVAN_VCARD_DIR");
    const std::string saved = previous ? previous : "";
    setenv("KORVAN_VCARD_DIR", folder.c_str(), 1);
    korvanU32 err = 0;
    const bool opened = korvanOpen("/dev/korvan0", 0, &fd, &err) == 0;
    setenv("KORVAN_VCARD_DIR", saved.c_str(), 1);
    return opened;
}

bool load(korvanFd fd, korvanU32 cardId, const korvan::vcard::test::Bytes &block) {
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    const int length = kvu_kor_inner_get_net_rich(frame, sizeof frame, KVU_KIND_CONFIG_BLOCK, block.data(),
                                                  static_cast<int>(block.size()), 1, 1);
    korvanU32 err = 0;
    return korvanWrite(fd, cardId, 8, frame, static_cast<korvanU32>(length), 0, &err) == length;
}

// Takes the next message of the route on `to`, waiting for it to arrive (in bench mode the
// frame crosses the cards after the write returns, as on a network); false after a second.
bool receive(korvanFd to, uint32_t &value) {
    korvanU32 err = 0;
    const auto giveUp = Clock::now() + std::chrono::seconds(1);
    while (korvanRead(to, kRoute, 8, &value, sizeof value, 0, &err) != sizeof value)
        if (Clock::now() > giveUp)
            return false;
    return true;
}

// Microseconds per message written on `from` and read on `to`, in cycles that write
// kBatch messages and then read them all (as a runtime cycle does); a negative figure when a
// message did not arrive.
double messageUs(korvanFd from, korvanFd to) {
    korvanU32 err = 0;
    int messages = 0;
    const auto begin = Clock::now();
    double elapsed = 0;
    while (messages < kMaxMessages && (messages < 10 * kBatch || elapsed < kBudgetSeconds)) {
        for (int i = 0; i < kBatch; ++i) {
            const auto value = static_cast<uint32_t>(messages + i);
            if (korvanWrite(from, kRoute, 8, &value, sizeof value, 0, &err) != sizeof value)
                return -1;
        }
        for (int i = 0; i < kBatch; ++i) {
            uint32_t value = 0;
            if (!receive(to, value) || value != static_cast<uint32_t>(messages + i))
                return -1;
        }
        messages += kBatch;
        elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    }
    return elapsed * 1e6 / messages;
}

double singleCardUs() {
    korvan::test::CardFolder folder;
    korvan::test::VcardProcess card;
    korvanFd fd = -1;
    if (!card.ready() || !openIn(folder.path(), fd))
        return -1;
    const double us = messageUs(fd, fd);
    korvanU32 err = 0;
    korvanClose(fd, &err);
    return us;
}

double threeCardsUs() {
    using korvan::vcard::test::routeBlock;
    korvan::test::CardFolder folder;
    korvan::test::VcardProcess card({"--bench", kStarBench});
    korvanFd host1 = -1, host2 = -1;
    if (!card.ready() || !openIn(folder.path() + "/HOST1", host1) || !openIn(folder.path() + "/HOST2", host2))
        return -1;
    // HOST1's PCI port to its korvan port, the switch on to HOST2, HOST2's card to its host.
    if (!load(host1, 0x500, routeBlock(1, 0, kRoute, 0x2)) ||
        !load(host1, 0x501, routeBlock(2, 1, kRoute, 0x4)) ||
        !load(host1, 0x503, routeBlock(3, 1, kRoute, 0x1)))
        return -1;
    const double us = messageUs(host1, host2);
    korvanU32 err = 0;
    korvanClose(host1, &err);
    korvanClose(host2, &err);
    return us;
}

cardmodel::CardTable tablesOf(const korvan::vcard::test::Bytes &block) {
    std::vector<uint64_t> words;
    for (size_t at = 0; at + 8 <= block.size(); at += 8) {
        uint64_t word = 0;
        for (size_t k = 0; k < 8; ++k)
            word = (word << 8) | block[at + k];
        words.push_back(word);
    }
    cardmodel::CardTable table;
    cardmodel::addLoadBlock(table, words);
    return table;
}

// The card's own work alone: one frame's way through the three cards' tables, in process.
double forwardingUs() {
    using korvan::vcard::test::routeBlock;
    std::string error;
    const auto topology = korvan::vcard::readTopology(kStarBench, error);
    if (!topology)
        return -1;
    const cardmodel::CardTable host1 = tablesOf(routeBlock(1, 0, kRoute, 0x2));
    const cardmodel::CardTable bench = tablesOf(routeBlock(2, 1, kRoute, 0x4));
    const cardmodel::CardTable host2 = tablesOf(routeBlock(3, 1, kRoute, 0x1));
    const std::vector<const cardmodel::CardTable *> tables = {&host1, &bench, &host2, nullptr};
    int frames = 0;
    size_t delivered = 0;
    const auto begin = Clock::now();
    double elapsed = 0;
    while (frames < kMaxMessages * 10 && (frames < 1000 || elapsed < kBudgetSeconds)) {
        delivered += korvan::vcard::forwardFrame(*topology, tables, kRoute, 0).deliveries.size();
        if (++frames % 1000 == 0)
            elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    }
    return delivered == static_cast<size_t>(frames) ? elapsed * 1e6 / frames : -1;
}

} // namespace

int main() {
    const double single = singleCardUs();
    const double bench = threeCardsUs();
    const double forwarding = forwardingUs();
    if (single < 0 || bench < 0 || forwarding < 0) {
        std::printf("the virtual card did not carry the messages\n");
        return 1;
    }
    std::printf("single card (shared-memory data path): %8.2f us per message written and read"
                " (cycles of %d writes, then %d reads)\n",
                single, kBatch, kBatch);
    std::printf("bench mode, %d cards crossed:          %8.2f us per message written and read\n",
                kCardsCrossed, bench);
    std::printf("per card crossed: %.2f us; above the single-card data path: %.2f us per message"
                " (the write goes to the card's inbox in shared memory; the card process forwards it)\n",
                bench / kCardsCrossed, bench - single);
    std::printf("forwarding alone (the tables of %d cards, in process): %.3f us per message,"
                " %.3f us per card crossed (goal of the data path: at most 1 us per message)\n",
                kCardsCrossed, forwarding, forwarding / kCardsCrossed);
    return 0;
}
