#include "driver/KtbAssembly.h"

#include "korvan/ktbSections.h"
#include "model/System.h"

#include <ostream>

namespace mwr {

const char* const FLASH_RAM_INIT_MARKER = korvan::ktb::FLASH_RAM_INIT_LINE;
const char* const FLASH_NVM_MARKER = korvan::ktb::FLASH_NVM_LINE;

namespace {
// The file's parts in file order: each configuration's text, the marker line before each
// flash configuration.
template <typename AddConfiguration, typename AddMarker>
void inFileOrder(System& ram, System& flashRamInit, System& flashNvm, AddConfiguration addConfiguration,
                 AddMarker addMarker) {
    addConfiguration(ram);
    addMarker(FLASH_RAM_INIT_MARKER);
    addConfiguration(flashRamInit);
    addMarker(FLASH_NVM_MARKER);
    addConfiguration(flashNvm);
}
} // namespace

std::string assembleKtb(const std::string& ram, const std::string& flashRamInit,
                        const std::string& flashNvm) {
    return ram + FLASH_RAM_INIT_MARKER + "\n" + flashRamInit + FLASH_NVM_MARKER + "\n" + flashNvm;
}

// The flash configurations are about as long as the RAM one: room for all three is kept
// once, so the text is not moved as it grows.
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
        [&](const char* marker) {
            text += marker;
            text += '\n';
        });
    return text;
}

void writeKtb(System& ram, System& flashRamInit, System& flashNvm, std::ostream& out) {
    inFileOrder(
        ram, flashRamInit, flashNvm, [&](System& configuration) { configuration.writeKtb(out); },
        [&](const char* marker) { out << marker << '\n'; });
}

} // namespace mwr
