// RAM load and reset of the cards over Ethernet or through the PCI card driver.
#include "xld_interface.h"

#include "xld_card_state.h"
#include "xld_korvan_session.h"
#include "xld_error.h"

#include <korvutil.h>

#include <cstdio>

namespace {

const char kSwitchReset[] = "Reset the switch before initialisation";
const char kSendingBlock[] = "Sending block id : 0x%x";
const char kSendingReset[] = "Sending block id : 0x%x\n";
const char kComset[] = " comset : 0x%x \n";
const char kComsetHeader[] = "//INIT COMSET 0x%02x 0x%x\n";
const char kBaseStationHeader[] = "//INIT BASE STATION 0x%x\n";
const char kResetHeader[] = "//RESET 0x%x\n";
const char kKorvanError[] = "Korvan error : 0x%08X\n";

const int kSwitchResetPauseMs = 5000;
const uint8_t kZeroPayload[XLD_RESET_PAYLOAD_SIZE] = {};

bool isLastOfCard(const xld_block &block) {
    return block.index == block.count;
}

bool needsSwitchReset(const xld_block &block, const xld_itf *options) {
    return block.index == 1 && !block.isPci && !options->noSwitchReset;
}

// The reset payload of a card: zero, or its protected payload with -A.
const uint8_t *resetPayload(uint32_t id, const xld_itf *options, xld_aes_list *aes, int *err) {
    if (!options->aes) {
        return kZeroPayload;
    }
    const xld_aes *record = get_xld_aes_by_id(aes, id);
    if (record == nullptr) {
        *err = XLD_ERR_FRAME;
        return nullptr;
    }
    return record->resetPayload;
}

void printKtbHeader(const xld_block &block) {
    if (block.comset != 0) {
        std::printf(kComsetHeader, block.comset, block.id);
    } else {
        std::printf(kBaseStationHeader, block.id);
    }
}

uint32_t nextSequence(uint32_t sequence) {
    uint16_t next = static_cast<uint16_t>(sequence + 1);
    return next == 0 ? 1 : next;
}

// --- Ethernet --------------------------------------------------------------------------

class EthSession {
public:
    ~EthSession() { xld_eth_close_handle(handle_); }
    int open(const xld_itf *options, int *err) { return xld_eth_open_for(options, &handle_, err); }
    xld_eth_handle *handle() const { return handle_; }

private:
    xld_eth_handle *handle_ = nullptr;
};

int sendOrPrintEth(xld_eth_handle *handle, const uint8_t *frame, int length,
                   const xld_itf *options, bool printInKtbForm, int *err) {
    if (options->dryRun) {
        if (printInKtbForm || !options->ktbForm) {
            xld_print_frame(frame, length, options->ktbForm);
        }
        return 0;
    }
    if (xld_eth_send(handle, frame, length) < length) {
        *err = XLD_ERR_ETH_SEND;
        return 1;
    }
    return 0;
}

int switchResetOverEthernet(const xld_block &block, xld_eth_handle *handle, uint32_t sequence,
                            const xld_itf *options, int *err) {
    if (!options->ktbForm) {
        std::puts(kSwitchReset);
    }
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    int length = kvu_kor_full_get_net_rich(frame, KVU_FRAME_BUFFER_SIZE, KVU_KIND_RESET,
                                           kZeroPayload, XLD_RESET_PAYLOAD_SIZE, block.id,
                                           sequence, 0, block.index, block.count);
    if (length < 0) {
        *err = XLD_ERR_FRAME;
        return 1;
    }
    if (sendOrPrintEth(handle, frame, length, options, false, err) != 0) {
        return 1;
    }
    if (!options->dryRun) {
        iSleep(kSwitchResetPauseMs);
    }
    return 0;
}

bool skippedOverEthernet(const xld_block &block, const xld_itf *options) {
    if (block.id != XLD_ID_HOST_PCI) {
        return false;
    }
    return !options->ktbForm || block.length() == 0;
}

int loadBlockOverEthernet(const xld_block &block, xld_data *mmList, xld_eth_handle *handle,
                          uint32_t sequence, xld_itf *options, xld_aes_list *aes, int *err) {
    if (options->aes && block.index == 1 &&
        doReqAuthOverEthernet(block.id, handle, aes, options, err) != 0) {
        return 1;
    }
    if (needsSwitchReset(block, options) &&
        switchResetOverEthernet(block, handle, sequence, options, err) != 0) {
        return 1;
    }
    if (!options->ktbForm) {
        std::printf(kSendingBlock, block.id);
    }
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    int length = kvu_kor_full_get_net_rich3(frame, KVU_FRAME_BUFFER_SIZE, KVU_KIND_CONFIG_BLOCK,
                                            block.data.data(), block.length(), block.id, sequence,
                                            0, block.index, block.count, options->aes ? 1 : 0,
                                            block.tag);
    if (!options->ktbForm) {
        std::printf(kComset, block.comset);
    }
    if (length < 0) {
        *err = XLD_ERR_FRAME;
        return 1;
    }
    if (options->dryRun && options->ktbForm) {
        printKtbHeader(block);
    }
    if (sendOrPrintEth(handle, frame, length, options, true, err) != 0) {
        return 1;
    }
    bool checkState = isLastOfCard(block) && !options->skipStateCheck;
    if (checkState && xld_card_state_eth(block, mmList, handle, sequence, options, err) != 0) {
        return 1;
    }
    if (!options->dryRun) {
        wait_with_strategy(xld_strategy(options));
    }
    return 0;
}

int loadOverEthernet(xld_data *blocks, xld_data *mmList, xld_itf *options, xld_aes_list *aes,
                     int *err) {
    if (blocks == nullptr) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    EthSession session;
    if (session.open(options, err) != 0) {
        return 1;
    }
    uint32_t sequence = 1;
    for (const xld_block &block : blocks->blocks) {
        if (skippedOverEthernet(block, options)) {
            continue;
        }
        if (loadBlockOverEthernet(block, mmList, session.handle(), sequence, options, aes, err) !=
            0) {
            return 1;
        }
        sequence = nextSequence(sequence);
    }
    return 0;
}

int resetOverEthernet(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err) {
    if (blocks == nullptr) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    EthSession session;
    if (session.open(options, err) != 0) {
        return 1;
    }
    uint32_t counter = 1;
    bool anyReset = false;
    uint32_t lastReset = 0;
    for (auto block = blocks->blocks.rbegin(); block != blocks->blocks.rend();
         ++block, counter = nextSequence(counter)) {
        if ((anyReset && block->id == lastReset) || block->id == XLD_ID_HOST_PCI) {
            continue;
        }
        if (!options->ktbForm) {
            std::printf(kSendingReset, block->id);
        }
        const uint8_t *payload = resetPayload(block->id, options, aes, err);
        if (payload == nullptr) {
            return 1;
        }
        uint8_t frame[KVU_FRAME_BUFFER_SIZE];
        int length = kvu_kor_full_get_net_rich(
            frame, KVU_FRAME_BUFFER_SIZE, options->flushState ? KVU_KIND_RESET_CLEAR : KVU_KIND_RESET,
            payload, XLD_RESET_PAYLOAD_SIZE, block->id, counter, 0, block->index, block->count);
        if (length < 0) {
            *err = XLD_ERR_FRAME;
            return 1;
        }
        if (options->dryRun && options->ktbForm) {
            std::printf(kResetHeader, block->id);
        }
        if (sendOrPrintEth(session.handle(), frame, length, options, true, err) != 0) {
            return 1;
        }
        if (!options->dryRun) {
            xSleep();
        }
        anyReset = true;
        lastReset = block->id;
    }
    return 0;
}

// --- PCI card --------------------------------------------------------------------------

int buildInnerFrame(uint8_t *frame, int kind, const uint8_t *payload, int length,
                    const xld_block &block, bool isProtected) {
    int size = kvu_kor_inner_get_net_rich3(frame, KVU_FRAME_BUFFER_SIZE, kind, payload, length,
                                           block.index, block.count, isProtected ? 1 : 0,
                                           block.tag);
    return size < 0 || size % 8 != 0 ? -1 : size;
}

int writeBlockFrame(xld_korvan_session &card, const xld_block &block, const uint8_t *frame,
                    int length, const xld_itf *options, int *err) {
    if (options->dryRun) {
        xld_print_frame(frame, length, options->ktbForm);
        return 0;
    }
    return card.write(block.id, frame, length, block.name, err);
}

int switchResetOverKorvan(xld_korvan_session &card, const xld_block &block,
                          const xld_itf *options, int *err) {
    std::puts(kSwitchReset);
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    int length = buildInnerFrame(frame, KVU_KIND_RESET, kZeroPayload, XLD_RESET_PAYLOAD_SIZE,
                                 block, false);
    if (length < 0) {
        *err = XLD_ERR_BAD_SIZE;
        return 1;
    }
    if (writeBlockFrame(card, block, frame, length, options, err) != 0) {
        return 1;
    }
    if (!options->dryRun) {
        iSleep(kSwitchResetPauseMs);
    }
    return 0;
}

int loadBlockOverKorvan(xld_korvan_session &card, const xld_block &block, xld_data *mmList,
                        xld_itf *options, xld_aes_list *aes, int *err) {
    if (options->aes && block.index == 1 &&
        doReqAuthOverKorvan(block.id, card.fd(), aes, options, err) != 0) {
        return 1;
    }
    if (needsSwitchReset(block, options) && switchResetOverKorvan(card, block, options, err) != 0) {
        return 1;
    }
    std::printf(kSendingBlock, block.id);
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    int length = buildInnerFrame(frame, KVU_KIND_CONFIG_BLOCK, block.data.data(), block.length(),
                                 block, options->aes);
    std::printf(kComset, block.comset);
    if (length < 0) {
        *err = XLD_ERR_BAD_SIZE;
        return 1;
    }
    if (writeBlockFrame(card, block, frame, length, options, err) != 0) {
        return 1;
    }
    bool checkState = isLastOfCard(block) && !options->skipStateCheck;
    if (checkState && xld_card_state_korvan(block, mmList, card.fd(), options, err) != 0) {
        return 1;
    }
    if (!options->dryRun) {
        wait_with_strategy(xld_strategy(options));
    }
    return 0;
}

int loadOverKorvan(xld_data *blocks, xld_data *mmList, xld_itf *options, xld_aes_list *aes,
                   int *err) {
    if (blocks == nullptr) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    xld_korvan_session card;
    if (card.open(options, err) != 0) {
        return 1;
    }
    for (const xld_block &block : blocks->blocks) {
        if (loadBlockOverKorvan(card, block, mmList, options, aes, err) != 0) {
            return 1;
        }
    }
    return 0;
}

int resetOverKorvan(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err) {
    if (blocks == nullptr) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    xld_korvan_session card;
    if (card.open(options, err) != 0) {
        return 1;
    }
    bool anyReset = false;
    uint32_t lastReset = 0;
    for (auto block = blocks->blocks.rbegin(); block != blocks->blocks.rend(); ++block) {
        if (anyReset && block->id == lastReset) {
            continue;
        }
        std::printf(kSendingReset, block->id);
        const uint8_t *payload = resetPayload(block->id, options, aes, err);
        if (payload == nullptr) {
            return 1;
        }
        uint8_t frame[KVU_FRAME_BUFFER_SIZE];
        int length = buildInnerFrame(frame,
                                     options->flushState ? KVU_KIND_RESET_CLEAR : KVU_KIND_RESET,
                                     payload, XLD_RESET_PAYLOAD_SIZE, *block, false);
        if (length < 0) {
            *err = XLD_ERR_OPERATION;
            return 1;
        }
        if (options->dryRun) {
            xld_print_frame(frame, length, options->ktbForm);
        } else {
            korvanU32 driverError = 0;
            if (korvanWrite(card.fd(), block->id, KORVAN_KIND_FRAME, frame,
                            static_cast<korvanU32>(length), 0, &driverError) != length) {
                std::printf(kKorvanError, driverError);
                *err = XLD_ERR_OPERATION;
                return 1;
            }
        }
        xSleep();
        anyReset = true;
        lastReset = block->id;
    }
    card.resetCard();
    return 0;
}

}  // namespace

int xld_itf_load_ram(xld_data *blocks, xld_data *mmList, xld_itf *options, xld_aes_list *aes,
                     int *err) {
    switch (options->interfaceType) {
    case XLD_ITF_ETHERNET: return loadOverEthernet(blocks, mmList, options, aes, err);
    case XLD_ITF_KORVAN: return loadOverKorvan(blocks, mmList, options, aes, err);
    default: *err = XLD_ERR_OPERATION; return 1;
    }
}

int xld_itf_reset(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err) {
    switch (options->interfaceType) {
    case XLD_ITF_ETHERNET: return resetOverEthernet(blocks, options, aes, err);
    case XLD_ITF_KORVAN: return resetOverKorvan(blocks, options, aes, err);
    default: *err = XLD_ERR_OPERATION; return 1;
    }
}
