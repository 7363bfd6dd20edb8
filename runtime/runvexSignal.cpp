/*
 * Installs one handler for four stop signals. The handler clears cflag, which the loop tests
 * before each cycle, and prints the signal number using write alone, because stdio is not
 * async-signal-safe inside a handler.
 */
#include "runvexSignal.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

#include "runvexState.h"

namespace {

// "Signal %d received, stop execution\n", assembled without stdio inside the handler.
const char kSignalHead[] = "Signal ";
const char kSignalTail[] = " received, stop execution\n";
const int kStopSignals[] = {SIGINT, SIGHUP, SIGTERM, SIGUSR1};

// Writes the decimal digits of a non-negative value at out; returns their count.
size_t formatDecimal(int value, char *out) {
    char reversed[16];
    size_t n = 0;
    // A negative value prints as 0. For example, 15 gives the reversed digits "51", then "15",
    // with a count of 2.
    unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
        reversed[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < sizeof reversed);
    for (size_t i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

} // namespace

extern "C" {

void sig_handler(int signum) {
    cflag = 0;
    // The buffer holds the head and tail without their terminators plus up to 16 digits. No
    // terminator is written, because write takes the length.
    char text[sizeof kSignalHead + sizeof kSignalTail + 16];
    size_t length = sizeof kSignalHead - 1;
    std::memcpy(text, kSignalHead, length);
    length += formatDecimal(signum, text + length);
    std::memcpy(text + length, kSignalTail, sizeof kSignalTail - 1);
    length += sizeof kSignalTail - 1;
    ssize_t ignored = write(STDOUT_FILENO, text, length);
    (void)ignored;
}

void register_handler(void) {
    struct sigaction action {};
    action.sa_handler = sig_handler;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART, a blocking call that one of these signals interrupts returns EINTR
    // instead of resuming.
    action.sa_flags = 0;
    for (int signum : kStopSignals)
        sigaction(signum, &action, nullptr);
}

} // extern "C"
