/*
 * Opens one host network interface, either through libpcap or through the packet-socket helpers,
 * and sends and receives whole Ethernet frames through an opaque handle. The handle records which
 * of the two paths it uses, and send, recv and release branch on that flag. xld_eth_open_handle
 * creates a handle and xld_eth_close_handle must free it. In libpcap mode, an interface given as a
 * decimal number becomes the device at that position in libpcap's list, and the capture is made
 * non-blocking and filtered to the cards' answers. Interface listing and the ethtool speed query
 * sit outside any handle and open their own resources.
 */
#include "xld_eth_interface.h"

#include "xld_raw_socket_if.h"

#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <pcap.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

struct xld_eth_handle {
    // Nonzero selects the packet-socket path in send, recv and release; zero selects libpcap.
    int raw = 0;
    // Set only in libpcap mode; xld_eth_close_handle closes it when it is non-null.
    pcap_t *pcap = nullptr;
    // Stays -1 unless a raw-mode bind succeeds; xld_eth_close_handle passes it to
    // xld_rawsocket_close in both modes.
    int socket = -1;
    // The resolved system name; raw sends pass it to xld_rawsocket_inject.
    char name[XLD_ETH_NAME_SIZE] = {};
    // Raw captures land here and xld_eth_recv points *frame into it. A raw frame therefore stays
    // valid only until the next receive, or until xld_eth_release zeroes the buffer.
    uint8_t buffer[XLD_ETH_BUFFER_SIZE] = {};
};

namespace {

const char kOpening[] = ">Opening handle for transfert : %s\n";
const char kInterfaceNumber[] = "Interface is a number %d\n";
const char kInterfaceFound[] = "Interface name found : %s\n";
const char kAnswerFilter[] = "ether src 00:00:00:00:00:00"; // the cards answer from 0 MAC
const char kParseFilter[] = "Couldn't parse filter %s: %s\n";
const char kInstallFilter[] = "Couldn't install filter %s: %s\n";
const char kFindAllDevs[] = "Error in pcap_findalldevs: %s\n";
const char kNoInterfaces[] =
    "No interfaces available. Maybe the current user is not entilted to list them. Try again "
    "as a super-user.\n";
const char kNameTooLong[] = "the itf found is too long for the buffer\n";
const char kListHead[] = "id \t interface name \t description\n";
const char kListEntry[] = "%d \t %s \t";
const char kListDescription[] = "(%s)\n";
const char kListNoDescription[] = " (No description available)\n";

// Caps the captured length of each frame; xld_eth_recv also clamps its result to maxSize.
const int kSnapLength = 8192;
const int kPromiscuous = 1;
const int kReadTimeoutMs = 1;
// Handled like SPEED_UNKNOWN: either value maps to XLD_SPEED_UNKNOWN instead of a speed in Mbit/s.
const uint32_t kUnknownSpeed = 0xFFFF;

// Copies at most XLD_ETH_NAME_SIZE - 1 (256) characters and always writes the terminator, so a
// longer source is cut short. Target must hold XLD_ETH_NAME_SIZE bytes.
void copyName(char *target, const char *source) {
    std::strncpy(target, source, XLD_ETH_NAME_SIZE - 1);
    target[XLD_ETH_NAME_SIZE - 1] = '\0';
}

// The system name of an interface text: a decimal number is a position in libpcap's list.
void resolveName(const char *interface, char *name, bool verbose) {
    // The text is copied first, so a name, or a number that matches no device, is used exactly as
    // given. For example, "7" with three devices stays "7".
    copyName(name, interface);
    if (isANumber(interface) == 0) {
        return;
    }
    // strtoul reports overflow only through ERANGE, so errno is cleared first. isANumber has
    // already checked that every character is a digit.
    errno = 0;
    unsigned long index = std::strtoul(interface, nullptr, 10);
    if (verbose) {
        std::printf(kInterfaceNumber, static_cast<int>(index));
    }
    char found[XLD_ETH_NAME_SIZE] = {};
    // Positions count from 0, so "1" selects the second device of libpcap's list.
    if (errno == 0 && index <= UINT32_MAX &&
        xld_eth_get_itf_from_list(static_cast<unsigned>(index), found) == 1) {
        copyName(name, found);
        if (verbose) {
            std::printf(kInterfaceFound, name);
        }
    }
}

bool installAnswerFilter(pcap_t *pcap) {
    struct bpf_program program;
    // The filter is compiled without optimisation and with netmask 0. The compiled program is
    // freed on both paths once pcap_setfilter has been tried.
    if (pcap_compile(pcap, &program, kAnswerFilter, 0, 0) == -1) {
        std::fprintf(stderr, kParseFilter, kAnswerFilter, pcap_geterr(pcap));
        return false;
    }
    bool installed = pcap_setfilter(pcap, &program) != -1;
    if (!installed) {
        std::fprintf(stderr, kInstallFilter, kAnswerFilter, pcap_geterr(pcap));
    }
    pcap_freecode(&program);
    return installed;
}

bool openPcap(xld_eth_handle *handle, const char *interface) {
    // On any failure after pcap_open_live, the open capture stays in handle->pcap, and
    // xld_eth_open_handle frees it through xld_eth_close_handle.
    resolveName(interface, handle->name, true);
    char error[PCAP_ERRBUF_SIZE] = {};
    // Captures in promiscuous mode with a 1 ms read timeout.
    handle->pcap = pcap_open_live(handle->name, kSnapLength, kPromiscuous, kReadTimeoutMs, error);
    if (handle->pcap == nullptr) {
        return false;
    }
    // A blocking read may wait for ever when no frame comes at all; reads poll instead.
    if (pcap_setnonblock(handle->pcap, 1, error) == -1) {
        return false;
    }
    return installAnswerFilter(handle->pcap);
}

// libpcap's device list, or null after printing why there is none.
pcap_if_t *findAllDevices() {
    // A non-null result must be freed by the caller with pcap_freealldevs.
    pcap_if_t *devices = nullptr;
    char error[PCAP_ERRBUF_SIZE] = {};
    if (pcap_findalldevs(&devices, error) == -1) {
        std::fprintf(stderr, kFindAllDevs, error);
        return nullptr;
    }
    if (devices == nullptr) {
        std::fputs(kNoInterfaces, stderr);
    }
    return devices;
}

// Waits a short time for a frame to read.
void waitReadable(int fd) {
    // pcap_get_selectable_fd gives -1 when no descriptor can be polled. The caller's second read
    // then follows at once, without a wait.
    if (fd < 0) {
        return;
    }
    struct pollfd waiting = {fd, POLLIN, 0};
    // The poll result is ignored; xld_eth_recv reads once more whatever happened.
    poll(&waiting, 1, XLD_RECEIVE_TIMEOUT_MS);
}

// Sends one ethtool command through SIOCETHTOOL, with the command struct in ifr_data. snprintf
// cuts the name to IFNAMSIZ. Returns 0 on success.
int ethtoolRequest(int fd, const char *name, void *command) {
    struct ifreq request;
    std::memset(&request, 0, sizeof request);
    std::snprintf(request.ifr_name, IFNAMSIZ, "%s", name);
    request.ifr_data = static_cast<char *>(command);
    return ioctl(fd, SIOCETHTOOL, &request);
}

} // namespace

