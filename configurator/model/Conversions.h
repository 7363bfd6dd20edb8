#pragma once
// Conversions between the texts of the bench document and numbers, and the number forms
// written in the configuration file. Every failure is thrown as a plain std::string.
#include <cstdint>
#include <string>

namespace mwr {

// Base 16 always, optional "0x"/"0X" prefix, the whole text must be a number; an empty text
// gives 0; a null text throws. The 32-bit forms keep the low 32 bits of the value read.
uint64_t hexStrToUInt64(const char* text);
uint32_t hexStrToUInt(const char* text);
int32_t hexStrToInt(const char* text);

// PCI timer period in milliseconds: decimal, "0x" hexadecimal or leading-0 octal; only
// 0, 1, 2, 4, 8, 16, 32, 64 and 128 are periods a card timer can run.
uint16_t strToTimer(const char* text);
uint32_t timerToMicroSec(uint32_t value);

bool onOffStrToBool(const char* text);
bool yesNoStrToBool(const char* text);

// "AA:BB:CC:DD:EE:FF" and "192.168.1.2" to their numeric forms.
uint64_t MACAddrToHex64(const std::string& text);
uint32_t IPV4toHex32(const std::string& text);

bool isBroadcastIp(uint32_t address, uint32_t mask);
bool floatEqual(double a, double b);

// A configuration word: 16 upper-case hexadecimal digits, zero-filled, no prefix.
std::string hexUintToStr(uint64_t value);
// The same digits appended to out: a KTB holds millions of words.
void appendHexUint(std::string& out, uint64_t value);
// "0x" and at least two upper-case hexadecimal digits (0x05, 0x1A3).
std::string hexUintToStrComment(uint16_t value);

// Six characters of a port name from offset, packed from bits 47..40 down to 7..0; bytes
// are taken as unsigned, missing characters are 0.
uint64_t portNameToKtb(const std::string& name, unsigned offset);

} // namespace mwr
