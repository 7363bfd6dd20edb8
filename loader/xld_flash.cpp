// Flash loading of the NVM section, the flash-state and hardware-version reads, and the
// link speed check.
#include "xld_card_state.h"
#include "xld_error.h"
#include "xld_interface.h"
#include "xld_korvan_session.h"

#include <korvutil.h>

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
const char kFlashWriteError[] = "korvanWrite - korvanError : 0x%08X\n   Size : %d";
const char kWaitKey[] =
    "System is waiting for the user to press a key, in order to continue to proceed...";
const char kNoFlashResponse[] = "Error receiving response from flash comset";
const char kNoNvmResponse[] = "Error receiving response from NVM";
const char kBadNvmResponse[] = "Bad response value from NVM";
const char kResponseReceived[] = "...MM_RESPONSE received.";
const char kFlashStatus[] = "Flash Status : ";
const char *const kFlashErrorLines[] = {
    "\t\t - Read CRC error", "\t\t - Read number sequence error", "\t\t - Read Timeout error",
    "\t\t - Write CRC error", "\t\t - Write number sequence error"};
const char kVersionLine[] = "Version HARDWARE 0x%x : %08x\n";
const char kNoSpeedDry[] = "No speed check realized on dry mode";
const char kNoSpeedKorvan[] = "No speed check realized on KorvaN";

const int kFlashPolls = 2500;
const int kNiosEthFrames = 100;
const int kNiosEthFrameSize = 218;
const int kNiosPciAttempts = 100000;
const int kPciAnswerSize = 128;
const uint32_t kWaitTimeoutMs = 5000;
const int kFlashByte = 20;
const uint8_t kMemoryMarker = 0xDD;
const uint8_t kNvmAccepted = 1;
// Where a NIOS flash answer carries its marker and its result, in both answer layouts.
const int kLayoutAMarker = 56;
const int kLayoutAResult = 71;
const int kLayoutBMarker = 88;
const int kLayoutBResult = 103;
const uint32_t kEventCapacity = 10000;
const uint32_t kVersionSequence = 9;

int makeRequest(xld_block *request, uint32_t id, uint8_t selector, int *err) {
    if (xld_block_init(request, XLD_MM_REQUEST_LENGTH, err) != 0) {
        *err = XLD_ERR_MEMORY;
        return 1;
    }
    request->id = id;
    xld_fill_read_request(request, selector);
    return 0;
}

bool allMarker(const uint8_t *bytes) {
    for (int i = 0; i < 8; ++i) {
        if (bytes[i] != kMemoryMarker) return false;
    }
    return true;
}

