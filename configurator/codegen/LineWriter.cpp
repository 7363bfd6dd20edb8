/*
 * Renders a Hex part in lower-case hexadecimal with no prefix; 17 bytes fit sixteen digits and the
 * terminator.
 */
#include "codegen/LineWriter.h"

#include <cstdio>

namespace mwr {

void LineWriter::append(Hex number) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%llx", static_cast<unsigned long long>(number.value));
    d_text += digits;
}

} // namespace mwr
