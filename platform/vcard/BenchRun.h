// korvan_vcard --bench: plays every card of a bench document, one socket per host card in a
// folder per host equipment, until the stop descriptor becomes readable.
#ifndef KORVAN_PLATFORM_BENCHRUN_H
#define KORVAN_PLATFORM_BENCHRUN_H

#include "vcard/GcmCipher.h"
#include "vcard/Options.h"

#include <optional>
#include <string>

namespace korvan::vcard {

// The exit status of korvan_vcard: 2 when the bench document cannot be read, 1 when the
// cards cannot be served; messages go to the standard error.
int runBench(const VcardOptions &options, const AesKey &masterKey, int stopFd);

// The folder of a host equipment's sockets, or none with `error` set when the equipment's
// name cannot be a folder name of its own (empty, "." or "..", or holding a slash).
std::optional<std::string> hostFolder(const std::string &cardDirectory, const std::string &equipment,
                                      std::string &error);

} // namespace korvan::vcard

#endif
