/*
 * Opens a nonblocking raw packet socket bound to one interface for every EtherType. Each call to
 * receiveFrames drains the waiting frames into the card and sends each answer back out on the same
 * interface. On a failed open, fd_ stays -1 and error names the interface. The destructor closes
 * an open socket.
 */
#include "vcard/EthernetPort.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvan::vcard {

namespace {
const char *const kNoInterface = "no such interface: ";
const char *const kNoRawSocket = "cannot open a raw socket on ";
constexpr size_t kMaxFrame = 2048;
} // namespace

EthernetPort::~EthernetPort() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool EthernetPort::open(const std::string &interfaceName, std::string &error) {
    // if_nametoindex returns 0 for an unknown name, so 0 here means the interface does not exist.
    interfaceIndex_ = static_cast<int>(if_nametoindex(interfaceName.c_str()));
    if (interfaceIndex_ == 0) {
        error = kNoInterface + interfaceName;
        return false;
    }
    // ETH_P_ALL in network byte order receives every protocol. The socket is nonblocking so that
    // receiveFrames can read until the queue is empty.
    fd_ = ::socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, htons(ETH_P_ALL));
    sockaddr_ll local{};
    local.sll_family = AF_PACKET;
    local.sll_protocol = htons(ETH_P_ALL);
    local.sll_ifindex = interfaceIndex_;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0) {
        error = kNoRawSocket + interfaceName + ": " + std::strerror(errno);
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

void EthernetPort::receiveFrames() {
    uint8_t frame[kMaxFrame];
    for (;;) {
        sockaddr_ll from{};
        socklen_t fromLength = sizeof from;
        const ssize_t got =
            ::recvfrom(fd_, frame, sizeof frame, 0, reinterpret_cast<sockaddr *>(&from), &fromLength);
        // On a nonblocking socket an empty queue shows up as an error, so any failed read ends
        // this call.
        if (got < 0)
            return;
        // Our own answers come back on the socket as outgoing frames.
        if (from.sll_pkttype == PACKET_OUTGOING)
            continue;
        for (const Frame &answer : card_.receiveNetworkFrame(frame, static_cast<size_t>(got))) {
            sockaddr_ll to{};
            to.sll_family = AF_PACKET;
            to.sll_ifindex = interfaceIndex_;
            to.sll_halen = ETH_ALEN;
            // The link-layer destination is the answer's first six bytes, which is where an
            // Ethernet frame holds its destination address.
            std::memcpy(to.sll_addr, answer.data(), ETH_ALEN);
            ::sendto(fd_, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
        }
    }
}

} // namespace korvan::vcard
