/*
 * The marker lines of a KTB file. The file holds three configuration texts in a fixed
 * order (RAM, flash RAM initialisation, flash NVM); the configurator writes the two marker
 * lines between them and the loader finds the sections by the start of those lines. Files
 * of the older card generation name the NVM section "// FLASH NIOS".
 */
#ifndef KORVAN_KTBSECTIONS_H
#define KORVAN_KTBSECTIONS_H

namespace korvan::ktb {

// Written before the flash RAM initialisation and the flash NVM configurations.
inline constexpr char FLASH_RAM_INIT_LINE[] = "// FLASH RAM INIT";
inline constexpr char FLASH_NVM_LINE[] = "// FLASH NVM";

// What a reader looks for at the start of a line.
inline constexpr char FLASH_RAM_PREFIX[] = "// FLASH RAM";
inline constexpr char FLASH_NIOS_PREFIX[] = "// FLASH NIOS";
inline constexpr const char *FLASH_NVM_PREFIX = FLASH_NVM_LINE;

} // namespace korvan::ktb

#endif /* KORVAN_KTBSECTIONS_H */
