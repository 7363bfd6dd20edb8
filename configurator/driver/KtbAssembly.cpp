#include "driver/KtbAssembly.h"

#include "korvan/ktbSections.h"
#include "model/System.h"

namespace mwr {

const char* const FLASH_RAM_INIT_MARKER = korvan::ktb::FLASH_RAM_INIT_LINE;
const char* const FLASH_NVM_MARKER = korvan::ktb::FLASH_NVM_LINE;

std::string assembleKtb(const std::string& ram, const std::string& flashRamInit,
                        const std::string& flashNvm) {
    return ram + FLASH_RAM_INIT_MARKER + "\n" + flashRamInit + FLASH_NVM_MARKER + "\n" +
           flashNvm;
}

// The flash configurations are about as long as the RAM one: room for all three is kept
// once, so the text is not moved as it grows.
std::string assembleKtb(System& ram, System& flashRamInit, System& flashNvm) {
    const size_t CONFIGURATIONS = 3;
    std::string text;
    ram.appendKtb(text);
    text.reserve(text.size() * CONFIGURATIONS);
    text += FLASH_RAM_INIT_MARKER;
    text += '\n';
    flashRamInit.appendKtb(text);
    text += FLASH_NVM_MARKER;
    text += '\n';
    flashNvm.appendKtb(text);
    return text;
}

} // namespace mwr
