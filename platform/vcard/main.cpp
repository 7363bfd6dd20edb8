// korvan_vcard: plays one korvan PCI card, and the cards of the bench behind it, for the
// driver stand-in and for loaders on an Ethernet interface, until SIGTERM or SIGINT. With
// --bench it plays every card of a bench document instead (BenchRun).
#include "korvan/korvanDefaultKey.h"
#include "vcard/BenchRun.h"
#include "vcard/EthernetPort.h"
#include "vcard/FaultPlan.h"
#include "vcard/KeyFile.h"
#include "vcard/Options.h"
#include "vcard/ProbeCommand.h"
#include "vcard/ProgramOutput.h"
#include "vcard/SocketServer.h"
#include "vcard/VirtualCard.h"
#include "wire/CardFolder.h"
#include "wire/CardPaths.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

using namespace korvan::vcard;

namespace {

const char *const kBadKeyFile = "cannot read a 32-byte key from ";
const char *const kNoStopPipe = "cannot set up the stop signals";

// Self-pipe for the stop signals: the handler writes to stopPipe[1], and the server loop or bench
// run is handed stopPipe[0] to watch. Both ends stay -1 until installStopSignals succeeds.
int stopPipe[2] = {-1, -1};

void onStopSignal(int) {
    // errno is saved and restored because the signal may interrupt code about to read it, and a
    // failed write here would change it.
    const int saved = errno;
    const char byte = 1;
    if (::write(stopPipe[1], &byte, 1) < 0) {
        // The pipe is full: a stop is already pending.
    }
    errno = saved;
}

bool installStopSignals() {
    // The pipe is non-blocking so the handler can never block on a full pipe, and close-on-exec so
    // no child process inherits either end.
    if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Ignored so that writing to a socket whose peer has gone returns an error instead of ending
    // the process.
    std::signal(SIGPIPE, SIG_IGN);
    return sigaction(SIGTERM, &action, nullptr) == 0 && sigaction(SIGINT, &action, nullptr) == 0;
}

std::optional<AesKey> masterKey(const VcardOptions &options) {
    // With no key file, the built-in default master key is copied in. Otherwise readKeyFile
    // decides, and main reports an empty result as an unreadable key.
    if (options.keyFile.empty()) {
        AesKey key{};
        std::copy(std::begin(KORVAN_DEFAULT_MASTER_KEY), std::end(KORVAN_DEFAULT_MASTER_KEY), key.begin());
        return key;
    }
    return readKeyFile(options.keyFile);
}

} // namespace

int main(int argc, char **argv) try {
    std::string error;
    const auto options = parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        fail(error);
        std::cerr << kUsage;
        return kExitUsage;
    }
    // Help and version print and exit before any key, signal or folder is touched.
    if (options->action != VcardAction::Run) {
        if (options->action == VcardAction::Help)
            std::cout << kUsage << kOptionList;
        else
            std::cout << kVersion;
        return 0;
    }
    // A probe runs on its own and needs no key, signals or card folder.
    if (!options->probeFile.empty())
        return runProbe(options->probeFile, options->json);
    const auto key = masterKey(*options);
    if (!key)
        return fail(kBadKeyFile + options->keyFile);
    const auto fault = faultFromEnvironment(error);
    if (!fault)
        return fail(error, kExitUsage);
    // The stop signals are installed before both the bench run and the server, and each of them
    // takes the pipe's read end.
    if (!installStopSignals())
        return fail(kNoStopPipe);
    if (!options->benchFile.empty())
        return runBench(*options, *key, stopPipe[0]);

    // The folder is made or checked before the state path inside it is used, and a refusal text
    // ends the program.
    if (const auto refusal = korvan::wire::makeTrustedFolder(korvan::wire::cardDirectory()))
        return fail(*refusal);
    const std::string statePath = korvan::wire::cardStatePath(options->index);
    VirtualCard card(*key, statePath, options->oldFlash ? FlashProcedure::OldNios : FlashProcedure::Nvm);
    if (!card.saveState())
        return kExitFailure;
    card.playFault(*fault);
    for (const TimerOption &timer : options->timers)
        card.timers().add(timer.number, timer.periodUs, monotonicUs());

    SocketServer server;
    server.addCard(card, korvan::wire::cardSocketPath(options->index));
    EthernetPort ethernet(card);
    if (!options->ethInterface.empty()) {
        if (!ethernet.open(options->ethInterface, error))
            return fail(error);
        // The Ethernet socket is served by the same loop as the card's socket, but only when an
        // interface was named.
        server.watch(ethernet.fd(), [&ethernet] { ethernet.receiveFrames(); });
    }
    if (!server.listen(error))
        return fail(error);
    announceReady();
    server.run(stopPipe[0]);
    return 0;
} catch (const std::exception &failure) {
    return fail(failure.what());
}
