#pragma once
// The configuration file holds three configuration texts in a fixed order: RAM, flash RAM
// initialisation, flash NVM. The loader finds the last two by their marker lines.
#include <iosfwd>
#include <string>

namespace mwr {

class System;

extern const char* const FLASH_RAM_INIT_MARKER;
extern const char* const FLASH_NVM_MARKER;

// Makes every card table the file needs, the three configurations side by side, and throws
// the first error the file's text would meet in file order. Once it passed, rendering the
// text meets no error of the configurations.
void prepareKtb(System& ram, System& flashRamInit, System& flashNvm);

std::string assembleKtb(const std::string& ram, const std::string& flashRamInit, const std::string& flashNvm);
// The same file rendered from the three configurations straight into one text.
std::string assembleKtb(System& ram, System& flashRamInit, System& flashNvm);
// The same file written to out, never held whole: at most two of its texts are held at a
// time, while they are rendered side by side.
void writeKtb(System& ram, System& flashRamInit, System& flashNvm, std::ostream& out);

} // namespace mwr
