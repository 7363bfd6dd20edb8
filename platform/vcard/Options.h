// Command line of korvan_vcard.
#ifndef KORVAN_PLATFORM_OPTIONS_H
#define KORVAN_PLATFORM_OPTIONS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvan::vcard {

extern const char *const kUsage;
// --help prints the usage line, then this list of every option.
extern const char *const kOptionList;
// --version: the program and the project's version.
extern const char *const kVersion;

enum class VcardAction { Run, Help, Version };

struct TimerOption {
    uint32_t number = 0;
    uint64_t periodUs = 0;
};

struct VcardOptions {
    VcardAction action = VcardAction::Run;
    int index = 0;
    std::vector<TimerOption> timers;
    std::string ethInterface;
    std::string keyFile;
    std::string benchFile; // --bench: play every card of this bench document
    std::string probeFile; // --probe: the route map whose routes the running bench sends
    bool json = false;     // --json: the probe's result as JSON
    bool oldFlash = false; // the cards answer each flash frame, as the older generation does
};

// None with `error` set on a bad command line.
std::optional<VcardOptions> parseOptions(const std::vector<std::string> &arguments, std::string &error);

} // namespace korvan::vcard

#endif
