// Clients that misbehave hold up no one but themselves: one that never reads its answers,
// a flood of connections beyond the card's descriptors, one that writes its own offsets
// into the channel region.
#include "CardFrames.h"
#include "SpoiledRegion.h"
#include "VcardProcess_helpers.h"

#include "korvan/korvan.h"
#include "korvan/korvutil.h"
#include "wire/WireProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace korvan::test {
namespace {

using Clock = std::chrono::steady_clock;

// A raw connection to card 0 that has taken its hello; -1 when none could be made.
int connectRaw(const CardFolder &folder, int *regionFd = nullptr) {
    const std::string path = folder.path() + "/korvan0.sock";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    const int region = wire::receiveChannelRegion(fd);
    if (region < 0) {
        ::close(fd);
        return -1;
    }
    if (regionFd)
        *regionFd = region;
    else
        ::close(region);
    return fd;
}

// Status requests numbered from 1, as the driver would send them, back to back.
std::vector<uint8_t> statusRequests(size_t count) {
    std::vector<uint8_t> bytes(count * sizeof(wire::RequestHeader));
    for (size_t i = 0; i < count; ++i) {
        wire::RequestHeader header;
        header.sequence = static_cast<uint32_t>(i + 1);
        header.op = static_cast<uint32_t>(wire::Op::Status);
        std::memcpy(bytes.data() + i * sizeof header, &header, sizeof header);
    }
    return bytes;
}

// CPU time (user and system) the process has used, in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return utime + stime;
}

