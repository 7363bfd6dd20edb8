// Flash loading of the NVM section, the flash-state and hardware-version reads, and the
// link speed check.
#include "xld_card_state.h"
#include "xld_error.h"
#include "xld_interface.h"

#include <korvutil.h>
#include <korvutilFrame.h>

#include <cstdio>
#include <cstring>

namespace {

const char kNvmFlashHeader[] = "//FLASH NVM\n";
const char kFlashFormatHeader[] = "//SES BLOCK FORMAT FLASH 0x%x\n";
const char kComsetHeader[] = "//INIT COMSET 0x%x 0x%x\n";
const char kBaseStationHeader[] = "//INIT BASE STATION 0x%x\n";
const char kSendingFlash[] = "Sending block for flash id : 0x%x";
const char kSesBlock[] = " SES BLOCK\n";
const char kFlashComset[] = " 0x%x\n";
const char kNvmFlash[] = "NVM flash : ";
const char kWaitKey[] = "System is waiting for the user to press a key, in order to continue to proceed...";
const char kNoFlashResponse[] = "Error receiving response from flash comset";
const char kFlashStatus[] = "Flash Status : ";
// Indexed by error bit position, bit 0 first, as getFlashError reads them.
const char *const kFlashErrorLines[] = {"\t\t - Read CRC error", "\t\t - Read number sequence error",
                                        "\t\t - Read Timeout error", "\t\t - Write CRC error",
                                        "\t\t - Write number sequence error"};
const char kVersionLine[] = "Version HARDWARE 0x%x : %08x\n";
const char kNoSpeedDry[] = "No speed check realized on dry mode";
const char kNoSpeedKorvan[] = "No speed check realized on KorvaN";

// Each poll sleeps twice in xSleep, so 2500 polls wait about 2500 × 200 ms = 500 s, plus the reads
// themselves.
const int kFlashPolls = 2500;
const int kFlashByte = KVU_STATE_OFF_FLASH;
const int kFlashErrorBits = 5;

// Initialises the request to XLD_MM_REQUEST_LENGTH bytes for id, with the selector filled in. A
// failed init always reports XLD_ERR_MEMORY.
int makeRequest(xld_block *request, uint32_t id, uint8_t selector, int *err) {
    if (xld_block_init(request, XLD_MM_REQUEST_LENGTH, err) != 0) {
        *err = XLD_ERR_MEMORY;
        return 1;
    }
    request->id = id;
    xld_fill_read_request(request, selector);
    return 0;
}

// For example, bytes 12 34 56 78 give 0x12345678.
uint32_t bigEndian32(const uint8_t *bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

// One flash-state read of a card; the stamp and error bits of its answer.
struct FlashState {
    unsigned stamp = 0;
    unsigned errors = 0;
};

// Reads with block.index as sequence; xld_memory_read sends an index of 0 as 1. In a dry run the
// answer stays zero, so errors come out 0, and the stamp is set to index + 1 so a wait ends at
// once.
int checkFlashStamp(xld_card_link &link, const xld_block &block, FlashState *state, int *err) {
    xld_block request;
    if (makeRequest(&request, block.id, XLD_READ_FLASH, err) != 0) {
        return 1;
    }
    uint8_t answer[XLD_ANSWER_SIZE] = {};
    if (xld_memory_read(link, request, block.equipmentId, block.cardId, block.index, answer, err) != 0) {
        return 1;
    }
    if (link.showsFlashState() && !link.options().ktbForm) {
        for (uint8_t byte : answer) {
            std::printf("%02x ", byte);
        }
        std::putchar('\n');
    }
    // A dry run has no answer: the block counts as accepted.
    state->stamp = link.dryRun() ? block.index + 1u : getFlashStamp(answer);
    state->errors = getFlashError(answer);
    return 0;
}

// A poll that could not even send its request: the card cannot be reached at all, so more
// polls would only wait in vain.
bool unreachable(int readError) {
    // XLD_ERR_KORVAN_TRANSMIT and XLD_ERR_ETH_SEND are the send failures of the two links.
    return readError == XLD_ERR_KORVAN_TRANSMIT || readError == XLD_ERR_ETH_SEND;
}

// NVM procedure: poll the flash state until the card's stamp moves past the block. A poll
// without answer counts as a poll; one that cannot be sent ends the load.
int waitForStamp(xld_card_link &link, const xld_block &block, int *err) {
    // A block is accepted when the stamp equals its index + 1; block index 5 needs stamp 6. Any
    // error bit fails at once with XLD_ERR_FLASH_WRITE. A read that fails for any reason other
    // than sending only uses up a poll.
    for (int poll = 0; poll < kFlashPolls; ++poll) {
        xSleep();
        FlashState state;
        int readError = XLD_NO_ERROR;
        int read = checkFlashStamp(link, block, &state, &readError);
        if (read != 0 && unreachable(readError)) {
            *err = readError;
            return 1;
        }
        if (read == 0) {
            if (state.errors != 0) {
                *err = XLD_ERR_FLASH_WRITE;
                return 1;
            }
            if (state.stamp == block.index + 1u) {
                return 0;
            }
        }
        xSleep();
    }
    std::puts(kNoFlashResponse);
    *err = XLD_ERR_ETH_RECEIVE;
    return 1;
}

void announceFlashBlock(const xld_card_link &link, const xld_block &block) {
    // KTB form picks a header by block type: flash format, then a nonzero comset, else base
    // station. The plain form prints the id the link chooses.
    if (link.options().ktbForm) {
        if (block.isFlashFormat) {
            std::printf(kFlashFormatHeader, block.id);
        } else if (block.comset != 0) {
            std::printf(kComsetHeader, block.comset, block.id);
        } else {
            std::printf(kBaseStationHeader, block.id);
        }
        return;
    }
    std::printf(kSendingFlash, link.flashAnnouncedId(block));
    if (block.isFlashFormat) {
        std::fputs(kSesBlock, stdout);
    } else {
        std::printf(kFlashComset, block.comset);
    }
}

// The frame of one flash block, for the card's flash channel (its id + 1).
int buildFlashFrame(const xld_card_link &link, const xld_block &block, uint32_t sequence, xld_aes_list *aes,
                    uint8_t *frame, int *err) {
    const xld_itf &options = link.options();
    int kind = block.isFlashFormat ? KVU_KIND_FLASH_BLOCK : KVU_KIND_CONFIG_BLOCK;
    const uint8_t *payload = block.data.data();
    int length = block.length();
    // With AES on, a flash-format block sends its AES record's authentication request instead of
    // its data, and a missing record fails with XLD_ERR_FRAME. Configuration blocks always send
    // their data.
    if (block.isFlashFormat && options.aes) {
        const xld_aes *record = get_xld_aes_by_id(aes, block.id);
        if (record == nullptr) {
            *err = XLD_ERR_FRAME;
            return -1;
        }
        kind = KVU_KIND_AUTHENTICATION;
        payload = record->authRequest;
        length = XLD_AES_AUTH_REQUEST_SIZE;
    }
    xld_frame_numbers numbers;
    // The flash channel is the block id + 1; block 0x100 goes to 0x101.
    numbers.id = block.id + 1;
    numbers.sequence = sequence;
    numbers.index = block.index;
    numbers.count = block.count;
    numbers.isProtected = options.aes;
    numbers.tag = block.tag;
    int size = link.build(kind, payload, length, numbers, frame);
    if (size < 0) {
        *err = link.frameError();
    }
    // Returns the frame length, or a negative value after setting *err.
    return size;
}

// Exactly one wait applies, in this priority: a key press when waitUser is set, then stamp polling
// for NVM flashing, then the link's Nios answer.
int waitForCard(xld_card_link &link, const xld_block &block, int *err) {
    if (link.options().waitUser) {
        std::puts(kWaitKey);
        std::fflush(stdout);
        std::getchar();
        return 0;
    }
    if (link.options().flashNvm) {
        return waitForStamp(link, block, err);
    }
    return link.waitForNiosAnswer(block.id, err);
}

int flashBlock(xld_card_link &link, const xld_block &block, uint32_t sequence, xld_aes_list *aes, int *err) {
    announceFlashBlock(link, block);
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    int length = buildFlashFrame(link, block, sequence, aes, frame, err);
    if (length < 0) {
        return 1;
    }
    // A dry run only prints. Links that show flash state then make one stamp read, which in a dry
    // run only prints its request.
    if (link.dryRun()) {
        if (link.showsFlashState() && !link.options().ktbForm) {
            std::fputs(kNvmFlash, stdout);
        }
        xld_print_frame(frame, length, link.options().ktbForm);
        FlashState state;
        return link.showsFlashState() ? checkFlashStamp(link, block, &state, err) : 0;
    }
    // Sent to the flash channel, id + 1.
    if (link.send(block.id + 1, frame, length, block.name, XLD_SEND_FLASH, err) != 0) {
        return 1;
    }
    return waitForCard(link, block, err);
}

// A link that is down gives XLD_ERR_ETH_OPEN and an unknown speed gives XLD_ERR_CABLE, both before
// blocks are looked at. Each first-switch block with a nonzero speed must match the link: for
// example, block speed 1000 on a 100 Mbit/s link gives XLD_ERR_SPEED_MISMATCH.
int checkSpeed(xld_data *blocks, int speed, int *err) {
    if (speed == XLD_SPEED_DOWN) {
        *err = XLD_ERR_ETH_OPEN;
        return 1;
    }
    if (speed == XLD_SPEED_UNKNOWN) {
        *err = XLD_ERR_CABLE;
        return 1;
    }
    if (blocks == nullptr) {
        return 0;
    }
    for (const xld_block &block : blocks->blocks) {
        if (block.id == XLD_ID_FIRST_SWITCH && block.speed != 0 && block.speed != speed) {
            *err = XLD_ERR_SPEED_MISMATCH;
            return 1;
        }
    }
    return 0;
}

} // namespace

unsigned getFlashStamp(const uint8_t *answer) {
    // A 10-bit stamp: bits 0–1 of the flash byte are its high bits and the next byte its low ones.
    // For example, bytes 0x05 and 0x10 give 1 × 256 + 16 = 272.
    return (answer[kFlashByte] & 3u) * 256u + answer[kFlashByte + 1];
}

unsigned getFlashError(const uint8_t *answer) {
    // Bits 2–6 of the flash byte are the five error flags.
    unsigned errors = (answer[kFlashByte] >> 2) & 0x1Fu;
    if (errors == 0) {
        return 0;
    }
    std::puts(kFlashStatus);
    for (unsigned bit = 0; bit < kFlashErrorBits; ++bit) {
        if ((errors >> bit & 1u) != 0) {
            std::puts(kFlashErrorLines[bit]);
        }
    }
    return errors;
}

int xld_load_nios(xld_card_link &link, xld_data *blocks, xld_aes_list *aes, int *err) {
    // The link is opened and its status read before the block list is even checked.
    if (link.open(err) != 0 || link.readStatus(err) != 0) {
        return 1;
    }
    if (link.quiet()) {
        std::fputs(kNvmFlashHeader, stdout);
    }
    if (blocks == nullptr) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    uint32_t sequence = 1;
    for (const xld_block &block : blocks->blocks) {
        // Blocks of the host's PCI card are never flashed.
        if (block.isPci) {
            continue;
        }
        if (flashBlock(link, block, sequence, aes, err) != 0) {
            return 1;
        }
        // xld_next_sequence gives the sequence for the next flashed block; the first failure stops
        // the load.
        sequence = xld_next_sequence(sequence);
    }
    return 0;
}

int xld_check_version_hardware(xld_card_link &link, int *err) {
    if (link.open(err) != 0) {
        return 1;
    }
    // In a dry run xld_memory_read leaves answer zeroed, so each query prints version 00000000.
    for (const xld_card_link::VersionQuery &query : link.versionQueries()) {
        xld_block request;
        uint8_t answer[XLD_ANSWER_SIZE] = {};
        if (makeRequest(&request, query.id, XLD_READ_VERSION, err) != 0 ||
            xld_memory_read(link, request, query.equipment, query.card, query.sequence, answer, err) != 0) {
            return 1;
        }
        std::printf(kVersionLine, query.id, bigEndian32(answer + KVU_STATE_OFF_VERSION));
    }
    return 0;
}

int loadNiosOverEthernet(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err) {
    // The temporary link owns the handle it opens, so the handle is closed when this call returns.
    return xld_load_nios(*xld_make_eth_link(options), blocks, aes, err);
}

int loadNiosOverKorvan(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err) {
    return xld_load_nios(*xld_make_pci_link(options), blocks, aes, err);
}

int checkHardwareVersionOverEthernet(xld_itf *options, int *err) {
    return xld_check_version_hardware(*xld_make_eth_link(options), err);
}

int checkHardwareVersionOverKorvan(xld_itf *options, int *err) {
    return xld_check_version_hardware(*xld_make_pci_link(options), err);
}

int checkSpeedOverEthernet(xld_data *blocks, const char *interface, int raw, int *err) {
    return checkSpeed(blocks, xld_eth_get_speed(interface, raw), err);
}

int xld_itf_load_nios(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err) {
    return xld_on_link(options, err,
                       [&](xld_card_link &link) { return xld_load_nios(link, blocks, aes, err); });
}

int xld_itf_check_version_hardware(xld_itf *options, int *err) {
    return xld_on_link(options, err,
                       [&](xld_card_link &link) { return xld_check_version_hardware(link, err); });
}

int xld_itf_check_speed(xld_data *blocks, xld_itf *options, int *err) {
    // A dry run never checks the speed; it prints that only outside KTB form.
    if (options->dryRun) {
        if (!options->ktbForm) {
            std::puts(kNoSpeedDry);
        }
        return 0;
    }
    switch (options->interfaceType) {
    case XLD_ITF_KORVAN:
        std::puts(kNoSpeedKorvan);
        return 0;
    case XLD_ITF_ETHERNET:
        return checkSpeedOverEthernet(blocks, options->interfaceName.c_str(), options->rawSocket ? 1 : 0,
                                      err);
    // An interface type other than KorvaN or Ethernet fails with XLD_ERR_OPERATION.
    default:
        *err = XLD_ERR_OPERATION;
        return 1;
    }
}
