// RAM load and reset of the cards, once for both links.
#include "xld_interface.h"

#include "xld_card_state.h"
#include "xld_error.h"

#include <korvutil.h>

#include <cstdio>

namespace {

// Progress texts: kSendingBlock ends without a newline, so the comset text printed after it
// completes the same line. The "//" texts are the headers of the KTB form.
const char kSwitchReset[] = "Reset the switch before initialisation";
const char kSendingBlock[] = "Sending block id : 0x%x";
const char kSendingReset[] = "Sending block id : 0x%x\n";
const char kComset[] = " comset : 0x%x \n";
const char kComsetHeader[] = "//INIT COMSET 0x%02x 0x%x\n";
const char kBaseStationHeader[] = "//INIT BASE STATION 0x%x\n";
const char kResetHeader[] = "//RESET 0x%x\n";

// The pause after a switch reset frame; it is skipped in a dry run.
const int kSwitchResetPauseMs = 5000;
// The payload of every switch reset, and of card resets when options.aes is off.
const uint8_t kZeroPayload[XLD_RESET_PAYLOAD_SIZE] = {};

// index runs from 1 to count within a card, so with count 3 the third block is the last, and the
// card's state is read after it.
bool isLastOfCard(const xld_block &block) { return block.index == block.count; }

// Only before a card's first block, only off PCI, and only when noSwitchReset is not set.
bool needsSwitchReset(const xld_block &block, const xld_itf &options) {
    return block.index == 1 && !block.isPci && !options.noSwitchReset;
}

// The host card's blocks are left out where the link cannot reach it, except that the
// KTB form of a dry run shows those that hold words.
bool skippedInLoad(const xld_card_link &link, const xld_block &block) {
    return !link.reaches(block) && !(link.options().ktbForm && block.length() > 0);
}

// The reset payload of a card: zero, or its protected payload with -A.
const uint8_t *resetPayload(uint32_t id, const xld_itf &options, xld_aes_list *aes, int *err) {
    // With options.aes set, a card without a protection record gets XLD_ERR_FRAME and null, which
    // resetCard turns into a return of 1.
    if (!options.aes) {
        return kZeroPayload;
    }
    const xld_aes *record = get_xld_aes_by_id(aes, id);
    if (record == nullptr) {
        *err = XLD_ERR_FRAME;
        return nullptr;
    }
    return record->resetPayload;
}

// The other fields keep their defaults; loadBlock sets isProtected and tag itself.
xld_frame_numbers blockNumbers(const xld_block &block, uint32_t sequence) {
    xld_frame_numbers numbers;
    numbers.id = block.id;
    numbers.sequence = sequence;
    numbers.index = block.index;
    numbers.count = block.count;
    return numbers;
}

// A progress line, left out of the KTB form where it applies.
void progress(const xld_card_link &link, const char *pattern, uint32_t value) {
    if (!link.quiet()) {
        std::printf(pattern, value);
    }
}

void printKtbHeader(const xld_block &block) {
    // A nonzero comset picks the comset header: comset 0x12 on card 0x501 prints "//INIT COMSET
    // 0x12 0x501". Comset 0 prints the base-station header.
    if (block.comset != 0) {
        std::printf(kComsetHeader, block.comset, block.id);
    } else {
        std::printf(kBaseStationHeader, block.id);
    }
}

// In a dry run the frame is printed (a switch reset is left out of the KTB form),
// otherwise sent.
int sendOrPrint(xld_card_link &link, const xld_block &block, const uint8_t *frame, int length,
                xld_send_purpose purpose, bool printInKtbForm, int *err) {
    // A dry run sends nothing and returns 0. printInKtbForm lets load and reset frames print even
    // when quiet, while a switch-reset frame prints only when not quiet.
    if (link.dryRun()) {
        if (printInKtbForm || !link.quiet()) {
            xld_print_frame(frame, length, link.options().ktbForm);
        }
        return 0;
    }
    return link.send(block.id, frame, length, block.name, purpose, err);
}

// The switch reset frame carries the numbers of the block about to load, and the pause lets the
// switch settle before that block follows.
int switchReset(xld_card_link &link, const xld_block &block, uint32_t sequence, int *err) {
    if (!link.quiet()) {
        std::puts(kSwitchReset);
    }
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    int length = link.build(KVU_KIND_RESET, kZeroPayload, XLD_RESET_PAYLOAD_SIZE,
                            blockNumbers(block, sequence), frame);
    // A negative length means the frame was not built; the link supplies the error code.
    if (length < 0) {
        *err = link.frameError();
        return 1;
    }
    if (sendOrPrint(link, block, frame, length, XLD_SEND_LOAD, false, err) != 0) {
        return 1;
    }
    if (!link.dryRun()) {
        iSleep(kSwitchResetPauseMs);
    }
    return 0;
}

// Per block: authentication on a card's first block with options.aes, then the switch reset, the
// block frame, the state read after the card's last block, and a pause.
int loadBlock(xld_card_link &link, const xld_block &block, xld_data *mmList, uint32_t sequence,
              xld_aes_list *aes, int *err) {
    const xld_itf &options = link.options();
    if (options.aes && block.index == 1 && xld_authenticate(link, block.id, aes, err) != 0) {
        return 1;
    }
    if (needsSwitchReset(block, options) && switchReset(link, block, sequence, err) != 0) {
        return 1;
    }
    progress(link, kSendingBlock, block.id);
    xld_frame_numbers numbers = blockNumbers(block, sequence);
    numbers.isProtected = options.aes;
    numbers.tag = block.tag;
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    int length = link.build(KVU_KIND_CONFIG_BLOCK, block.data.data(), block.length(), numbers, frame);
    // Printed after build but before its result is checked, so the progress line is completed even
    // when the build fails.
    progress(link, kComset, block.comset);
    if (length < 0) {
        *err = link.frameError();
        return 1;
    }
    // In a quiet dry run the header line goes before the frame's words.
    if (link.dryRun() && link.quiet()) {
        printKtbHeader(block);
    }
    if (sendOrPrint(link, block, frame, length, XLD_SEND_LOAD, true, err) != 0) {
        return 1;
    }
    // The state read gets the same sequence number as the card's last block; skipStateCheck leaves
    // it out.
    if (isLastOfCard(block) && !options.skipStateCheck &&
        xld_card_state(link, block, mmList, sequence, err) != 0) {
        return 1;
    }
    if (!link.dryRun()) {
        // Waits by the strategy from the options, a pause or a press of Enter, only when frames
        // are really sent.
        wait_with_strategy(xld_strategy(&options));
    }
    return 0;
}

int resetCard(xld_card_link &link, const xld_block &block, uint32_t counter, xld_aes_list *aes, int *err) {
    progress(link, kSendingReset, block.id);
    const uint8_t *payload = resetPayload(block.id, link.options(), aes, err);
    if (payload == nullptr) {
        return 1;
    }
    // flushState picks the reset kind that also clears state; the payload size is the same.
    int kind = link.options().flushState ? KVU_KIND_RESET_CLEAR : KVU_KIND_RESET;
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    int length = link.build(kind, payload, XLD_RESET_PAYLOAD_SIZE, blockNumbers(block, counter), frame);
    if (length < 0) {
        *err = link.frameError();
        return 1;
    }
    if (link.dryRun() && link.quiet()) {
        std::printf(kResetHeader, block.id);
    }
    if (sendOrPrint(link, block, frame, length, XLD_SEND_RESET, true, err) != 0) {
        return 1;
    }
    // A pause follows each reset when sending, or in a dry run whose link asks for pauses.
    if (!link.dryRun() || link.pausesInDryRun()) {
        xSleep();
    }
    return 0;
}

} // namespace

