#include "driver/KtbAssembly.h"

#include "korvan/ktbSections.h"
#include "driver/SideBySide.h"
#include "model/System.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

namespace mwr {

const char* const FLASH_RAM_INIT_MARKER = korvan::ktb::FLASH_RAM_INIT_LINE;
const char* const FLASH_NVM_MARKER = korvan::ktb::FLASH_NVM_LINE;

namespace {
const std::string FLASH_RAM_INIT_LINE = std::string(FLASH_RAM_INIT_MARKER) + '\n';
const std::string FLASH_NVM_LINE = std::string(FLASH_NVM_MARKER) + '\n';

// The file's parts in file order: each configuration's text, the marker line before each
// flash configuration. The three texts are about as long as each other: a helper renders
// the flash NVM text while the first two are handed on, and it follows them.
template <typename HandOnConfiguration, typename HandOnText>
void inFileOrder(System& ram, System& flashRamInit, System& flashNvm, HandOnConfiguration handOnConfiguration,
                 HandOnText handOnText) {
    std::string flashNvmText;
    runSideBySide({[&] {
                       handOnConfiguration(ram);
                       handOnText(FLASH_RAM_INIT_LINE);
                       handOnConfiguration(flashRamInit);
                       handOnText(FLASH_NVM_LINE);
                   },
                   [&] { flashNvm.appendKtb(flashNvmText); }});
    handOnText(flashNvmText);
}

// The same parts when one System is both the RAM and the flash NVM configuration: its text is
// rendered once, while a helper renders the flash RAM initialisation text, and handed on twice.
template <typename HandOnText>
void inFileOrderSharingRam(System& ramAndFlashNvm, System& flashRamInit, HandOnText handOnText) {
    std::string ramText;
    std::string flashRamInitText;
    runSideBySide(
        {[&] { ramAndFlashNvm.appendKtb(ramText); }, [&] { flashRamInit.appendKtb(flashRamInitText); }});
    for (const std::string* part : std::initializer_list<const std::string*>{
             &ramText, &FLASH_RAM_INIT_LINE, &flashRamInitText, &FLASH_NVM_LINE, &ramText})
        handOnText(*part);
}

template <typename HandOnConfiguration, typename HandOnText>
void eachPart(System& ram, System& flashRamInit, System& flashNvm, HandOnConfiguration handOnConfiguration,
              HandOnText handOnText) {
    if (&flashNvm == &ram)
        inFileOrderSharingRam(ram, flashRamInit, handOnText);
    else
        inFileOrder(ram, flashRamInit, flashNvm, handOnConfiguration, handOnText);
}
} // namespace

// Tables a quiet run made while reading cost nothing here; a System serving as two
// configurations is prepared once.
void prepareKtb(System& ram, System& flashRamInit, System& flashNvm) {
    std::vector<System*> distinct;
    std::vector<std::function<void()>> pieces;
    for (System* configuration : {&ram, &flashRamInit, &flashNvm}) {
        if (std::find(distinct.begin(), distinct.end(), configuration) != distinct.end())
            continue;
        distinct.push_back(configuration);
        pieces.push_back([configuration] { configuration->prepareConfTables(); });
    }
    runSideBySide(pieces);
}

std::string assembleKtb(const std::string& ram, const std::string& flashRamInit,
                        const std::string& flashNvm) {
    return ram + FLASH_RAM_INIT_MARKER + "\n" + flashRamInit + FLASH_NVM_MARKER + "\n" + flashNvm;
}

// The whole file is at most about three times the RAM text: room for it is kept once, so the
// text is not moved as it grows.
std::string assembleKtb(System& ram, System& flashRamInit, System& flashNvm) {
    const size_t CONFIGURATIONS = 3;
    std::string text;
    eachPart(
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
    eachPart(
        ram, flashRamInit, flashNvm, [&](System& configuration) { configuration.writeKtb(out); },
        [&](const std::string& part) { out << part; });
}

} // namespace mwr
