/*
 * Parses document texts into numbers and formats numbers for the configuration file. Every numeric
 * read ends in parseDigits, which requires the whole range to be digits of the base and to fit in
 * 64 bits. The address readers add a piece count and a 0..0xFF limit per piece. Failures throw
 * mwr_text_exception with one of the messages below, and strToTimer also puts the offending text
 * in the exception's cause.
 */
#include "model/Conversions.h"

#include "model/Exceptions.h"
#include "model/TextSplit.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace mwr {

namespace {
const char* const NULL_STRING = "Error - Null string conversion";
const char* const HEX_CONVERSION_FAIL = "Error - non-number (or hex value) conversion fail";
const char* const NUMBER_CONVERSION_FAIL = "Error - non-number conversion fail";
const char* const BAD_TIMER = "Error - Unauthorized value for PCI timer";
const char* const TIMER_GIVEN = "the value \"";
const char* const TIMER_ACCEPTED = "\" is not one of the accepted periods 0, 1, 2, 4, 8, 16, 32, 64, 128";
const char* const BAD_ON_OFF = "unexpected On/Off  value";
const char* const BAD_ADDRESS_FORMAT = "invalid ip address format ";

// text[1] is read only when text[0] is '0', so an empty text is never read past its terminator.
bool hasHexPrefix(const char* text) { return text[0] == '0' && (text[1] == 'x' || text[1] == 'X'); }

// Reads the whole of [first, last) as an unsigned number of the given base; false when the
// range is empty, holds anything but digits, or does not fit in 64 bits.
bool parseDigits(const char* first, const char* last, int base, uint64_t& value) {
    if (first == last)
        return false;
    // Unsigned from_chars accepts no sign and no "0x" prefix, so "-1" and "+5" fail. A value past
    // 64 bits yields an error code rather than wrapping.
    auto result = std::from_chars(first, last, value, base);
    return result.ec == std::errc() && result.ptr == last;
}

uint64_t parseAddressPiece(const std::string& piece, int base) {
    uint64_t value = 0;
    if (!parseDigits(piece.data(), piece.data() + piece.size(), base, value))
        throw mwr_text_exception(NUMBER_CONVERSION_FAIL);
    return value;
}

// Splits an address text into exactly `count` numbers of at most `maxPiece` each. A piece
// that does not fit its byte would spill into its neighbours, so it is refused as a
// malformed address rather than silently mixed in.
std::vector<uint64_t> parseAddress(const std::string& text, char separator, size_t count, int base) {
    std::vector<std::string> pieces = splitText(text, separator);
    if (pieces.size() != count)
        throw mwr_text_exception(std::string(BAD_ADDRESS_FORMAT) + text);
    std::vector<uint64_t> values;
    for (const std::string& piece : pieces) {
        uint64_t value = parseAddressPiece(piece, base);
        if (value > 0xFF)
            throw mwr_text_exception(std::string(BAD_ADDRESS_FORMAT) + text);
        values.push_back(value);
    }
    return values;
}
} // namespace

uint64_t hexStrToUInt64(const char* text) {
    if (text == nullptr)
        throw mwr_text_exception(NULL_STRING);
    if (text[0] == '\0')
        return 0;
    // "0x" alone leaves an empty range, which parseDigits refuses, so it throws, while "" has
    // already returned 0.
    const char* first = hasHexPrefix(text) ? text + 2 : text;
    uint64_t value = 0;
    if (!parseDigits(first, text + std::strlen(text), 16, value))
        throw mwr_text_exception(HEX_CONVERSION_FAIL);
    return value;
}

// Only the low 32 bits are kept: "1FFFFFFFF" gives 0xFFFFFFFF.
uint32_t hexStrToUInt(const char* text) { return static_cast<uint32_t>(hexStrToUInt64(text)); }

int32_t hexStrToInt(const char* text) { return static_cast<int32_t>(hexStrToUInt(text)); }

