/*
 * Turns korvan_vcard's argument list into a VcardOptions value or an error text, and holds the
 * usage, option-list and version texts that --help and --version print. Arguments are read left to
 * right. A value option consumes the next argument, whatever that argument looks like. The one
 * rule across options, no --index or --eth with --bench, is checked after the whole list is read.
 */
#include "vcard/Options.h"

#include <cerrno>
#include <cstdlib>

namespace korvan::vcard {

const char *const kUsage =
    "usage: korvan_vcard [--index N] [--timer T:PERIOD_US]... [--eth IFNAME] [--key-file F]"
    " [--old-flash]\n"
    "       korvan_vcard --bench BENCH.xml [--timer T:PERIOD_US]... [--key-file F]"
    " [--old-flash]\n"
    "       korvan_vcard --probe ROUTES.json [--json]\n";

const char *const kOptionList =
    "Plays korvan PCI card N for the driver stand-in, in $KORVAN_VCARD_DIR (default"
    " /tmp/korvan-vcard).\n"
    "  --index N             card number: serves korvanN.sock, writes korvanN.state.json"
    " (default 0)\n"
    "  --timer T:PERIOD_US   raises event 21+T every PERIOD_US microseconds (repeatable)\n"
    "  --eth IFNAME          also answers load frames on that Ethernet interface\n"
    "  --key-file F          AES-256 master key: 32 raw bytes or 64 hexadecimal characters\n"
    "  --bench BENCH.xml     plays every card of the bench, forwarding by the loaded tables:\n"
    "                        one folder per host equipment, $KORVAN_VCARD_DIR/EQUIPMENT/,\n"
    "                        with korvanN.sock for its N-th KorvanPCI card; state in\n"
    "                        $KORVAN_VCARD_DIR/bench.state.json (not with --index, --eth)\n"
    "  --probe ROUTES.json   asks the bench running in $KORVAN_VCARD_DIR to send one frame of\n"
    "                        every traffic and application route of the route map and prints\n"
    "                        where each receiver's frame went; exit 0 all delivered, 1 not,\n"
    "                        2 when the route map is not the running bench's\n"
    "  --json                the probe's result as JSON\n"
    "  --old-flash           answers every flash-channel frame, as the older card"
    " generation\n"
    "  --help                prints this help and exits\n"
    "  --version             prints the version and exits\n";

// KORVAN_PROJECT_VERSION has to expand to a string literal, since it is joined to its neighbours
// by literal concatenation at compile time.
const char *const kVersion = "korvan_vcard " KORVAN_PROJECT_VERSION "\n";

namespace {

const char *const kMissingValue = "missing value after ";
const char *const kBadIndex = "bad card index: ";
const char *const kBadTimer = "bad timer (T:PERIOD_US, period above 0): ";
const char *const kUnknownOption = "unknown option: ";
const char *const kNotWithBench = " cannot be used with --bench";
// Largest --index accepted; it fits in the int that VcardOptions::index holds.
constexpr unsigned long kMaxIndex = 999999;
constexpr unsigned long kMaxTimer = 255;

std::optional<unsigned long long> parseNumber(const std::string &text) {
    // Only plain decimal digits pass, so "", "-1", "+3" and " 7" are refused before strtoull,
    // which would otherwise accept a sign or leading spaces.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    // All-digit text can still overflow: "18446744073709551616" sets ERANGE and is refused.
    if (errno == ERANGE)
        return std::nullopt;
    return value;
}

std::optional<TimerOption> parseTimer(const std::string &text) {
    // The split is at the first colon, so "3:1:2" leaves "1:2" as the period, which parseNumber
    // refuses.
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    const auto number = parseNumber(text.substr(0, colon));
    const auto period = parseNumber(text.substr(colon + 1));
    // For example "2:500" gives timer 2 every 500 us, while "256:500" and "2:0" are refused.
    if (!number || !period || *number > kMaxTimer || *period == 0)
        return std::nullopt;
    return TimerOption{static_cast<uint32_t>(*number), *period};
}

} // namespace

std::optional<VcardOptions> parseOptions(const std::vector<std::string> &arguments, std::string &error) {
    VcardOptions options;
    bool indexGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &option = arguments[i];
        // These two flags take no value; the ternary picks which field is set.
        if (option == "--old-flash" || option == "--json") {
            (option == "--json" ? options.json : options.oldFlash) = true;
            continue;
        }
        // Help and version end parsing at once: later arguments are not checked, but an error in
        // an earlier one has already been returned.
        if (option == "--help" || option == "--version") {
            options.action = option == "--help" ? VcardAction::Help : VcardAction::Version;
            return options;
        }
        if (option != "--index" && option != "--timer" && option != "--eth" && option != "--key-file" &&
            option != "--bench" && option != "--probe") {
            error = kUnknownOption + option;
            return std::nullopt;
        }
        // Every option reaching here takes a value, so an option standing last on the line has
        // none.
        if (i + 1 == arguments.size()) {
            error = kMissingValue + option;
            return std::nullopt;
        }
        // The value is taken as it stands, so "--eth --json" sets the interface to "--json".
        const std::string &value = arguments[++i];
        if (option == "--index") {
            const auto index = parseNumber(value);
            if (!index || *index > kMaxIndex) {
                error = kBadIndex + value;
                return std::nullopt;
            }
            options.index = static_cast<int>(*index);
            indexGiven = true;
        } else if (option == "--bench" || option == "--probe") {
            // An empty bench or route-map path is reported as a missing value.
            if (value.empty()) {
                error = kMissingValue + option;
                return std::nullopt;
            }
            (option == "--bench" ? options.benchFile : options.probeFile) = value;
        } else if (option == "--timer") {
            const auto timer = parseTimer(value);
            if (!timer) {
                error = kBadTimer + value;
                return std::nullopt;
            }
            options.timers.push_back(*timer);
        } else if (option == "--eth") {
            options.ethInterface = value;
        } else {
            options.keyFile = value;
        }
    }
    // Because this check runs after the loop, --bench may come before or after --index or --eth;
    // when both are given, --index is the one named.
    if (!options.benchFile.empty() && (indexGiven || !options.ethInterface.empty())) {
        error = std::string(indexGiven ? "--index" : "--eth") + kNotWithBench;
        return std::nullopt;
    }
    return options;
}

} // namespace korvan::vcard
