// The state file tests read: every card's load state as JSON, replaced atomically.
#ifndef KORVAN_PLATFORM_STATEFILE_H
#define KORVAN_PLATFORM_STATEFILE_H

#include "vcard/CardState.h"

#include <string>

namespace korvan::vcard {

std::string renderStateJson(const BenchState &bench);

// The pieces of one card's entry, shared with the bench-mode state file: the key ("0x501")
// and the load-state fields without braces ("\"blocks\": 3, ...").
std::string stateKey(uint32_t korvanId);
std::string cardStateFields(const CardState &card);

// Writes `text` to a temporary name beside `path`, then renames it over `path`; the file is
// the owner's alone (mode 0600) whatever the umask.
bool writeFileAtomically(const std::string &path, const std::string &text);

} // namespace korvan::vcard

#endif