uint16_t strToTimer(const char* text) {
    if (text == nullptr)
        throw mwr_text_exception(NULL_STRING);
    const char* last = text + std::strlen(text);
    const char* first = text;
    // The base follows C literal rules: "20" is decimal 20, "0x20" is hexadecimal 32 and "020" is
    // octal 16. "08" is octal with a bad digit and throws.
    int base = 10;
    if (hasHexPrefix(text)) {
        first += 2;
        base = 16;
    } else if (text[0] == '0') {
        base = 8;
    }
    uint64_t value = 0;
    // An empty text skips parsing and leaves the value at 0, an allowed period. "0x" alone also
    // empties the range, hence the separate check below.
    if (first != last && !parseDigits(first, last, base, value))
        throw mwr_text_exception(NUMBER_CONVERSION_FAIL);
    if (hasHexPrefix(text) && first == last)
        throw mwr_text_exception(NUMBER_CONVERSION_FAIL);
    // The allowed set is 0 and the powers of two up to 128. Any other value, such as "3" or "256",
    // throws, with the given text quoted in the cause.
    switch (value) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
    case 64:
    case 128:
        return static_cast<uint16_t>(value);
    default: {
        mwr_text_exception error(BAD_TIMER);
        error.cause = TIMER_GIVEN + std::string(text) + TIMER_ACCEPTED;
        throw error;
    }
    }
}

uint32_t timerToMicroSec(uint32_t value) { return value * 1000; }

// Matching is exact and case-sensitive: null, "on" and "" all throw.
bool onOffStrToBool(const char* text) {
    if (text != nullptr && std::strcmp(text, "Off") == 0)
        return false;
    if (text != nullptr && std::strcmp(text, "On") == 0)
        return true;
    throw mwr_text_exception(BAD_ON_OFF);
}

// Uses the same error message as onOffStrToBool.
bool yesNoStrToBool(const char* text) {
    if (text != nullptr && std::strcmp(text, "No") == 0)
        return false;
    if (text != nullptr && std::strcmp(text, "Yes") == 0)
        return true;
    throw mwr_text_exception(BAD_ON_OFF);
}

uint64_t MACAddrToHex64(const std::string& text) {
    uint64_t mac = 0;
    // Pieces are shifted in from the right, so the first one ends in bits 47..40:
    // "01:00:00:00:00:02" gives 0x010000000002.
    for (uint64_t piece : parseAddress(text, ':', 6, 16))
        mac = (mac << 8) | piece;
    return mac;
}

uint32_t IPV4toHex32(const std::string& text) {
    uint32_t ip = 0;
    for (uint64_t piece : parseAddress(text, '.', 4, 10))
        ip = (ip << 8) | static_cast<uint32_t>(piece);
    return ip;
}

bool isBroadcastIp(uint32_t address, uint32_t mask) { return (address | mask) == 0xFFFFFFFFu; }

// Compares magnitudes. The distance is taken as an absolute value: a signed difference of
// magnitudes would call 1 and -5 equal.
bool floatEqual(double a, double b) { return std::fabs(std::fabs(a) - std::fabs(b)) < 1e-5; }

void appendHexUint(std::string& out, uint64_t value) {
    static const char DIGITS[] = "0123456789ABCDEF";
    const int DIGIT_COUNT = 16;
    char text[DIGIT_COUNT];
    // Digits are filled from the right, one nibble at a time, so all 16 positions are written:
    // 0x1A becomes "000000000000001A".
    for (int i = DIGIT_COUNT - 1; i >= 0; --i) {
        text[i] = DIGITS[value & 0xF];
        value >>= 4;
    }
    out.append(text, DIGIT_COUNT);
}

std::string hexUintToStr(uint64_t value) {
    std::string text;
    appendHexUint(text, value);
    return text;
}

std::string hexUintToStrComment(uint16_t value) {
    char text[8];
    // The widest uint16 text, "0xFFFF", needs 7 bytes with its terminator, which fits the 8-byte
    // buffer.
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
    return text;
}

uint64_t portNameToKtb(const std::string& name, unsigned offset) {
    uint64_t packed = 0;
    for (unsigned i = 0; i < 6; ++i) {
        size_t at = static_cast<size_t>(offset) + i;
        // Positions past the end of the name give 0, so an offset at or beyond the name's length
        // packs to 0.
        uint64_t byte = at < name.size() ? static_cast<unsigned char>(name[at]) : 0;
        packed |= byte << (40 - 8 * i);
    }
    return packed;
}

} // namespace mwr
