/*
 * Runs the virtual card on one end of a veth pair inside a private network namespace and plays the
 * loader on the other end through a raw packet socket. LoaderPort builds full load frames with
 * kvu_kor_full_get_net_rich and broadcasts them. It picks the card's answers out of all traffic by
 * their all-zero source address. Each test runs entirely inside inPrivateNetwork and is skipped
 * when the namespace or the pair cannot be made.
 */
#include "CardFrames.h"
#include "VcardProcess_helpers.h"

#include "korvan/korvanDefaultKey.h"
#include "korvan/korvutil.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace korvan::test {
namespace {

using vcard::test::Bytes;
using vcard::test::words;

const char *const kLoaderSide = "kvloader0";
const char *const kCardSide = "kvcard0";
const Bytes kLoaderMac = {0x02, 0x4B, 0x56, 0x4C, 0x44, 0x52};

// The loader's end of a veth pair inside a private network namespace.
class LoaderPort {
public:
    // if_nametoindex gives 0 for a missing interface, so open returns false on that without trying
    // bind. fd_ is kept either way, and the destructor closes it.
    bool open() {
        const int index = static_cast<int>(if_nametoindex(kLoaderSide));
        fd_ = socket(AF_PACKET, SOCK_RAW, htons(ETH_P_ALL));
        sockaddr_ll local{};
        local.sll_family = AF_PACKET;
        local.sll_protocol = htons(ETH_P_ALL);
        local.sll_ifindex = index;
        index_ = index;
        return index > 0 && fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr *>(&local), sizeof local) == 0;
    }
    ~LoaderPort() {
        if (fd_ >= 0)
            close(fd_);
    }

    void sendFull(int kind, const Bytes &payload, uint32_t id, uint32_t sequence, int index = 1,
                  int count = 1) {
        uint8_t frame[KVU_FRAME_BUFFER_SIZE];
        // The builder returns the frame length, and sendto must report exactly that many bytes.
        // The link-layer destination is set to all 0xFF, the broadcast address.
        const int length =
            kvu_kor_full_get_net_rich(frame, sizeof frame, kind, payload.data(),
                                      static_cast<int>(payload.size()), id, sequence, 0, index, count);
        sockaddr_ll to{};
        to.sll_family = AF_PACKET;
        to.sll_ifindex = index_;
        to.sll_halen = ETH_ALEN;
        std::fill_n(to.sll_addr, ETH_ALEN, 0xFF);
        EXPECT_EQ(length, sendto(fd_, frame, static_cast<size_t>(length), 0,
                                 reinterpret_cast<sockaddr *>(&to), sizeof to));
    }

    // The next frame from the cards (all-zero source address), or nothing within a second.
    Bytes receiveAnswer() {
        pollfd readable{fd_, POLLIN, 0};
        // Each poll waits up to one second, so every skipped frame restarts the wait. An empty
        // result means no card frame arrived.
        while (poll(&readable, 1, 1000) > 0) {
            uint8_t frame[2048];
            sockaddr_ll from{};
            socklen_t fromLength = sizeof from;
            const ssize_t got =
                recvfrom(fd_, frame, sizeof frame, 0, reinterpret_cast<sockaddr *>(&from), &fromLength);
            if (got <= 0)
                break;
            // A packet socket bound to the interface also sees the frames this port sends, and
            // those must not be taken for answers.
            if (from.sll_pkttype == PACKET_OUTGOING)
                continue;
            // Bytes 6 to 11 are the Ethernet source address.
            if (std::all_of(frame + 6, frame + 12, [](uint8_t b) { return b == 0; }))
                return Bytes(frame, frame + got);
        }
        return {};
    }

private:
    int fd_ = -1;
    int index_ = 0;
};

bool makeVethPair() {
    const std::string command = std::string("ip link add ") + kLoaderSide + " type veth peer name " +
                                kCardSide + " && ip link set " + kLoaderSide + " up && ip link set " +
                                kCardSide + " up";
    return std::system(command.c_str()) == 0;
}

