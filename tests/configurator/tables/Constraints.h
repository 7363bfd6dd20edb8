#pragma once
// Constraint documents for the policing tests.
#include <string>

namespace mwr::test {

// A whole constraint document with the given Type words and frame constants.
std::string constraintDocument(
    const std::string& txType, const std::string& rxType,
    const std::string& systemInfo = "EncapsSize=\"0x2\" Interframe=\"0xC\" InternalClock=\"0x5\"");

} // namespace mwr::test