uint32_t bigEndian32(const uint8_t *bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

// One flash-state read of a card; the stamp and error bits of its answer.
struct FlashState {
    unsigned stamp = 0;
    unsigned errors = 0;
};

int checkFlashStampOverEthernet(const xld_block &block, xld_eth_handle *handle,
                                const xld_itf *options, FlashState *state, int *err) {
    xld_block request;
    if (makeRequest(&request, block.id, XLD_READ_FLASH, err) != 0) {
        return 1;
    }
    uint8_t answer[XLD_ANSWER_SIZE] = {};
    if (doMMReadOverEthernet(&request, handle, block.equipmentId, block.cardId, block.index,
                             options, answer, err) != 0) {
        return 1;
    }
    if (!options->ktbForm) {
        for (uint8_t byte : answer) {
            std::printf("%02x ", byte);
        }
        std::putchar('\n');
    }
    state->stamp = getFlashStamp(answer);
    state->errors = getFlashError(answer);
    return 0;
}

int checkFlashStampOverKorvan(const xld_block &block, korvanFd fd, const xld_itf *options,
                              FlashState *state, int *err) {
    xld_block request;
    if (makeRequest(&request, block.id, XLD_READ_FLASH, err) != 0) {
        return 1;
    }
    uint8_t answer[XLD_ANSWER_SIZE] = {};
    if (doMMReadOverKorvan(&request, fd, block.equipmentId, block.cardId, options, answer, err) !=
        0) {
        return 1;
    }
    state->stamp = options->dryRun ? block.index + 1u : getFlashStamp(answer);
    state->errors = getFlashError(answer);
    return 0;
}

// The transport of one flash load: either an Ethernet handle or the PCI card.
struct FlashLink {
    xld_eth_handle *handle = nullptr;
    xld_korvan_session *card = nullptr;
    bool ethernet() const { return card == nullptr; }
};

int readFlashState(const FlashLink &link, const xld_block &block, const xld_itf *options,
                   FlashState *state, int *err) {
    return link.ethernet()
               ? checkFlashStampOverEthernet(block, link.handle, options, state, err)
               : checkFlashStampOverKorvan(block, link.card->fd(), options, state, err);
}

// NVM procedure: poll the flash state until the card's stamp moves past the block.
int waitForStamp(const FlashLink &link, const xld_block &block, const xld_itf *options,
                 int *err) {
    for (int poll = 0; poll < kFlashPolls; ++poll) {
        xSleep();
        FlashState state;
        int readError = XLD_NO_ERROR;
        if (readFlashState(link, block, options, &state, &readError) == 0) {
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

void printBytes(const uint8_t *bytes, int count) {
    for (int i = 0; i < count; ++i) {
        std::printf("%02x", bytes[i]);
    }
    std::putchar('\n');
}

// Old NIOS procedure over Ethernet: the card's answer says whether the block was written.
int waitForNiosEthernet(xld_eth_handle *handle, int *err) {
    for (int i = 0; i < kNiosEthFrames; ++i) {
        const uint8_t *frame = nullptr;
        int got = xld_eth_recv(handle, &frame, kNiosEthFrameSize);
        if (got < 0) {
            break;
        }
        // An answer counts only when the frame holds its result byte: a shorter frame with
        // the marker would make the result a byte read past the frame's end.
        int result = -1;
        if (got > kLayoutAResult && allMarker(frame + kLayoutAMarker)) {
            result = frame[kLayoutAResult];
        } else if (got > kLayoutBResult && allMarker(frame + kLayoutBMarker)) {
            result = frame[kLayoutBResult];
        }
        if (result < 0) {
            continue;
        }
        printBytes(frame, got);
        if (result != kNvmAccepted) {
            std::puts(kBadNvmResponse);
            *err = XLD_ERR_ETH_RECEIVE;
            return 1;
        }
        return 0;
    }
    std::puts(kNoNvmResponse);
    *err = XLD_ERR_ETH_RECEIVE;
    return 1;
}

// Old NIOS procedure through the PCI card.
int waitForNiosKorvan(korvanFd fd, int *err) {
    korvanU32 driverError = 0;
    korvanEventsList list = nullptr;
    bool listed = korvanCreateEventsList(fd, kEventCapacity, &list, &driverError) == 0;
    if (listed) {
        korvanAddEventInList(fd, list, XLD_ANSWER_CHANNEL, 1, &driverError);
    }
    int result = -1;
    for (int attempt = 0; attempt < kNiosPciAttempts && result < 0; ++attempt) {
        xSleep();
        uint8_t answer[kPciAnswerSize] = {};
        int got = korvanRead(fd, XLD_ANSWER_CHANNEL, KORVAN_KIND_FRAME, answer, kPciAnswerSize,
                             0, &driverError);
        if (got < 0 && listed &&
            korvanWaitEvents(fd, list, kWaitTimeoutMs, nullptr, nullptr, nullptr,
                             &driverError) == 0) {
            got = korvanRead(fd, XLD_ANSWER_CHANNEL, KORVAN_KIND_FRAME, answer, kPciAnswerSize, 0,
                             &driverError);
        }
        if (got < kLayoutAMarker + 8 || !allMarker(answer + kLayoutAMarker)) {
            std::putchar('.');
            continue;
        }
        std::puts(kResponseReceived);
        printBytes(answer, kPciAnswerSize);
        result = answer[kLayoutAResult] == kNvmAccepted ? 0 : 1;
    }
    if (listed) {
        korvanDeleteEventsList(fd, list, &driverError);
    }
    if (result != 0) {
        std::puts(result < 0 ? kNoNvmResponse : kBadNvmResponse);
        *err = XLD_ERR_KORVAN_RECEIVE;
        return 1;
    }
    return 0;
}

void announceFlashBlock(const xld_block &block, const FlashLink &link, const xld_itf *options) {
    if (options->ktbForm) {
        if (block.isFlashFormat) {
            std::printf(kFlashFormatHeader, block.id);
        } else if (block.comset != 0) {
            std::printf(kComsetHeader, block.comset, block.id);
        } else {
            std::printf(kBaseStationHeader, block.id);
        }
        return;
    }
    std::printf(kSendingFlash, link.ethernet() ? block.id : block.id + 1);
    if (block.isFlashFormat) {
        std::fputs(kSesBlock, stdout);
    } else {
        std::printf(kFlashComset, block.comset);
    }
}

// The frame of one flash block, for the card's flash channel (its id + 1).
int buildFlashFrame(const xld_block &block, const FlashLink &link, uint32_t sequence,
                    const xld_itf *options, xld_aes_list *aes, uint8_t *frame, int *err) {
    int kind = block.isFlashFormat ? KVU_KIND_FLASH_BLOCK : KVU_KIND_CONFIG_BLOCK;
    const uint8_t *payload = block.data.data();
    int length = block.length();
    if (block.isFlashFormat && options->aes) {
        const xld_aes *record = get_xld_aes_by_id(aes, block.id);
        if (record == nullptr) {
            *err = XLD_ERR_FRAME;
            return -1;
        }
        kind = KVU_KIND_AUTHENTICATION;
        payload = record->authRequest;
        length = XLD_AES_AUTH_REQUEST_SIZE;
    }
    int isProtected = options->aes ? 1 : 0;
    int size = link.ethernet()
                   ? kvu_kor_full_get_net_rich3(frame, KVU_FRAME_BUFFER_SIZE, kind, payload, length,
                                                block.id + 1, sequence, 0, block.index,
                                                block.count, isProtected, block.tag)
                   : kvu_kor_inner_get_net_rich3(frame, KVU_FRAME_BUFFER_SIZE, kind, payload,
                                                 length, block.index, block.count, isProtected,
                                                 block.tag);
    if (size < 0 || (!link.ethernet() && size % 8 != 0)) {
        *err = link.ethernet() ? XLD_ERR_FRAME : XLD_ERR_BAD_SIZE;
        return -1;
    }
    return size;
}

int sendFlashFrame(const xld_block &block, const FlashLink &link, const uint8_t *frame,
                   int length, int *err) {
    if (link.ethernet()) {
        if (xld_eth_send(link.handle, frame, length) < length) {
            *err = XLD_ERR_ETH_SEND;
            return 1;
        }
        return 0;
    }
    korvanU32 driverError = 0;
    if (korvanWrite(link.card->fd(), block.id + 1, KORVAN_KIND_FRAME, frame,
                    static_cast<korvanU32>(length), 0, &driverError) != length) {
        std::printf(kFlashWriteError, driverError, length);
        std::putchar('\n');
        *err = XLD_ERR_KORVAN_TRANSMIT;
        return 1;
    }
    return 0;
}

int waitForCard(const xld_block &block, const FlashLink &link, const xld_itf *options,
                int *err) {
    if (options->waitUser) {
        std::puts(kWaitKey);
        std::fflush(stdout);
        std::getchar();
        return 0;
    }
    if (options->flashNvm) {
        return waitForStamp(link, block, options, err);
    }
    return link.ethernet() ? waitForNiosEthernet(link.handle, err)
                           : waitForNiosKorvan(link.card->fd(), err);
}

int flashBlock(const xld_block &block, const FlashLink &link, uint32_t sequence,
               const xld_itf *options, xld_aes_list *aes, int *err) {
    announceFlashBlock(block, link, options);
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    int length = buildFlashFrame(block, link, sequence, options, aes, frame, err);
    if (length < 0) {
        return 1;
    }
    if (options->dryRun) {
        if (link.ethernet() && !options->ktbForm) {
            std::fputs(kNvmFlash, stdout);
        }
        xld_print_frame(frame, length, options->ktbForm);
        FlashState state;
        return link.ethernet() ? readFlashState(link, block, options, &state, err) : 0;
    }
    if (sendFlashFrame(block, link, frame, length, err) != 0) {
        return 1;
    }
    return waitForCard(block, link, options, err);
}

int flashBlocks(xld_data *blocks, const FlashLink &link, const xld_itf *options,
                xld_aes_list *aes, int *err) {
    if (blocks == nullptr) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    uint32_t sequence = 1;
    for (const xld_block &block : blocks->blocks) {
        if (block.isPci) {
            continue;
        }
        if (flashBlock(block, link, sequence, options, aes, err) != 0) {
            return 1;
        }
        uint16_t next = static_cast<uint16_t>(sequence + 1);
        sequence = next == 0 ? 1 : next;
    }
    return 0;
}

int loadNiosOverEthernet(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err) {
    FlashLink link;
    if (xld_eth_open_for(options, &link.handle, err) != 0) {
        return 1;
    }
    if (options->ktbForm) {
        std::fputs(kNvmFlashHeader, stdout);
    }
    int result = flashBlocks(blocks, link, options, aes, err);
    xld_eth_close_handle(link.handle);
    return result;
}

int loadNiosOverKorvan(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err) {
    xld_korvan_session card;
    if (card.open(options, err) != 0 || card.readStatus(err) != 0) {
        return 1;
    }
    FlashLink link;
    link.card = &card;
    return flashBlocks(blocks, link, options, aes, err);
}

// Hardware version of one card from its version answer.
int readVersion(const xld_block &request, const FlashLink &link, uint16_t equipment,
                uint16_t card, const xld_itf *options, int *err) {
    uint8_t answer[XLD_ANSWER_SIZE] = {};
    int result = link.ethernet()
                     ? doMMReadOverEthernet(&request, link.handle, equipment, card,
                                            kVersionSequence, options, answer, err)
                     : doMMReadOverKorvan(&request, link.card->fd(), equipment, card, options,
                                          answer, err);
    if (result != 0) {
        return 1;
    }
    std::printf(kVersionLine, request.id, bigEndian32(answer + 4));
    return 0;
}

int checkHardwareVersionOverKorvan(xld_itf *options, int *err) {
    xld_korvan_session card;
    if (card.open(options, err) != 0) {
        return 1;
    }
    FlashLink link;
    link.card = &card;
    xld_block host;
    xld_block firstSwitch;
    if (makeRequest(&host, XLD_ID_HOST_PCI, XLD_READ_VERSION, err) != 0 ||
        makeRequest(&firstSwitch, XLD_ID_FIRST_SWITCH, XLD_READ_VERSION, err) != 0) {
        return 1;
    }
    if (readVersion(host, link, 2, 1, options, err) != 0) {
        return 1;
    }
    return readVersion(firstSwitch, link, 1, 1, options, err);
}

int checkHardwareVersionOverEthernet(xld_itf *options, int *err) {
    FlashLink link;
    if (xld_eth_open_for(options, &link.handle, err) != 0) {
        return 1;
    }
    xld_block firstSwitch;
    int result = makeRequest(&firstSwitch, XLD_ID_FIRST_SWITCH, XLD_READ_VERSION, err);
    if (result == 0) {
        result = readVersion(firstSwitch, link, 0, 0, options, err);
    }
    xld_eth_close_handle(link.handle);
    return result;
}

int checkSpeedOverEthernet(xld_data *blocks, const char *interface, int raw, int *err) {
    int speed = xld_eth_get_speed(interface, raw);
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

}  // namespace

unsigned getFlashStamp(const uint8_t *answer) {
    return (answer[kFlashByte] & 3u) * 256u + answer[kFlashByte + 1];
}

unsigned getFlashError(const uint8_t *answer) {
    unsigned errors = (answer[kFlashByte] >> 2) & 0x1Fu;
    if (errors == 0) {
        return 0;
    }
    std::puts(kFlashStatus);
    for (int bit = 0; bit < 5; ++bit) {
        if ((errors >> bit & 1u) != 0) {
            std::puts(kFlashErrorLines[bit]);
        }
    }
    return errors;
}

int xld_itf_load_nios(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err) {
    switch (options->interfaceType) {
    case XLD_ITF_ETHERNET: return loadNiosOverEthernet(blocks, options, aes, err);
    case XLD_ITF_KORVAN: return loadNiosOverKorvan(blocks, options, aes, err);
    default: *err = XLD_ERR_OPERATION; return 1;
    }
}

int xld_itf_check_version_hardware(xld_itf *options, int *err) {
    switch (options->interfaceType) {
    case XLD_ITF_ETHERNET: return checkHardwareVersionOverEthernet(options, err);
    case XLD_ITF_KORVAN: return checkHardwareVersionOverKorvan(options, err);
    default: *err = XLD_ERR_OPERATION; return 1;
    }
}

int xld_itf_check_speed(xld_data *blocks, xld_itf *options, int *err) {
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
        return checkSpeedOverEthernet(blocks, options->interfaceName.c_str(),
                                      options->rawSocket ? 1 : 0, err);
    default: *err = XLD_ERR_OPERATION; return 1;
    }
}
