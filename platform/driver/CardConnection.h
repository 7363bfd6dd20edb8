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

enum class CallResult { Done, Interrupted, TimedOut, Lost };

// How long a call waits for the card beyond what it asks the card to wait: a card that
// answers nothing in that time (stopped, or stuck) fails the call instead of holding its
// caller for ever.
constexpr int kCallPatienceMs = 10000;
// A call with no limit of its own (an events wait without time-out).
constexpr int64_t kNoCallLimit = -1;

class CardConnection {
public:
    CardConnection(int socket, std::shared_ptr<wire::SharedChannels> channels)
        : socket_(socket), channels_(std::move(channels)) {}

    wire::SharedChannels &channels() { return *channels_; }

    // Sends `request` and waits for its response, at most `limitMs` (kNoCallLimit: as long
    // as the card lives). A signal during an interruptible call, or the limit, leaves the
    // response behind; it is skipped when the next call reads. A response cut by the limit
    // leaves the connection unusable: every later call is Lost.
    CallResult call(wire::Request &request, wire::Response &response, bool interruptible, int64_t limitMs);
    // Sends a request the card answers nothing to; false when the card is gone.
    bool post(wire::Request &request);

private:
    int socket_;
    std::shared_ptr<wire::SharedChannels> channels_;
    uint32_t nextSequence_ = 1;
    bool broken_ = false;  // a message was cut: the stream is out of step
    std::mutex callMutex_; // one call at a time per handle, whatever the threads
};

} // namespace korvan::driver

#endif
