#include "driver/KtbAssembly.h"

namespace mwr {

const char* const FLASH_RAM_INIT_MARKER = "// FLASH RAM INIT\n";
const char* const FLASH_NVM_MARKER = "// FLASH NVM\n";

std::string assembleKtb(const std::string& ram, const std::string& flashRamInit,
                        const std::string& flashNvm) {
    return ram + FLASH_RAM_INIT_MARKER + flashRamInit + FLASH_NVM_MARKER + flashNvm;
}

} // namespace mwr