// Null blocks give XLD_ERR_NULL_POINTER before the link is opened. The link opens once for the
// whole load, and the first failing block stops it.
int xld_load_ram(xld_card_link &link, xld_data *blocks, xld_data *mmList, xld_aes_list *aes, int *err) {
    if (blocks == nullptr) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    if (link.open(err) != 0) {
        return 1;
    }
    uint32_t sequence = 1;
    for (const xld_block &block : blocks->blocks) {
        if (skippedInLoad(link, block)) {
            continue;
        }
        if (loadBlock(link, block, mmList, sequence, aes, err) != 0) {
            return 1;
        }
        // Only loaded blocks advance the sequence, so skipped blocks take no number.
        sequence = xld_next_sequence(sequence);
    }
    return 0;
}

int xld_reset(xld_card_link &link, xld_data *blocks, xld_aes_list *aes, int *err) {
    if (blocks == nullptr) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    if (link.open(err) != 0) {
        return 1;
    }
    // One reset per card, the cards in reverse file order.
    uint32_t counter = 1;
    // anyReset keeps the initial lastReset of 0 from matching a block before any reset has been
    // sent.
    bool anyReset = false;
    uint32_t lastReset = 0;
    for (auto block = blocks->blocks.rbegin(); block != blocks->blocks.rend();
         ++block, counter = xld_next_sequence(counter)) {
        // Skipping a block whose id matches the card just reset gives one reset per run of
        // consecutive blocks of a card. The counter advances for every block, skipped or not. For
        // ids 0x501, 0x501, 0x503 walked backwards, 0x503 is reset with 1 and 0x501 with 2, and
        // the first block is skipped.
        if ((anyReset && block->id == lastReset) || !link.reaches(*block)) {
            continue;
        }
        if (resetCard(link, *block, counter, aes, err) != 0) {
            return 1;
        }
        anyReset = true;
        lastReset = block->id;
    }
    // Runs once, after every card is reset.
    link.finishReset();
    return 0;
}

// Each entry point builds the link for one transport from the options and runs the shared sequence
// over it.
int loadOverEthernet(xld_data *blocks, xld_data *mmList, xld_itf *options, xld_aes_list *aes, int *err) {
    return xld_load_ram(*xld_make_eth_link(options), blocks, mmList, aes, err);
}

int loadOverKorvan(xld_data *blocks, xld_data *mmList, xld_itf *options, xld_aes_list *aes, int *err) {
    return xld_load_ram(*xld_make_pci_link(options), blocks, mmList, aes, err);
}

int resetOverEthernet(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err) {
    return xld_reset(*xld_make_eth_link(options), blocks, aes, err);
}

int resetOverKorvan(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err) {
    return xld_reset(*xld_make_pci_link(options), blocks, aes, err);
}

// xld_on_link picks the link by the interface type in options and runs the lambda over it, which
// captures the arguments by reference.
int xld_itf_load_ram(xld_data *blocks, xld_data *mmList, xld_itf *options, xld_aes_list *aes, int *err) {
    return xld_on_link(options, err,
                       [&](xld_card_link &link) { return xld_load_ram(link, blocks, mmList, aes, err); });
}

int xld_itf_reset(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err) {
    return xld_on_link(options, err, [&](xld_card_link &link) { return xld_reset(link, blocks, aes, err); });
}
