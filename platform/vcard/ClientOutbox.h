// What the card has to say to one client and the client has not taken yet. The card never
// waits for a client to read: answers queue here and go out as the client's socket takes
// them, so a client that stops reading holds up no one but itself.
#ifndef KORVAN_PLATFORM_CLIENTOUTBOX_H
#define KORVAN_PLATFORM_CLIENTOUTBOX_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvan::vcard {

class ClientOutbox {
public:
    // Bytes queued beyond which the card reads no more requests of the client until it
    // takes its answers: what one client can make the card hold stays bounded.
    static constexpr size_t kFullBytes = size_t{1} << 20;

    void append(const std::vector<uint8_t> &bytes);

    // Sends what the socket takes now without waiting; false when the client is gone.
    bool flush(int socket);

    bool empty() const { return pending_.size() == sent_; }
    bool full() const { return pending_.size() - sent_ >= kFullBytes; }

private:
    std::vector<uint8_t> pending_;
    size_t sent_ = 0; // bytes of pending_ already sent
};

} // namespace korvan::vcard

#endif
