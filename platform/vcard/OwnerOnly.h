// A virtual card is its owner's alone: what it creates in its folder is readable and
// writable by its user only, whatever the umask it was started with, and a connection
// from another user (root included, when the card is not root's) is refused.
#ifndef KORVAN_PLATFORM_OWNERONLY_H
#define KORVAN_PLATFORM_OWNERONLY_H

#include <optional>
#include <string>
#include <sys/types.h>

namespace korvan::vcard {

// Mode of every file the card creates.
constexpr mode_t kOwnerFileMode = 0600;

// While it lives, files and sockets are created for the owner only.
class OwnerOnlyCreation {
public:
    OwnerOnlyCreation();
    ~OwnerOnlyCreation();
    OwnerOnlyCreation(const OwnerOnlyCreation &) = delete;
    OwnerOnlyCreation &operator=(const OwnerOnlyCreation &) = delete;

private:
    mode_t saved_;
};

// Why a connected client is refused ("a connection from user N"), or none when it runs as
// the card's own user.
std::optional<std::string> foreignPeer(int socket);

} // namespace korvan::vcard

#endif
