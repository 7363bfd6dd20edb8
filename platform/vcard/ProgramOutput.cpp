/*
 * Prints the ready line on standard output and prefixed messages on standard error; fail is warn
 * plus returning the given status.
 */
#include "vcard/ProgramOutput.h"

#include <iostream>

namespace korvan::vcard {

namespace {
const char *const kReady = "korvan_vcard ready";
const char *const kErrorPrefix = "korvan_vcard: ";
} // namespace

// std::endl flushes, so a script reading the pipe sees the line at once.
void announceReady() { std::cout << kReady << std::endl; }

int fail(const std::string &message, int status) {
    warn(message);
    return status;
}

void warn(const std::string &message) { std::cerr << kErrorPrefix << message << '\n'; }

} // namespace korvan::vcard
