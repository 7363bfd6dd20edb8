// Where a virtual card lives: $KORVAN_VCARD_DIR (default /tmp/korvan-vcard) holds
// korvanN.sock and korvanN.state.json for card N. Only the stand-in library and
// korvan_vcard read the variable.
#ifndef KORVAN_PLATFORM_CARDPATHS_H
#define KORVAN_PLATFORM_CARDPATHS_H

#include <string>

namespace korvan::wire {

std::string cardDirectory();
std::string cardSocketPath(int index);
std::string cardStatePath(int index);

} // namespace korvan::wire

#endif
