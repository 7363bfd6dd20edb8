/*
 * Stands in for the loader's Ethernet transport, using one shared handle. Each reception cuts its
 * next frame from the provider set by fake_ethernet_script, and gives no frame when there is no
 * provider or it is empty. Sends always report the full length, and sleeps return at once.
 */
#include "FakeEthernet.h"

#include "xld_eth_interface.h"

#include <cstring>
#include <memory>
#include <unistd.h>

// Largest frame a scripted reception gives: a full Ethernet frame.
static const size_t kLargestFrame = 1518;

// Holds only the latest received frame, so each reception frees the frame the previous one handed
// out.
struct xld_eth_handle {
    std::unique_ptr<uint8_t[]> frame;
};

namespace {

FuzzedDataProvider *script = nullptr;
xld_eth_handle theInterface;

} // namespace

void fake_ethernet_script(FuzzedDataProvider *frames) { script = frames; }

// Waiting between attempts only slows the search: the scripted card answers at once.
extern "C" int usleep(useconds_t) { return 0; }

// Returns the length for all-digit text ("123" gives 3), and 0 for an empty string or any other
// character.
size_t isANumber(const char *text) {
    size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return 0;
        }
    }
    return length;
}

xld_eth_handle *xld_eth_open_handle(int, const char *) { return &theInterface; }

void xld_eth_close_handle(xld_eth_handle *handle) {
    if (handle != nullptr) {
        handle->frame.reset();
    }
}

int xld_eth_send(xld_eth_handle *, const uint8_t *, int length) { return length; }

int xld_eth_recv(xld_eth_handle *handle, const uint8_t **frame, int maxSize) {
    if (script == nullptr || script->remaining_bytes() == 0) {
        return 0;
    }
    // For example, a pick of 400 with maxSize 100 gives 100 bytes, or fewer if the input runs
    // short.
    size_t length = script->ConsumeIntegralInRange<size_t>(0, kLargestFrame);
    length = std::min(length, static_cast<size_t>(maxSize));
    std::vector<uint8_t> bytes = script->ConsumeBytes<uint8_t>(length);
    if (bytes.empty()) {
        return 0;
    }
    handle->frame.reset(new uint8_t[bytes.size()]);
    std::memcpy(handle->frame.get(), bytes.data(), bytes.size());
    *frame = handle->frame.get();
    return static_cast<int>(bytes.size());
}

void xld_eth_release(xld_eth_handle *) {}

void xld_eth_list_interfaces(int) {}

int xld_eth_get_itf_from_list(unsigned, char *) { return 0; }

int xld_eth_get_speed(const char *, int) { return 1000; }