size_t openDescriptors(pid_t pid) {
    size_t count = 0;
    for (int fd = 0; fd < 1024; ++fd) {
        struct stat info {};
        count += ::stat(("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd)).c_str(), &info) == 0;
    }
    return count;
}

bool statusAnswers() {
    korvanFd fd = -1;
    korvanU32 err = 0;
    if (korvanOpen("/dev/korvan0", 0, &fd, &err) != 0)
        return false;
    korvanU32 status = 0;
    const bool answered = korvanGetStatus(fd, &status, &err) == 0 && status == 1;
    korvanClose(fd, &err);
    return answered;
}

TEST(HostileClients, AClientThatNeverReadsHoldsUpNoOneElse) {
    CardFolder folder;
    VcardProcess card;
    ASSERT_TRUE(card.ready());
    const int hog = connectRaw(folder);
    ASSERT_GE(hog, 0);
    // The hog asks until its socket takes no more: by then the card has stopped reading it,
    // its answers having piled up unread.
    const std::vector<uint8_t> requests = statusRequests(400000);
    size_t sent = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (sent < requests.size() && Clock::now() < deadline) {
        const ssize_t put =
            ::send(hog, requests.data() + sent, requests.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (put > 0) {
            sent += static_cast<size_t>(put);
            continue;
        }
        ASSERT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK) << std::strerror(errno);
        pollfd writable{hog, POLLOUT, 0};
        if (::poll(&writable, 1, 1000) == 0)
            break; // the card no longer reads the hog
    }
    ASSERT_LT(sent, requests.size()) << "the card kept reading a client that never reads";

    // Meanwhile another client is served as usual, again and again.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(statusAnswers()) << i;

    // The hog is still a client: every request it sent whole gets its answer, in order.
    const timeval patience{20, 0};
    ASSERT_EQ(0, ::setsockopt(hog, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience));
    const size_t asked = sent / sizeof(wire::RequestHeader);
    wire::Response response;
    for (size_t i = 0; i < asked; ++i) {
        ASSERT_TRUE(wire::receiveResponse(hog, response)) << "answer " << i + 1 << " of " << asked;
        ASSERT_EQ(i + 1, response.header.sequence);
    }
    ::close(hog);
}

TEST(HostileClients, RunningOutOfDescriptorsBacksOff) {
    CardFolder folder;
    VcardProcess card;
    ASSERT_TRUE(card.ready());
    // Room for two clients more than the card holds now.
    rlimit normal{};
    ASSERT_EQ(0, ::prlimit(card.pid(), RLIMIT_NOFILE, nullptr, &normal));
    const rlimit low{openDescriptors(card.pid()) + 2, normal.rlim_max};
    ASSERT_EQ(0, ::prlimit(card.pid(), RLIMIT_NOFILE, &low, nullptr));
    std::vector<int> clients;
    for (int i = 0; i < 8; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, (folder.path() + "/korvan0.sock").c_str(),
                     sizeof address.sun_path - 1);
        ASSERT_EQ(0, ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address));
        clients.push_back(fd);
    }
    // Connections wait in the backlog that the card cannot accept: it must not spin on them.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long before = cpuTicks(card.pid());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long used = cpuTicks(card.pid()) - before;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    EXPECT_LT(used, ticksPerSecond / 2) << "CPU ticks used in 2 s with clients waiting";

    ASSERT_EQ(0, ::prlimit(card.pid(), RLIMIT_NOFILE, &normal, nullptr));
    for (int fd : clients)
        ::close(fd);
    bool served = false;
    for (int attempt = 0; attempt < 50 && !served; ++attempt) {
        served = statusAnswers();
        if (!served)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(served) << "the card accepts again once descriptors are free";
    EXPECT_EQ(0, card.stop());
    const std::string errors = card.errors();
    EXPECT_EQ(0u, errors.find("korvan_vcard: no descriptor left for a new client (")) << errors;
    EXPECT_EQ(1u, std::count(errors.begin(), errors.end(), '\n')) << errors;
}

// A client writes offsets of its choosing into the region, then makes the card use it:
// writes it must see, answers it queues, events, a reset. The card stays up and serves.
TEST(HostileClients, OffsetsSpoiledInTheRegionDoNotBringTheCardDown) {
    constexpr uint64_t kRegionBytes = uint64_t{256} << 20;
    constexpr size_t kBookkeeping = size_t{3} << 20;
    constexpr korvanU32 kWatched = 0x1234;
    CardFolder folder;
    VcardProcess card;
    ASSERT_TRUE(card.ready());
    korvanFd fd = -1;
    korvanU32 err = 0;
    ASSERT_EQ(0, korvanOpen("/dev/korvan0", 0, &fd, &err));
    const std::vector<uint8_t> frame(200, 5);
    for (korvanU32 channel = 0x1001; channel < 0x1041; ++channel)
        korvanWrite(fd, channel, KORVAN_KIND_FRAME, frame.data(), 200, 0, &err);
    korvanEventsList list = nullptr;
    ASSERT_EQ(0, korvanCreateEventsList(fd, 10, &list, &err));
    ASSERT_EQ(0, korvanAddEventInList(fd, list, kWatched, 1, &err));
    int regionFd = -1;
    const int spoiler = connectRaw(folder, &regionFd);
    ASSERT_GE(spoiler, 0);
    void *view = ::mmap(nullptr, kBookkeeping, PROT_READ | PROT_WRITE, MAP_SHARED, regionFd, 0);
    ASSERT_NE(MAP_FAILED, view);

    const vcard::test::Bytes request = vcard::test::stateRequest();
    uint8_t load[KVU_FRAME_BUFFER_SIZE];
    const int loadLength = kvu_kor_inner_get_net_rich(load, sizeof load, KVU_KIND_MEMORY_READ, request.data(),
                                                      static_cast<int>(request.size()), 1, 1);
    ASSERT_GT(loadLength, 0);
    for (const uint64_t hostile : hostileOffsets()) {
        spoilOffsets(view, kBookkeeping, kRegionBytes, hostile);
        // Frames the card queues itself: a write on a channel a list waits for, and the
        // answer to a memory read.
        korvanWrite(fd, kWatched, KORVAN_KIND_FRAME, frame.data(), 200, 0, &err);
        korvanWrite(fd, 0x501, KORVAN_KIND_FRAME, load, static_cast<korvanU32>(loadLength), 0, &err);
        korvanU32 status = 0;
        ASSERT_EQ(0, korvanGetStatus(fd, &status, &err)) << "card down after offsets " << std::hex << hostile;
        ASSERT_EQ(0, korvanAddEventInList(fd, list, kWatched + 1, 1, &err));
        ASSERT_EQ(0, korvanReset(fd, &err)); // the card rebuilds its channels
        std::vector<uint8_t> out(200);
        ASSERT_EQ(200, korvanWrite(fd, 0x2001, KORVAN_KIND_FRAME, frame.data(), 200, 0, &err));
        ASSERT_EQ(200, korvanRead(fd, 0x2001, KORVAN_KIND_FRAME, out.data(), 200, 0, &err))
            << std::hex << hostile;
    }
    ::munmap(view, kBookkeeping);
    ::close(regionFd);
    ::close(spoiler);
    korvanClose(fd, &err);
    EXPECT_EQ(0, card.stop());
}

} // namespace
} // namespace korvan::test
