#include "driver/KtbAssembly.h"

#include "korvan/ktbSections.h"

namespace mwr {

const char* const FLASH_RAM_INIT_MARKER = korvan::ktb::FLASH_RAM_INIT_LINE;
const char* const FLASH_NVM_MARKER = korvan::ktb::FLASH_NVM_LINE;

std::string assembleKtb(const std::string& ram, const std::string& flashRamInit,
                        const std::string& flashNvm) {
    return ram + FLASH_RAM_INIT_MARKER + "\n" + flashRamInit + FLASH_NVM_MARKER + "\n" +
           flashNvm;
}

} // namespace mwr
