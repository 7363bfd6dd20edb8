// What korvan_vcard tells its user, whichever card or bench it plays: the ready line tests
// and scripts wait for, and its error lines and exit statuses.
#ifndef KORVAN_PLATFORM_PROGRAMOUTPUT_H
#define KORVAN_PLATFORM_PROGRAMOUTPUT_H

#include <string>

namespace korvan::vcard {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2; // a bad command line or an unreadable bench document

// Prints "korvan_vcard ready" once every socket accepts connections.
void announceReady();
// Prints "korvan_vcard: MESSAGE" on the standard error; returns `status`.
int fail(const std::string &message, int status = kExitFailure);
// Prints "korvan_vcard: MESSAGE" on the standard error while the card goes on.
void warn(const std::string &message);

} // namespace korvan::vcard

#endif
