/*
 * Runs a fixed lspci filter through a shell pipe and treats any line of its output as a card
 * found.
 */
#include "runvexPci.h"

#include <cstdio>

namespace {

// A fixed command: nothing from outside reaches the shell.
const char *const kListCards = "lspci | grep Altera";
const char *const kNoCard = "No PCIe card available\nQuit program";
const char *const kCheckFailed = "Failed to check the presence of a PCI/PCIe card";
const char *const kInstallHint =
    "Install the module lspci by running the command:\n sudo apt install pciutils";
const int kLineBufferSize = 3000;

} // namespace

extern "C" int runvexCheckPCi(void) {
    FILE *pipe = popen(kListCards, "r");
    if (!pipe) {
        std::puts(kCheckFailed);
        std::puts(kInstallHint);
        return -1;
    }
    char line[kLineBufferSize];
    int cards = 0;
    // Each line read adds one. A line longer than the buffer is read in pieces, which only raises
    // the count and never leaves it at zero.
    while (std::fgets(line, kLineBufferSize, pipe))
        ++cards;
    pclose(pipe);
    if (cards > 0)
        return 0;
    std::puts(kNoCard);
    return -1;
}
