/*
 * Opens, uses and closes Linux AF_PACKET sockets on one named interface. bind makes a lasting
 * receive socket for IPv4-typed frames, and capture waits briefly on it for one frame. inject
 * opens a throwaway socket for each frame it sends. A null or empty interface name falls back to
 * eth1, and failed system calls are reported through perror and returned as -1.
 */
#include "xld_raw_socket_if.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

const uint16_t kIpv4Type = 0x0800;
const char kDefaultInterface[] = "eth1";
const int kShortestAnswer = 28; // frames this short carry no answer
const char kNoMessage[] = "No msg!";

// Copies an interface name into an ifreq; names longer than the system allows are cut.
void setName(struct ifreq &request, const char *name) {
    // Zeroing first leaves the ifreq union clear for the ioctls. snprintf always terminates, so a
    // longer name is cut to IFNAMSIZ-1 characters.
    std::memset(&request, 0, sizeof request);
    const char *text = (name != nullptr && name[0] != '\0') ? name : kDefaultInterface;
    std::snprintf(request.ifr_name, IFNAMSIZ, "%s", text);
}

} // namespace

int xld_rawsocket_bind(const char *name) {
    // Only frames of the IPv4 Ethernet type reach this socket; the protocol is given in network
    // byte order.
    int fd = socket(AF_PACKET, SOCK_RAW, htons(kIpv4Type));
    if (fd < 0) {
        std::perror("socket");
        return -1;
    }
    struct ifreq request;
    setName(request, name);
    // The option length excludes the terminating zero, and the name is the one setName may have
    // shortened.
    if (setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, request.ifr_name,
                   static_cast<socklen_t>(std::strlen(request.ifr_name))) < 0) {
        std::perror("setsockopt");
        close(fd);
        return -1;
    }
    // A packet socket hears every interface unless bound to one by index.
    if (ioctl(fd, SIOCGIFINDEX, &request) < 0) {
        std::perror("SIOCGIFINDEX");
        close(fd);
        return -1;
    }
    struct sockaddr_ll address;
    std::memset(&address, 0, sizeof address);
    address.sll_family = AF_PACKET;
    address.sll_protocol = htons(kIpv4Type);
    address.sll_ifindex = request.ifr_ifindex;
    if (bind(fd, reinterpret_cast<struct sockaddr *>(&address), sizeof address) < 0) {
        std::perror("bind");
        close(fd);
        return -1;
    }
    return fd;
}

int xld_rawsocket_inject(const uint8_t *frame, int length, const char *name) {
    // This socket only sends and is closed before return, so each frame costs a socket, two ioctls
    // and a close.
    int fd = socket(AF_PACKET, SOCK_RAW, htons(ETH_P_ALL));
    if (fd < 0) {
        std::perror("socket");
        return -1;
    }
    struct ifreq indexRequest;
    setName(indexRequest, name);
    // The copy is taken before the index ioctl because the index and the hardware address share
    // one union in ifreq, and each ioctl overwrites it.
    struct ifreq addressRequest = indexRequest;
    if (ioctl(fd, SIOCGIFINDEX, &indexRequest) < 0) {
        std::perror("SIOCGIFINDEX");
        close(fd);
        return -1;
    }
    if (ioctl(fd, SIOCGIFHWADDR, &addressRequest) < 0) {
        std::perror("SIOCGIFHWADDR");
        close(fd);
        return -1;
    }
    struct sockaddr_ll address;
    std::memset(&address, 0, sizeof address);
    address.sll_family = AF_PACKET;
    address.sll_ifindex = indexRequest.ifr_ifindex;
    address.sll_halen = ETH_ALEN;
    std::memcpy(address.sll_addr, addressRequest.ifr_hwaddr.sa_data, ETH_ALEN);
    // With MSG_DONTWAIT a full send queue fails at once instead of blocking. The byte count or -1
    // is returned as is.
    ssize_t sent = sendto(fd, frame, static_cast<size_t>(length), MSG_DONTWAIT,
                          reinterpret_cast<struct sockaddr *>(&address), sizeof address);
    if (sent < 0) {
        std::perror("sendto()");
    }
    close(fd);
    return static_cast<int>(sent);
}

int xld_rawsocket_capture(uint8_t *buffer, int size, int socket) {
    struct pollfd waiting = {socket, POLLIN, 0};
    int ready = poll(&waiting, 1, XLD_RECEIVE_TIMEOUT_MS);
    if (ready == 0) {
        return 0;
    }
    ssize_t got = ready < 0 ? -1 : recv(socket, buffer, static_cast<size_t>(size), 0);
    if (got < 0) {
        std::perror("recv");
        return -1;
    }
    // A frame of 28 bytes or fewer is refused: 28 gives -1 with "No msg!", while 29 is returned.
    if (got <= kShortestAnswer) {
        std::puts(kNoMessage);
        return -1;
    }
    return static_cast<int>(got);
}

void xld_rawsocket_close(int socket) {
    // A negative socket, as a failed bind returns, is ignored.
    if (socket >= 0) {
        close(socket);
    }
}

void xld_rawsocket_list_interfaces() {
    struct ifaddrs *interfaces = nullptr;
    if (getifaddrs(&interfaces) < 0) {
        std::perror("getifaddrs");
        return;
    }
    for (struct ifaddrs *entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        // Entries without an address are skipped; of the rest, only AF_PACKET entries are printed.
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_PACKET) {
            std::printf("%s\n", entry->ifa_name);
        }
    }
    freeifaddrs(interfaces);
}
