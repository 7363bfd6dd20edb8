#include "xld_card_state.h"

#include "xld_error.h"

#include <cstdio>

namespace {

const char kReadingState[] = "Reading the state of the card %d ...\n";
const char kNoReadFrame[] = "ERROR - no read frame for %d card...\n";
const char kStateError[] = "ERROR - During the reading of the state of the card.";
const char kStateOver[] = "... State reading over.";

int checkAnswer(const xld_block &last, const uint8_t *answer, int *err) {
    if (checkCardInitialisationBuffer(answer, last.count, last.comsetMask, last.equipmentId,
                                      last.cardId) != 0) {
        *err = XLD_ERR_CARD_STATE;
        return 1;
    }
    return 0;
}

// The outcome of a state step, printed the same way on both transports.
int reportState(int result) {
    std::puts(result == 0 ? kStateOver : kStateError);
    return result;
}

}  // namespace

int checkCardInitialisationOverEthernet(const xld_block &last, const xld_block &request,
                                        xld_eth_handle *handle, uint32_t sequence,
                                        const xld_itf *options, int *err) {
    uint8_t answer[XLD_ANSWER_SIZE] = {};
    if (doMMReadOverEthernet(&request, handle, last.equipmentId, last.cardId, sequence, options,
                             answer, err) != 0) {
        return 1;
    }
    return options->dryRun ? 0 : checkAnswer(last, answer, err);
}

int checkCardInitialisationOverKorvan(const xld_block &last, const xld_block &request,
                                      korvanFd fd, const xld_itf *options, int *err) {
    uint8_t answer[XLD_ANSWER_SIZE] = {};
    if (doMMReadOverKorvan(&request, fd, last.equipmentId, last.cardId, options, answer, err) !=
        0) {
        return 1;
    }
    return options->dryRun ? 0 : checkAnswer(last, answer, err);
}

int xld_card_state_eth(const xld_block &last, xld_data *mmList, xld_eth_handle *handle,
                       uint32_t sequence, const xld_itf *options, int *err) {
    const xld_block *request = searchForBlock(mmList, last.id);
    if (options->dryRun) {
        if (request == nullptr) {
            *err = XLD_ERR_CARD_STATE;
            return 1;
        }
        return checkCardInitialisationOverEthernet(last, *request, handle, sequence, options, err);
    }
    std::printf(kReadingState, static_cast<int>(last.id));
    if (request == nullptr) {
        std::printf(kNoReadFrame, static_cast<int>(last.id));
        *err = XLD_ERR_CARD_STATE;
        return 1;
    }
    wait_with_strategy(xld_strategy(options));
    return reportState(
        checkCardInitialisationOverEthernet(last, *request, handle, sequence, options, err));
}

int xld_card_state_korvan(const xld_block &last, xld_data *mmList, korvanFd fd,
                          const xld_itf *options, int *err) {
    const xld_block *request = searchForBlock(mmList, last.id);
    if (request == nullptr) {
        if (!options->dryRun) {
            std::puts(kStateError);
        }
        *err = XLD_ERR_CARD_STATE;
        return 1;
    }
    if (options->dryRun) {
        return checkCardInitialisationOverKorvan(last, *request, fd, options, err);
    }
    wait_with_strategy(xld_strategy(options));
    return reportState(checkCardInitialisationOverKorvan(last, *request, fd, options, err));
}
