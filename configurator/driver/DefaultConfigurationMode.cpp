#include "driver/RunModes.h"

#include "driver/KtbAssembly.h"
#include "model/FileHelpers.h"
#include "model/System.h"
#include "tables/DefaultKtbFactory.h"

namespace mwr {

namespace {
const char* const KTB_WRITTEN = "The ktb file can be found here : ";
const char* const DEFAULT_DONE_PREFIX = "Default ";
const char* const DEFAULT_DONE_SUFFIX = " configuration has been generated successfuly.";
} // namespace

int runDefaultConfigurationMode(const DriverSettings& settings, std::ostream& out) {
    // An unknown kind stops here, before any file is touched.
    mwr_default_ktb_factory::TYPE_KTB kind = mwr_default_ktb_factory::strToType(settings.defaultKind);
    RunContext run = runContextFor(settings);
    System system(run);
    mwr_default_ktb_factory::fill_with_default_values(system, kind);
    // The one default bench serves all three configurations of the file.
    std::string ram = system.getKtb();
    std::string flashRamInit = system.getKtb();
    std::string flashNvm = system.getKtb();
    writeFullFile(settings.defaultKtbPath, assembleKtb(ram, flashRamInit, flashNvm));
    out << KTB_WRITTEN << settings.defaultKtbPath << '\n';
    out << DEFAULT_DONE_PREFIX << settings.defaultKind << DEFAULT_DONE_SUFFIX << '\n';
    return 0;
}

} // namespace mwr
