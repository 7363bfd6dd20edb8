// One open handle on a virtual card: the Unix socket to korvan_vcard for control and load
// frames, with the request numbering that keeps answers matched to questions, and the card's
// channel region where traffic is queued and taken without asking the card.
#ifndef KORVAN_PLATFORM_CARDCONNECTION_H
#define KORVAN_PLATFORM_CARDCONNECTION_H

#include "wire/SharedChannels.h"
#include "wire/WireProtocol.h"

#include <memory>

#include <mutex>
#include <optional>

namespace korvan::driver {

// Card index named by a device text such as "/dev/korvan0"; none for any other text.
std::optional<int> cardIndexFromDevice(const char *deviceName);

// Connected socket, or -1.
int connectToCard(int index);

// The channel region the card sent on the new connection `socket`, shared by every handle
// of this process on the same card; none when the card sent none.
std::shared_ptr<wire::SharedChannels> receiveChannels(int socket);

enum class CallResult { Done, Interrupted, Lost };

class CardConnection {
public:
    CardConnection(int socket, std::shared_ptr<wire::SharedChannels> channels)
        : socket_(socket), channels_(std::move(channels)) {}

    wire::SharedChannels &channels() { return *channels_; }

    // Sends `request` and waits for its response. A signal during an interruptible call
    // leaves the response behind; it is skipped when the next call reads.
    CallResult call(wire::Request &request, wire::Response &response, bool interruptible);
    // Sends a request the card answers nothing to; false when the card is gone.
    bool post(wire::Request &request);

private:
    int socket_;
    std::shared_ptr<wire::SharedChannels> channels_;
    uint32_t nextSequence_ = 1;
    std::mutex callMutex_; // one call at a time per handle, whatever the threads
};

} // namespace korvan::driver

#endif