// For example, "12" gives 2, while "eth0" and "" give 0. A nonzero result is both a yes and the
// digit count.
size_t isANumber(const char *text) {
    if (text == nullptr || text[0] == '\0') {
        return 0;
    }
    size_t length = 0;
    for (; text[length] != '\0'; ++length) {
        if (text[length] < '0' || text[length] > '9') {
            return 0;
        }
    }
    return length;
}

// Raw mode binds to the interface text exactly as given; only libpcap mode turns numbers into
// names. On failure the half-built handle is freed, so the caller gets null and owns nothing.
xld_eth_handle *xld_eth_open_handle(int raw, const char *interface) {
    std::printf(kOpening, interface);
    xld_eth_handle *handle = new xld_eth_handle;
    handle->raw = raw;
    bool opened = false;
    if (raw) {
        copyName(handle->name, interface);
        handle->socket = xld_rawsocket_bind(handle->name);
        opened = handle->socket >= 0;
    } else {
        opened = openPcap(handle, interface);
    }
    if (!opened) {
        xld_eth_close_handle(handle);
        return nullptr;
    }
    return handle;
}

void xld_eth_close_handle(xld_eth_handle *handle) {
    if (handle == nullptr) {
        return;
    }
    if (handle->pcap != nullptr) {
        pcap_close(handle->pcap);
    }
    xld_rawsocket_close(handle->socket);
    delete handle;
}

int xld_eth_send(xld_eth_handle *handle, const uint8_t *frame, int length) {
    if (handle->raw) {
        return xld_rawsocket_inject(frame, length, handle->name);
    }
    // Returns libpcap's byte count or a negative error; EthLink::send treats any count below
    // length as a failure.
    return pcap_inject(handle->pcap, frame, static_cast<size_t>(length));
}

