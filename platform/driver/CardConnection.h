// One open handle on a virtual card: the Unix socket to korvan_vcard and the request
// numbering that keeps answers matched to questions.
#ifndef KORVAN_PLATFORM_CARDCONNECTION_H
#define KORVAN_PLATFORM_CARDCONNECTION_H

#include "wire/WireProtocol.h"

#include <mutex>
#include <optional>

namespace korvan::driver {

// Card index named by a device text such as "/dev/korvan0"; none for any other text.
std::optional<int> cardIndexFromDevice(const char *deviceName);

// Connected socket, or -1.
int connectToCard(int index);

enum class CallResult { Done, Interrupted, Lost };

class CardConnection {
public:
    explicit CardConnection(int socket) : socket_(socket) {}

    // Sends `request` and waits for its response. A signal during an interruptible call
    // leaves the response behind; it is skipped when the next call reads.
    CallResult call(wire::Request &request, wire::Response &response, bool interruptible);

private:
    int socket_;
    uint32_t nextSequence_ = 1;
    std::mutex callMutex_;  // one call at a time per handle, whatever the threads
};

} // namespace korvan::driver

#endif
