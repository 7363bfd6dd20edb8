// Only its owner may reach a virtual card: a card folder is trusted when it is a real folder
// (not a symbolic link), owned by the user running the program, and open to nobody else (no
// group or other permission bit at all). Otherwise another local user could have made it
// first, to stand in for the card, or could reach its socket or read its state.
#ifndef KORVAN_PLATFORM_CARDFOLDER_H
#define KORVAN_PLATFORM_CARDFOLDER_H

#include <optional>
#include <string>

namespace korvan::wire {

// Why the folder is not trusted (a text naming it), or none when it is or does not exist
// (a missing folder holds no card to stand in for).
std::optional<std::string> untrustedFolder(const std::string &path);

// Creates the folder (owner only) when missing, then checks it; the refusal as above, or
// none when the folder can be used.
std::optional<std::string> makeTrustedFolder(const std::string &path);

} // namespace korvan::wire

#endif
