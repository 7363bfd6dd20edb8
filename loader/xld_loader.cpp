/*
 * Runs the one loader operation that the options select, after loading the optional master key:
 * listing interfaces, checking memory ranges, reading the hardware version, resetting the cards,
 * or loading the RAM or flash configuration. For operations that use a file, a LoadSession holds
 * the KTB text (read and checked once), the parsed block lists and the protection records. Each
 * section an operation sends is parsed and checked before the first frame goes out, then encrypted
 * when AES is asked for, then handed to the interface. On failure, context lines name the file
 * line, the reason and, for cards that cannot be opened, the device.
 */
#include "xld_loader.h"

#include "xld_aes.h"
#include "xld_builtin.h"
#include "xld_check_ktb.h"
#include "xld_data.h"
#include "xld_eth_interface.h"
#include "xld_interface.h"
#include "xld_ktb_file.h"

#include <openssl/crypto.h>
#include <sys/stat.h>

#include <cstdio>

namespace {

const char kMemoryCheckStarted[] = "> System memory check only started";
const char kMemoryCheckSuccess[] = "Memory check success";
const char kVersionVerification[] = "> System hardware version verification";
const char kLoadingForVersion[] = "> Loading the datas for hardware version verification";
const char kLoadingDefault[] = "> Loading a default set of data for hardware version verification";
const char kRecoveryMode[] = "You need to put your device in recovery mode\n(press enter when it is done)";
const char kRetrieveVersion[] = "> Retrieve hardware version";
const char kResetStarted[] = "> System reset started";
const char kResetSuccess[] = "Reset success";
const char kInitStarted[] = "> System init started";
const char kLoadRam[] = "> Load Ram";
const char kParseKtb[] = ">> Parse ktb";
const char kCheckMemory[] = ">> Check Memory";
const char kLoad[] = ">> Load";
const char kFlashNvm[] = "> Flash NVM";
const char kLoadNvm[] = ">> Load NVM";
const char kNvmSuccess[] = "NVM Flash success";
const char kRamSuccess[] = "RAM Flash success";

// Context lines of a refused file.
const char kFileReason[] = "  %s: %s";
const char kLineBlame[] = "  at %s, line %d: %s";
const char kReason[] = "  %s";
const char kEmptyFile[] = "the file is empty: nothing to load";
const char kNothingToCheck[] = "no section holds a block: nothing to check";
// Indexed by the section number, so the entries must stay in the order of the RAM, flash RAM and
// NVM section constants.
const char *const kEmptySection[] = {
    "the RAM configuration holds no configuration word: nothing to load",
    "the flash RAM initialisation (after \"// FLASH RAM INIT\") holds no configuration word: "
    "nothing to load",
    "the flash NVM configuration (after \"// FLASH NVM\") holds no configuration word for a "
    "card to flash: nothing to load",
};

// Context lines of a card or interface that cannot be opened.
const char kDevice[] = "  device: %s";
const char kDeviceIndex[] = "  device: card index %s (%s)";
const char kInterface[] = "  interface: %s";
const char kKeyFile[] = "  key file: %s";
const char kDevicePrefix[] = "/dev/korvan";
const char kVirtualCardHint[] =
    "  there is no device file %s: for a virtual card, start korvan_vcard and check that "
    "KORVAN_VCARD_DIR is the folder it was started with";
const char kCardNotAnswering[] =
    "  the card does not answer: %s is there but nothing answered the open in time";

std::string formatted(const char *pattern, const std::string &first,
                      const std::string &second = std::string()) {
    // A pattern with a single %s ignores the second argument, and a line longer than the buffer is
    // cut short.
    char line[1024];
    std::snprintf(line, sizeof line, pattern, first.c_str(), second.c_str());
    return line;
}

// Names the card or interface an operation could not open. Without a device file the
// card is a virtual one, whose socket only the virtual card makes.
void explainDevice(const xld_itf *options, int err, xld_context *context) {
    const std::string &name = options->interfaceName;
    // Only an Ethernet open failure or a PCI init failure names a device; any other error adds
    // nothing.
    if (err == XLD_ERR_ETH_OPEN) {
        context->push_back(formatted(kInterface, name));
        return;
    }
    if (err != XLD_ERR_PCI_INIT) {
        return;
    }
    std::string device = name;
    // A bare number is a card index, so "0" is shown together with the device file "/dev/korvan0".
    // Any other name is used as the device path itself.
    if (isANumber(name.c_str()) != 0) {
        device = kDevicePrefix + name;
        context->push_back(formatted(kDeviceIndex, name, device));
    } else {
        context->push_back(formatted(kDevice, name));
    }
    // The hint follows what the driver found: a device that is missing, or one that is there
    // but does not answer (a stopped card whose socket is still in place).
    const korvanU32 driverError = xld_last_open_error();
    if (driverError == KORVAN_ERR_LINK_LOST || driverError == KORVAN_ERR_WAIT_TIMEOUT) {
        context->push_back(formatted(kCardNotAnswering, device));
        return;
    }
    struct stat info;
    // stat is consulted only when the driver reported no device, and the hint is added only when
    // nothing exists at that path.
    if (driverError == KORVAN_ERR_NO_DEVICE && stat(device.c_str(), &info) != 0) {
        context->push_back(formatted(kVirtualCardHint, device));
    }
}

// The KTB text of a run, its block lists and protection records, freed at its end.
struct LoadSession {
    std::string path;
    std::string text;
    xld_data blocks;
    xld_data nvmBlocks;
    xld_data mmList;
    xld_aes_list *aes = nullptr;
    xld_context *context = nullptr;
    ~LoadSession() {
        xld_data_free(&blocks);
        xld_data_free(&nvmBlocks);
        xld_data_free(&mmList);
        xld_aes_free(aes);
    }

