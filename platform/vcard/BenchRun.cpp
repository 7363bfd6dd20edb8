/*
 * Builds the bench from the bench document and serves it until `stopFd` becomes readable. It reads
 * the topology, makes the card directory, creates a VirtualBench that keeps its state in
 * bench.state.json there, and writes that state once. It then applies the --timer overrides, adds
 * one socket per host card and a probe socket to a SocketServer, and runs the server. Traffic is
 * saved after each round of events, and the final state save decides the exit status.
 */
#include "vcard/BenchRun.h"

#include "vcard/BenchTopology.h"
#include "vcard/ProbeSocket.h"
#include "vcard/ProgramOutput.h"
#include "vcard/SocketServer.h"
#include "vcard/VirtualBench.h"
#include "wire/CardFolder.h"
#include "wire/CardPaths.h"

#include <unistd.h>

namespace korvan::vcard {

namespace {

const char *const kBadFolderName = "an equipment name that cannot name a folder: ";
const char *const kStateName = "/bench.state.json";

// Adds every host card's socket to the server, making its equipment's folder; the refusal.
std::optional<std::string> serveHosts(VirtualBench &bench, const std::string &directory,
                                      SocketServer &server) {
    // `hostCards[host]` is an index into `topology().cards`. Sockets are named by `socketIndex`,
    // which counts per equipment: two KorvanPCI cards of equipment A give A/korvan0.sock and
    // A/korvan1.sock.
    for (size_t host = 0; host < bench.hostCount(); ++host) {
        const BenchCard &card = bench.topology().cards[bench.topology().hostCards[host]];
        std::string error;
        const auto folder = hostFolder(directory, card.equipment, error);
        // The first bad equipment name or folder refusal ends the loop, so hosts after it get no
        // socket.
        if (!folder)
            return error;
        if (auto refusal = wire::makeTrustedFolder(*folder))
            return refusal;
        server.addCard(bench.host(host), *folder + "/korvan" + std::to_string(card.socketIndex) + ".sock");
    }
    return std::nullopt;
}

// --timer: every host card runs these timers, whatever its loaded words say.
std::vector<TimerPeriod> timerOverrides(const VcardOptions &options) {
    std::vector<TimerPeriod> timers;
    for (const TimerOption &timer : options.timers)
        timers.push_back(TimerPeriod{timer.number, timer.periodUs});
    return timers;
}

} // namespace

std::optional<std::string> hostFolder(const std::string &cardDirectory, const std::string &equipment,
                                      std::string &error) {
    // Refuses any name that would not stay one folder below the card directory: "rack1" gives
    // DIR/rack1, while "rack/1", "..", "." and "" set `error`.
    if (equipment.empty() || equipment == "." || equipment == ".." ||
        equipment.find('/') != std::string::npos) {
        error = kBadFolderName + equipment;
        return std::nullopt;
    }
    return cardDirectory + "/" + equipment;
}

int runBench(const VcardOptions &options, const AesKey &masterKey, int stopFd) {
    std::string error;
    // A bench document that cannot be read exits with the usage status; every later failure uses
    // `fail`'s default status.
    auto topology = readTopology(options.benchFile, error);
    if (!topology)
        return fail(error, kExitUsage);
    const std::string directory = wire::cardDirectory();
    if (const auto refusal = wire::makeTrustedFolder(directory))
        return fail(*refusal);
    // --old-flash selects the older flash procedure for every card of the bench.
    VirtualBench bench(std::move(*topology), masterKey, directory + kStateName,
                       options.oldFlash ? FlashProcedure::OldNios : FlashProcedure::Nvm);
    // The state file is written before any client can connect; if that fails the bench is never
    // served.
    if (!bench.saveState())
        return kExitFailure;
    // Overrides are applied before serving, so the first client already sees the forced periods.
    bench.overrideTimers(timerOverrides(options), monotonicUs());
    SocketServer server;
    if (const auto refusal = serveHosts(bench, directory, server))
        return fail(*refusal);
    // The callback captures `bench` by reference, which holds because `bench` outlives
    // `server.run`.
    server.afterEvents([&bench](uint64_t nowUs) { return bench.saveTraffic(nowUs); });
    if (!server.listen(error))
        return fail(error);
    const int probeFd = listenForProbes(directory + "/" + kProbeSocketName, error);
    if (probeFd < 0)
        return fail(error);
    // When the probe descriptor becomes readable, one probe request is answered by `bench.probe`,
    // which does not change the served cards' counts.
    server.watch(probeFd, [&bench, probeFd] {
        serveProbe(probeFd, [&bench](const std::string &request) { return bench.probe(request); });
    });
    announceReady();
    server.run(stopFd);
    ::close(probeFd);
    // A failed final save turns an otherwise clean stop into a failure status.
    return bench.saveState() ? 0 : kExitFailure;
}

} // namespace korvan::vcard
