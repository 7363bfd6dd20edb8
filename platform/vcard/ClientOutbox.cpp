#include "vcard/ClientOutbox.h"

#include <cerrno>
#include <sys/socket.h>

namespace korvan::vcard {

void ClientOutbox::append(const std::vector<uint8_t> &bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
}

bool ClientOutbox::flush(int socket) {
    while (!empty()) {
        const ssize_t sent =
            ::send(socket, pending_.data() + sent_, pending_.size() - sent_, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (sent <= 0)
            return false;
        sent_ += static_cast<size_t>(sent);
    }
    // Sent bytes are dropped once they are the larger part, so the buffer does not grow
    // with a client that keeps up, and compacting stays linear in what was sent.
    if (sent_ > 0 && sent_ * 2 >= pending_.size()) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(sent_));
        sent_ = 0;
    }
    return true;
}

} // namespace korvan::vcard
