/*
 * Reads a card's state back after its last block and checks it against the values enrichment
 * stored on that block, over either link. xld_card_state finds the card's request in the
 * memory-read list by id and waits as the link's strategy says. It then calls
 * xld_check_card_initialisation, which sends the read and compares the answer. The Ethernet and
 * Korvan entry points only turn a handle or descriptor into a link before the same check. Results
 * are 0 or 1, with the code in err.
 */
#include "xld_card_state.h"

#include "xld_error.h"

#include <cstdio>

namespace {

const char kReadingState[] = "Reading the state of the card %d ...\n";
const char kNoReadFrame[] = "ERROR - no read frame for %d card...\n";
const char kStateError[] = "ERROR - During the reading of the state of the card.";
const char kStateOver[] = "... State reading over.";

// The outcome of a state step, printed the same way on both links.
int reportState(int result) {
    // Printed whatever announcesStateRead says, so a link that does not announce the read still
    // reports how the step ended.
    std::puts(result == 0 ? kStateOver : kStateError);
    return result;
}

} // namespace

int xld_check_card_initialisation(xld_card_link &link, const xld_block &last, const xld_block &request,
                                  uint32_t sequence, int *err) {
    uint8_t answer[XLD_ANSWER_SIZE] = {};
    if (xld_memory_read(link, request, last.equipmentId, last.cardId, sequence, answer, err) != 0) {
        return 1;
    }
    // The read still goes out in a dry run, but its answer is not compared, so a dry run fails
    // only when the read itself fails.
    if (link.dryRun()) {
        return 0;
    }
    // The answer is compared with what enrichment put on the last block: the card's block count,
    // the mask of comsets it should report as initialised, and the equipment and card ids it
    // should answer with.
    if (checkCardInitialisationBuffer(answer, last.count, last.comsetMask, last.equipmentId, last.cardId) !=
        0) {
        *err = XLD_ERR_CARD_STATE;
        return 1;
    }
    return 0;
}

int checkCardInitialisationOverEthernet(const xld_block &last, const xld_block &request,
                                        xld_eth_handle *handle, uint32_t sequence, const xld_itf *options,
                                        int *err) {
    return xld_check_card_initialisation(*xld_eth_link_over(options, handle), last, request, sequence, err);
}

int checkCardInitialisationOverKorvan(const xld_block &last, const xld_block &request, korvanFd fd,
                                      const xld_itf *options, int *err) {
    // The Korvan link takes no sequence number, so 0 is passed.
    return xld_check_card_initialisation(*xld_pci_link_over(options, fd), last, request, 0, err);
}

int xld_card_state(xld_card_link &link, const xld_block &last, xld_data *mmList, uint32_t sequence,
                   int *err) {
    // The request is the first block of mmList with the same id; searchForBlock also gives null
    // when mmList is null.
    const xld_block *request = searchForBlock(mmList, last.id);
    // A dry run prints nothing and skips the wait, but a missing request still fails it.
    if (link.dryRun()) {
        if (request == nullptr) {
            *err = XLD_ERR_CARD_STATE;
            return 1;
        }
        return xld_check_card_initialisation(link, last, *request, sequence, err);
    }
    if (link.announcesStateRead()) {
        std::printf(kReadingState, static_cast<int>(last.id));
    }
    if (request == nullptr) {
        if (link.announcesStateRead()) {
            std::printf(kNoReadFrame, static_cast<int>(last.id));
        } else {
            std::puts(kStateError);
        }
        *err = XLD_ERR_CARD_STATE;
        return 1;
    }
    // Waits as the strategy built from the link's options says before the read is sent.
    wait_with_strategy(xld_strategy(&link.options()));
    return reportState(xld_check_card_initialisation(link, last, *request, sequence, err));
}