    void explain(const char *pattern, const std::string &detail) {
        if (context != nullptr) {
            char line[1024];
            std::snprintf(line, sizeof line, pattern, path.c_str(), detail.c_str());
            context->push_back(line);
        }
    }
    // The file line is added only when the position names one (line above 0), and the reason only
    // when it is not empty. A parse failure blamed with an empty reason therefore gives just the
    // line.
    void blame(const xld_text_position &where, const std::string &reason) {
        if (context == nullptr) {
            return;
        }
        if (where.line > 0) {
            char line[1024];
            std::snprintf(line, sizeof line, kLineBlame, path.c_str(), where.line, where.text.c_str());
            context->push_back(line);
        }
        if (!reason.empty()) {
            char line[1024];
            std::snprintf(line, sizeof line, kReason, reason.c_str());
            context->push_back(line);
        }
    }
};

// Progress lines that the KTB form of a dry run leaves out.
void quiet(const xld_itf *options, const char *text) {
    // ktbForm is set by -e, so a -e run prints only its KTB output and no progress lines.
    if (!options->ktbForm) {
        std::puts(text);
    }
}

// Reads the whole file once and checks it before anything is sent: a file that cannot
// be read, is empty, or is cut in the middle of a block is refused.
int readKtbFile(LoadSession &session, int *err) {
    std::string reason;
    if (xld_ktb_read_file(session.path.c_str(), &session.text, &reason, err) != 0) {
        session.explain(kFileReason, reason);
        return 1;
    }
    // Tested before the whole-text check so that an empty file gets its own reason, with the
    // bad-format error.
    if (session.text.empty()) {
        session.explain(kFileReason, kEmptyFile);
        *err = XLD_ERR_BAD_FORMAT;
        return 1;
    }
    xld_text_position where;
    if (xld_ktb_check_whole(session.text, &where, &reason, err) != 0) {
        session.blame(where, reason);
        return 1;
    }
    return 0;
}

// Reads one section of the run's text and checks its route ranges.
int readSection(LoadSession &session, xld_data *blocks, int section, int *err) {
    xld_text_position where;
    if (xld_data_init(blocks, err) != 0 ||
        xld_data_parse_text(blocks, session.text, err, section, &where) != 0) {
        // The reason is left empty: only the position the parser found is reported.
        session.blame(where, std::string());
        return 1;
    }
    return xld_check_ktb(blocks, err);
}

// Whether a section holds configuration words that its operation sends. Headers without
// words send nothing of use, and the blocks of the host's PCI card are never flashed.
bool sendsSomething(const xld_data &blocks, int section) {
    for (const xld_block &block : blocks.blocks) {
        // In the NVM section a PCI block with words does not count, so a section holding only PCI
        // blocks and flash-format blocks sends nothing.
        bool flashed = section != XLD_SECTION_NVM || !block.isPci;
        if (!block.isFlashFormat && block.length() > 0 && flashed) {
            return true;
        }
    }
    return false;
}

// A section the operation sends must hold something to send.
int readSectionToSend(LoadSession &session, xld_data *blocks, int section, int *err) {
    if (readSection(session, blocks, section, err) != 0) {
        return 1;
    }
    if (!sendsSomething(*blocks, section)) {
        session.explain(kFileReason, kEmptySection[section]);
        *err = XLD_ERR_BAD_FORMAT;
        return 1;
    }
    return 0;
}

int loadMasterKey(const xld_itf *options, int *err) {
    if (options->keyFile.empty()) {
        return 0;
    }
    uint8_t key[XLD_AES_KEY_SIZE];
    if (xld_aes_read_key_file(options->keyFile.c_str(), key, err) != 0) {
        return 1;
    }
    xld_aes_set_master_key(key);
    // The stack copy of the key is wiped as soon as it has been set as the master key.
    OPENSSL_cleanse(key, sizeof key);
    return 0;
}

int memoryCheckOnly(LoadSession &session, int *err) {
    std::puts(kMemoryCheckStarted);
    if (readKtbFile(session, err) != 0) {
        return 1;
    }
    bool checked = false;
    for (int section = XLD_SECTION_RAM; section <= XLD_SECTION_NVM; ++section) {
        xld_data blocks;
        int result = readSection(session, &blocks, section, err);
        // Counted before the section's result is tested, and each section is freed right after.
        // Only one section's blocks are held at a time, and the first failing section ends the
        // check.
        checked = checked || blocks.count() > 0;
        xld_data_free(&blocks);
        if (result != 0) {
            return 1;
        }
    }
    if (!checked) {
        session.explain(kFileReason, kNothingToCheck);
        *err = XLD_ERR_BAD_FORMAT;
        return 1;
    }
    std::puts(kMemoryCheckSuccess);
    return 0;
}

int prepareProtection(LoadSession &session, const xld_itf *options, int *err) {
    return options->aes ? xld_aes_init(&session.aes, &session.blocks, err) : 0;
}

int protect(xld_data *blocks, LoadSession &session, const xld_itf *options, int *err) {
    return options->aes ? xld_data_encrypt(blocks, session.aes, err) : 0;
}

int hardwareVersion(xld_itf *options, int *err) {
    LoadSession session;
    // Checked with no blocks, because this path may read no file at all.
    if (xld_itf_check_speed(nullptr, options, err) != 0) {
        return 1;
    }
    std::puts(kVersionVerification);
    // With -VV or -f, the built-in configuration is parsed as a RAM section, the cards are reset
    // first under -f, and the configuration is loaded once the user has put the device in recovery
    // mode and pressed enter. Otherwise the version is read straight away.
    if (options->minimalConfig || options->flush) {
        if (xld_data_init(&session.blocks, err) != 0 ||
            xld_data_parse_buffer(&session.blocks, xld_builtin_configuration(),
                                  xld_builtin_configuration_size(), err, XLD_SECTION_RAM) != 0 ||
            xld_check_ktb(&session.blocks, err) != 0 || prepareProtection(session, options, err) != 0) {
            return 1;
        }
        // The state check is turned off for the rest of the run before anything is sent.
        options->skipStateCheck = true;
        if (options->flush) {
            std::puts(kLoadingForVersion);
            if (xld_itf_reset(&session.blocks, options, session.aes, err) != 0) {
                return 1;
            }
        }
        std::puts(kLoadingDefault);
        std::puts(kRecoveryMode);
        std::fflush(stdout);
        std::getchar();
        // Encryption comes after the reset, which receives the blocks unencrypted along with the
        // protection records.
        if (protect(&session.blocks, session, options, err) != 0 ||
            xld_itf_load_ram(&session.blocks, nullptr, options, session.aes, err) != 0) {
            return 1;
        }
    }
    std::puts(kRetrieveVersion);
    return xld_itf_check_version_hardware(options, err);
}

int resetCards(xld_itf *options, LoadSession &session, int *err) {
    quiet(options, kResetStarted);
    // Only the RAM section is read, and it must hold words to send. The protection records are
    // built from it before the speed check and the reset.
    if (readKtbFile(session, err) != 0 ||
        readSectionToSend(session, &session.blocks, XLD_SECTION_RAM, err) != 0 ||
        prepareProtection(session, options, err) != 0 ||
        xld_itf_check_speed(&session.blocks, options, err) != 0 ||
        xld_itf_reset(&session.blocks, options, session.aes, err) != 0) {
        return 1;
    }
    quiet(options, kResetSuccess);
    return 0;
}

// The flash load: the flash RAM initialisation into RAM, then the NVM configuration into
// flash. Both sections were read and checked before anything was sent.
int flashLoad(xld_itf *options, LoadSession &session, int *err) {
    quiet(options, kLoadRam);
    quiet(options, kParseKtb);
    quiet(options, kCheckMemory);
    // The protection records are built from the flash RAM blocks and used for both sections. The
    // speed check looks at the flash RAM blocks only.
    if (prepareProtection(session, options, err) != 0 ||
        protect(&session.blocks, session, options, err) != 0 ||
        xld_itf_check_speed(&session.blocks, options, err) != 0) {
        return 1;
    }
    quiet(options, kLoad);
    // The RAM part must succeed before the NVM part starts. The memory-read list goes only to the
    // RAM load.
    if (xld_itf_load_ram(&session.blocks, &session.mmList, options, session.aes, err) != 0) {
        return 1;
    }
    quiet(options, kFlashNvm);
    quiet(options, kParseKtb);
    quiet(options, kCheckMemory);
    if (protect(&session.nvmBlocks, session, options, err) != 0) {
        return 1;
    }
    quiet(options, kLoadNvm);
    if (xld_itf_load_nios(&session.nvmBlocks, options, session.aes, err) != 0) {
        return 1;
    }
    quiet(options, kNvmSuccess);
    return 0;
}

int ramLoad(xld_itf *options, LoadSession &session, int *err) {
    quiet(options, kLoadRam);
    if (prepareProtection(session, options, err) != 0 ||
        protect(&session.blocks, session, options, err) != 0 ||
        xld_itf_check_speed(&session.blocks, options, err) != 0 ||
        xld_itf_load_ram(&session.blocks, &session.mmList, options, session.aes, err) != 0) {
        return 1;
    }
    quiet(options, kRamSuccess);
    return 0;
}

// Everything a load needs is read and checked before the first frame goes out.
int readForLoad(const xld_itf *options, LoadSession &session, int *err) {
    xld_text_position where;
    if (readKtbFile(session, err) != 0) {
        return 1;
    }
    // The memory-read list is built from the whole text before any section is read, and a parse
    // failure is blamed at the position the parser reports.
    if (xld_data_init(&session.mmList, err) != 0 ||
        xld_data_parse_for_mm_read_text(&session.mmList, session.text, err, &where) != 0) {
        session.blame(where, std::string());
        return 1;
    }
    if (!options->flash) {
        return readSectionToSend(session, &session.blocks, XLD_SECTION_RAM, err);
    }
    // A flash load needs words to send in both the flash RAM and NVM sections. The NVM section is
    // not read at all once the flash RAM section fails.
    return readSectionToSend(session, &session.blocks, XLD_SECTION_FLASH_RAM, err) != 0 ||
                   readSectionToSend(session, &session.nvmBlocks, XLD_SECTION_NVM, err) != 0
               ? 1
               : 0;
}

int loadCards(xld_itf *options, LoadSession &session, int *err) {
    if (readForLoad(options, session, err) != 0) {
        return 1;
    }
    quiet(options, kInitStarted);
    return options->flash ? flashLoad(options, session, err) : ramLoad(options, session, err);
}

int runOperation(xld_itf *options, int *err, xld_context *context) {
    // The key file is loaded before every operation, listing included, so a bad key file stops
    // even -l.
    if (loadMasterKey(options, err) != 0) {
        if (context != nullptr) {
            context->push_back(formatted(kKeyFile, options->keyFile));
        }
        return 1;
    }
    if (options->listInterfaces) {
        xld_eth_list_interfaces(options->rawSocket ? 1 : 0);
        return 0;
    }
    LoadSession session;
    session.path = options->file;
    session.context = context;
    // Order of precedence is -c, then -V or -VV, then -f or -F, then a load. The hardware version
    // path uses its own session, so it reads no file and adds no file context.
    if (options->checkOnly) {
        return memoryCheckOnly(session, err);
    }
    if (options->hardwareVersion) {
        return hardwareVersion(options, err);
    }
    if (options->flush || options->flushState) {
        return resetCards(options, session, err);
    }
    return loadCards(options, session, err);
}

} // namespace

int korvanSystemInit(xld_itf *options, int *err, xld_context *context) {
    if (options == nullptr) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    int result = runOperation(options, err, context);
    // explainDevice runs after any failure, but it adds lines only for the two open errors.
    if (result != 0 && context != nullptr) {
        explainDevice(options, *err, context);
    }
    return result;
}