int xld_eth_recv(xld_eth_handle *handle, const uint8_t **frame, int maxSize) {
    // The clamp keeps a raw capture inside buffer. In libpcap mode, *frame points into libpcap's
    // own storage, and that storage is reused by the next pcap_next_ex.
    if (maxSize > XLD_ETH_BUFFER_SIZE) {
        maxSize = XLD_ETH_BUFFER_SIZE;
    }
    if (handle->raw) {
        *frame = handle->buffer;
        return xld_rawsocket_capture(handle->buffer, maxSize, handle->socket);
    }
    struct pcap_pkthdr *header = nullptr;
    const u_char *data = nullptr;
    // In non-blocking mode, 0 means no frame yet. The code waits once for the descriptor and
    // retries once. Any result below 1, including a libpcap error, is reported as 0.
    int result = pcap_next_ex(handle->pcap, &header, &data);
    if (result == 0) {
        waitReadable(pcap_get_selectable_fd(handle->pcap));
        result = pcap_next_ex(handle->pcap, &header, &data);
    }
    if (result < 1) {
        return 0;
    }
    *frame = data;
    int length = static_cast<int>(header->caplen);
    // The view is shortened, not copied. For example, caplen 300 with maxSize 188 returns 188.
    return length < maxSize ? length : maxSize;
}

void xld_eth_release(xld_eth_handle *handle) {
    // Only raw mode owns its frame storage; libpcap data is left alone.
    if (handle->raw) {
        std::memset(handle->buffer, 0, sizeof handle->buffer);
    }
}

// An index past the end leaves name untouched and returns 0. A name too long for XLD_ETH_NAME_SIZE
// is rejected rather than cut short.
int xld_eth_get_itf_from_list(unsigned index, char *name) {
    pcap_if_t *devices = findAllDevices();
    pcap_if_t *device = devices;
    for (unsigned position = 0; device != nullptr && position < index; ++position) {
        device = device->next;
    }
    int found = 0;
    if (device != nullptr) {
        if (std::strlen(device->name) >= XLD_ETH_NAME_SIZE) {
            std::fputs(kNameTooLong, stderr);
        } else {
            copyName(name, device->name);
            found = 1;
        }
    }
    if (devices != nullptr) {
        pcap_freealldevs(devices);
    }
    return found;
}

// Numbers the devices from 0 in list order, the same way xld_eth_get_itf_from_list does, so a
// printed id can be given back as the interface.
void xld_eth_list_interfaces(int raw) {
    if (raw) {
        xld_rawsocket_list_interfaces();
        return;
    }
    pcap_if_t *devices = findAllDevices();
    if (devices == nullptr) {
        return;
    }
    std::fputs(kListHead, stdout);
    int position = 0;
    for (pcap_if_t *device = devices; device != nullptr; device = device->next) {
        std::printf(kListEntry, position++, device->name);
        if (device->description != nullptr) {
            std::printf(kListDescription, device->description);
        } else {
            std::fputs(kListNoDescription, stdout);
        }
    }
    pcap_freealldevs(devices);
}

// raw is ignored, and a numeric interface is resolved through libpcap's list in both modes. The
// datagram socket only carries the ioctls. A failed socket or ioctl, or a link reported down
// (link.data 0), gives XLD_SPEED_DOWN. The settings are read only after the link check passes.
int xld_eth_get_speed(const char *interface, int raw) {
    (void)raw;
    char name[XLD_ETH_NAME_SIZE] = {};
    resolveName(interface, name, false);
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        return XLD_SPEED_DOWN;
    }
    struct ethtool_value link;
    std::memset(&link, 0, sizeof link);
    link.cmd = ETHTOOL_GLINK;
    struct ethtool_cmd settings;
    std::memset(&settings, 0, sizeof settings);
    settings.cmd = ETHTOOL_GSET;
    int result = XLD_SPEED_DOWN;
    if (ethtoolRequest(fd, name, &link) == 0 && link.data != 0 && ethtoolRequest(fd, name, &settings) == 0) {
        // ethtool_cmd_speed joins the speed and speed_hi fields into one value in Mbit/s, for
        // example 1000.
        uint32_t speed = ethtool_cmd_speed(&settings);
        result = speed == kUnknownSpeed || speed == static_cast<uint32_t>(SPEED_UNKNOWN)
                     ? XLD_SPEED_UNKNOWN
                     : static_cast<int>(speed);
    }
    close(fd);
    return result;
}
