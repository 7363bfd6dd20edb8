/*
 * A scoped umask guard for owner-only creation, and a check of a connected Unix socket's peer user
 * against the card's own user.
 */
#include "vcard/OwnerOnly.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvan::vcard {

namespace {
const char *const kForeignUser = "refused a connection from user ";
const char *const kUnknownUser = "refused a connection whose user cannot be told";
constexpr mode_t kOthersBits = 0077;
} // namespace

// Mask 0177 removes owner execute and every group and other bit, so new files come out at most
// 0600; the destructor puts the saved mask back.
OwnerOnlyCreation::OwnerOnlyCreation() : saved_(::umask(kOthersBits | S_IXUSR)) {}

OwnerOnlyCreation::~OwnerOnlyCreation() { ::umask(saved_); }

std::optional<std::string> foreignPeer(int socket) {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer)
        return std::string(kUnknownUser);
    if (peer.uid != ::geteuid())
        return kForeignUser + std::to_string(peer.uid);
    return std::nullopt;
}

} // namespace korvan::vcard