// Runs `body` in a thread of its own that lives in a fresh network namespace, so the veth
// pair and everything started from it vanish with the test.
template <typename Body> bool inPrivateNetwork(Body body) {
    bool made = false;
    std::thread worker([&] {
        // unshare moves only this worker thread into the new namespace. The card process started
        // from it inherits that namespace, while the test's own thread keeps the host's
        // interfaces.
        if (unshare(CLONE_NEWNET) != 0 || !makeVethPair())
            return;
        // made is set before body runs, so a body whose assertions fail still counts as run rather
        // than skipped. Its ASSERT failures only return from the lambda.
        made = true;
        body();
    });
    worker.join();
    return made;
}

TEST(VcardEthernet, AnswersLoadFramesOnTheInterfaceInLayoutA) {
    const bool ran = inPrivateNetwork([] {
        CardFolder folder;
        VcardProcess card({"--eth", kCardSide});
        ASSERT_TRUE(card.ready());
        LoaderPort port;
        ASSERT_TRUE(port.open());
        // Two blocks, index 1 and 2 of a count of 2, with sequences 1 and 2. They are followed by
        // a kind-2 state request that reuses sequence 2.
        port.sendFull(0, words({0x0001000000000501, 0x0006000000010100}), 0x501, 1, 1, 2);
        port.sendFull(0, words({0x0007000004000000, 0}), 0x501, 2, 2, 2);
        port.sendFull(2, vcard::test::stateRequest(), 0x501, 2);

        vcard::test::ExpectedState expected;
        expected.vector = 0x11;
        expected.equipment = 1;
        expected.counter = 2;
        expected.card = 1;
        Bytes answer = vcard::test::expectedStateAnswer(0x501, expected);
        // The card addresses its answer to kLoaderMac, so the expected frame's destination bytes
        // are overwritten with it. Byte 21 carries the request's sequence: 2 here, and 9 for the
        // version request below.
        std::copy(kLoaderMac.begin(), kLoaderMac.end(), answer.begin());
        answer[21] = 2;
        EXPECT_EQ(answer, port.receiveAnswer());
        // Vector 0x11 appears in the state file as decimal 17.
        EXPECT_NE(std::string::npos,
                  folder.read("korvan0.state.json").find("\"blocks\": 2, \"counter\": 2, \"vector\": 17"));

        port.sendFull(2, vcard::test::versionRequest(), 0x501, 9);
        const Bytes version = port.receiveAnswer();
        ASSERT_EQ(128u, version.size());
        // The 128-byte version answer carries eight 0xDD bytes at 56 to 63. The authentication
        // answer below carries 0xAD there instead.
        EXPECT_EQ(Bytes(8, 0xDD), Bytes(version.begin() + 56, version.begin() + 64));
        EXPECT_EQ(9, version[21]);
        EXPECT_EQ(0, card.stop());
    });
    if (!ran)
        GTEST_SKIP() << "no private network namespace with a veth pair can be made here";
}

TEST(VcardEthernet, AuthenticationAnswerCarriesTheAdMarker) {
    const bool ran = inPrivateNetwork([] {
        CardFolder folder;
        VcardProcess card({"--eth", kCardSide});
        ASSERT_TRUE(card.ready());
        LoaderPort port;
        ASSERT_TRUE(port.open());
        vcard::AesKey key{};
        std::copy(std::begin(KORVAN_DEFAULT_MASTER_KEY), std::end(KORVAN_DEFAULT_MASTER_KEY), key.begin());
        const auto session = vcard::test::sampleSession();
        port.sendFull(4, vcard::test::authenticationRequest(key, session), 0x503, 1);
        const Bytes answer = port.receiveAnswer();
        ASSERT_EQ(128u, answer.size());
        EXPECT_EQ(Bytes(8, 0xAD), Bytes(answer.begin() + 56, answer.begin() + 64));
        uint8_t plain[32];
        // Bytes 64 to 95 of the answer hold the challenge sealed under the master key and the
        // session's proof IV, with the tag starting at byte 96.
        ASSERT_TRUE(vcard::gcmDecrypt(key, session.proofIv.data(), &answer[64], 32, plain, &answer[96]));
        EXPECT_TRUE(std::equal(session.challenge.begin(), session.challenge.end(), plain));
    });
    if (!ran)
        GTEST_SKIP() << "no private network namespace with a veth pair can be made here";
}

} // namespace
} // namespace korvan::test
