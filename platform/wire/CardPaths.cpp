/*
 * Builds a card's socket and state paths from the card folder, as korvanN plus a suffix.
 */
#include "wire/CardPaths.h"

#include <cstdlib>

namespace korvan::wire {

namespace {
const char *const kDefaultCardDir = "/tmp/korvan-vcard";
const char *const kDirVariable = "KORVAN_VCARD_DIR";

std::string cardBase(int index) { return cardDirectory() + "/korvan" + std::to_string(index); }
} // namespace

std::string cardDirectory() {
    const char *dir = std::getenv(kDirVariable);
    // An unset or empty variable gives the default, so card 3 uses /tmp/korvan-vcard/korvan3.sock.
    return (dir && *dir) ? dir : kDefaultCardDir;
}

std::string cardSocketPath(int index) { return cardBase(index) + ".sock"; }

std::string cardStatePath(int index) { return cardBase(index) + ".state.json"; }

} // namespace korvan::wire
