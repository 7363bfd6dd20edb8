// Reading a card's state back after its last block and comparing it with what the blocks
// should have set up.
#ifndef XLD_CARD_STATE_H
#define XLD_CARD_STATE_H

#include "xld_interface.h"

// The memory read for the card of `last` (its last block) and, except in a dry run, the
// check of the answer. A failed read keeps its own error; a state that differs gives 17.
int xld_check_card_initialisation(xld_card_link &link, const xld_block &last, const xld_block &request,
                                  uint32_t sequence, int *err);
int checkCardInitialisationOverEthernet(const xld_block &last, const xld_block &request,
                                        xld_eth_handle *handle, uint32_t sequence, const xld_itf *options,
                                        int *err);
int checkCardInitialisationOverKorvan(const xld_block &last, const xld_block &request, korvanFd fd,
                                      const xld_itf *options, int *err);

// The state step of a RAM load after a card's last block, with its messages.
int xld_card_state(xld_card_link &link, const xld_block &last, xld_data *mmList, uint32_t sequence, int *err);

#endif
