#include "xld_loader.h"

#include "xld_aes.h"
#include "xld_builtin.h"
#include "xld_check_ktb.h"
#include "xld_data.h"
#include "xld_error.h"
#include "xld_eth_interface.h"
#include "xld_interface.h"

#include <openssl/crypto.h>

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

// The block lists and protection records of one run, freed at its end.
struct LoadSession {
    xld_data blocks;
    xld_data nvmBlocks;
    xld_data mmList;
    xld_aes_list *aes = nullptr;
    ~LoadSession() {
        xld_data_free(&blocks);
        xld_data_free(&nvmBlocks);
        xld_data_free(&mmList);
        xld_aes_free(aes);
    }
};

// Progress lines that the KTB form of a dry run leaves out.
void quiet(const xld_itf *options, const char *text) {
    if (!options->ktbForm) {
        std::puts(text);
    }
}

int readSection(xld_data *blocks, const xld_itf *options, int section, int *err) {
    if (xld_data_init(blocks, err) != 0 ||
        xld_data_parse_file(blocks, options->file.c_str(), err, section) != 0) {
        return 1;
    }
    return xld_check_ktb(blocks, err);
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
    OPENSSL_cleanse(key, sizeof key);
    return 0;
}

int memoryCheckOnly(const xld_itf *options, int *err) {
    std::puts(kMemoryCheckStarted);
    for (int section = XLD_SECTION_RAM; section <= XLD_SECTION_NVM; ++section) {
        xld_data blocks;
        int result = readSection(&blocks, options, section, err);
        xld_data_free(&blocks);
        if (result != 0) {
            return 1;
        }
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
    if (xld_itf_check_speed(nullptr, options, err) != 0) {
        return 1;
    }
    std::puts(kVersionVerification);
    if (options->minimalConfig || options->flush) {
        if (xld_data_init(&session.blocks, err) != 0 ||
            xld_data_parse_buffer(&session.blocks, xld_builtin_configuration(),
                                  xld_builtin_configuration_size(), err, XLD_SECTION_RAM) != 0 ||
            xld_check_ktb(&session.blocks, err) != 0 || prepareProtection(session, options, err) != 0) {
            return 1;
        }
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
        if (protect(&session.blocks, session, options, err) != 0 ||
            xld_itf_load_ram(&session.blocks, nullptr, options, session.aes, err) != 0) {
            return 1;
        }
    }
    std::puts(kRetrieveVersion);
    return xld_itf_check_version_hardware(options, err);
}

int resetCards(xld_itf *options, int *err) {
    LoadSession session;
    quiet(options, kResetStarted);
    if (readSection(&session.blocks, options, XLD_SECTION_RAM, err) != 0 ||
        prepareProtection(session, options, err) != 0 ||
        xld_itf_check_speed(&session.blocks, options, err) != 0 ||
        xld_itf_reset(&session.blocks, options, session.aes, err) != 0) {
        return 1;
    }
    quiet(options, kResetSuccess);
    return 0;
}

// Reads and checks the blocks of a section, with the progress lines of a flash operation.
int readFlashSection(xld_data *blocks, const xld_itf *options, int section, int *err) {
    quiet(options, kParseKtb);
    if (xld_data_init(blocks, err) != 0 ||
        xld_data_parse_file(blocks, options->file.c_str(), err, section) != 0) {
        return 1;
    }
    quiet(options, kCheckMemory);
    return xld_check_ktb(blocks, err);
}

int flashLoad(xld_itf *options, LoadSession &session, int *err) {
    quiet(options, kLoadRam);
    if (readFlashSection(&session.blocks, options, XLD_SECTION_FLASH_RAM, err) != 0 ||
        prepareProtection(session, options, err) != 0 ||
        protect(&session.blocks, session, options, err) != 0 ||
        xld_itf_check_speed(&session.blocks, options, err) != 0) {
        return 1;
    }
    quiet(options, kLoad);
    if (xld_itf_load_ram(&session.blocks, &session.mmList, options, session.aes, err) != 0) {
        return 1;
    }
    quiet(options, kFlashNvm);
    if (readFlashSection(&session.nvmBlocks, options, XLD_SECTION_NVM, err) != 0 ||
        protect(&session.nvmBlocks, session, options, err) != 0) {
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
    if (readSection(&session.blocks, options, XLD_SECTION_RAM, err) != 0 ||
        prepareProtection(session, options, err) != 0 ||
        protect(&session.blocks, session, options, err) != 0 ||
        xld_itf_check_speed(&session.blocks, options, err) != 0 ||
        xld_itf_load_ram(&session.blocks, &session.mmList, options, session.aes, err) != 0) {
        return 1;
    }
    quiet(options, kRamSuccess);
    return 0;
}

int loadCards(xld_itf *options, int *err) {
    LoadSession session;
    if (xld_data_init(&session.mmList, err) != 0 ||
        xld_data_parse_for_mm_read(&session.mmList, options->file.c_str(), err) != 0) {
        return 1;
    }
    quiet(options, kInitStarted);
    return options->flash ? flashLoad(options, session, err) : ramLoad(options, session, err);
}

}  // namespace

int korvanSystemInit(xld_itf *options, int *err) {
    if (options == nullptr) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    if (loadMasterKey(options, err) != 0) {
        return 1;
    }
    if (options->listInterfaces) {
        xld_eth_list_interfaces(options->rawSocket ? 1 : 0);
        return 0;
    }
    if (options->checkOnly) {
        return memoryCheckOnly(options, err);
    }
    if (options->hardwareVersion) {
        return hardwareVersion(options, err);
    }
    if (options->flush || options->flushState) {
        return resetCards(options, err);
    }
    return loadCards(options, err);
}
