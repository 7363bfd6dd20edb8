// The socket `korvan_vcard --probe` talks to the running bench by: probe.sock in the bench's
// folder (owner-only, as the folder). One request per connection, text both ways; every wait
// bounded.
#ifndef KORVAN_PLATFORM_PROBESOCKET_H
#define KORVAN_PLATFORM_PROBESOCKET_H

#include <functional>
#include <optional>
#include <string>

namespace korvan::vcard {

extern const char *const kProbeSocketName; // "probe.sock"

// The listening socket at `path`, or -1 with `error` set.
int listenForProbes(const std::string &path, std::string &error);

// Takes one waiting probe on `listenFd`, reads its request (up to its "end" line) and writes
// `answer(request)` back; a probe that does not finish its request in time gets nothing.
void serveProbe(int listenFd, const std::function<std::string(const std::string &)> &answer);

// Sends `request` to the bench listening at `path` and returns its whole answer, or none with
// `error` set.
std::optional<std::string> askBench(const std::string &path, const std::string &request, std::string &error);

} // namespace korvan::vcard

#endif
