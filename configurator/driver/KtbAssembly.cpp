#include "driver/KtbAssembly.h"

#include "korvan/ktbSections.h"
#include "driver/SideBySide.h"
#include "model/System.h"

#include <ostream>

namespace mwr {

const char* const FLASH_RAM_INIT_MARKER = korvan::ktb::FLASH_RAM_INIT_LINE;
const char* const FLASH_NVM_MARKER = korvan::ktb::FLASH_NVM_LINE;

namespace {
// The file's parts in file order: each configuration's text, the marker line before each
// flash configuration. The flash NVM text is about as long as the RAM one, the flash RAM
// initialisation text short: a helper renders the flash NVM text while the first two are
// handed on, and it follows them.
template <typename HandOnConfiguration, typename HandOnText>
void inFileOrder(System& ram, System& flashRamInit, System& flashNvm, HandOnConfiguration handOnConfiguration,
                 HandOnText handOnText) {
    std::string flashNvmText;
    runSideBySide({[&] {
                       handOnConfiguration(ram);
                       handOnText(std::string(FLASH_RAM_INIT_MARKER) + '\n');
                       handOnConfiguration(flashRamInit);
                       handOnText(std::string(FLASH_NVM_MARKER) + '\n');
                   },
                   [&] { flashNvm.appendKtb(flashNvmText); }});
    handOnText(flashNvmText);
}
} // namespace

std::string assembleKtb(const std::string& ram, const std::string& flashRamInit,
                        const std::string& flashNvm) {
    return ram + FLASH_RAM_INIT_MARKER + "\n" + flashRamInit + FLASH_NVM_MARKER + "\n" + flashNvm;
}

// The whole file is at most about three times the RAM text: room for it is kept once, so the
// text is not moved as it grows.
std::string assembleKtb(System& ram, System& flashRamInit, System& flashNvm) {
    const size_t CONFIGURATIONS = 3;
    std::string text;
    inFileOrder(
        ram, flashRamInit, flashNvm,
        [&](System& configuration) {
            configuration.appendKtb(text);
            if (&configuration == &ram)
                text.reserve(text.size() * CONFIGURATIONS);
        },
        [&](const std::string& part) { text += part; });
    return text;
}

void writeKtb(System& ram, System& flashRamInit, System& flashNvm, std::ostream& out) {
    inFileOrder(
        ram, flashRamInit, flashNvm, [&](System& configuration) { configuration.writeKtb(out); },
        [&](const std::string& part) { out << part; });
}

} // namespace mwr
