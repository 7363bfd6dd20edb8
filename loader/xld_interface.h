// Load protocol: sending the load blocks to the cards over Ethernet or through the PCI
// card driver, reading each card's state back, resets, authentication, flash loading and
// the hardware queries. Each sequence is written once over a card link (xld_card_link.h);
// the ...OverEthernet and ...OverKorvan functions are its entry points for one transport.
// Every operation returns 0 or 1 with a loader error code in err.
#ifndef XLD_INTERFACE_H
#define XLD_INTERFACE_H

#include "xld_aes.h"
#include "xld_answer.h"
#include "xld_card_link.h"
#include "xld_data.h"
#include "xld_eth_interface.h"
#include "xld_opt_parse.h"

#include <korvan.h>

#include <cstdint>

constexpr int XLD_RESET_PAYLOAD_SIZE = 96;
constexpr int XLD_MAX_ATTEMPTS = 50;
constexpr uint32_t XLD_ANSWER_CHANNEL = 1279;

enum xld_wait_strategy {
    XLD_WAIT_PAUSE = 0, // 100 ms
    XLD_WAIT_USER = 1   // the user presses Enter
};

// Operations, dispatched on the interface type (err 24 for an unknown one).
int xld_itf_load_ram(xld_data *blocks, xld_data *mmList, xld_itf *options, xld_aes_list *aes, int *err);
int xld_itf_reset(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err);
int xld_itf_load_nios(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err);
int xld_itf_check_version_hardware(xld_itf *options, int *err);
int xld_itf_check_speed(xld_data *blocks, xld_itf *options, int *err);

// The sequences, once for both links.
int xld_load_ram(xld_card_link &link, xld_data *blocks, xld_data *mmList, xld_aes_list *aes, int *err);
int xld_reset(xld_card_link &link, xld_data *blocks, xld_aes_list *aes, int *err);
int xld_load_nios(xld_card_link &link, xld_data *blocks, xld_aes_list *aes, int *err);
int xld_check_version_hardware(xld_card_link &link, int *err);
// One memory read: the 32 answer bytes of the card named by the request's id. Expected
// numbers of 0 are not checked; the sequence number counts over Ethernet only.
int xld_memory_read(xld_card_link &link, const xld_block &request, uint16_t equipment, uint16_t card,
                    uint32_t sequence, uint8_t *answer, int *err);
// The authentication exchange with one card (err 8 without its protection record, 23 for
// a proof that does not hold the challenge).
int xld_authenticate(xld_card_link &link, uint32_t id, xld_aes_list *aes, int *err);

// Entry points of one transport.
int loadOverEthernet(xld_data *blocks, xld_data *mmList, xld_itf *options, xld_aes_list *aes, int *err);
int loadOverKorvan(xld_data *blocks, xld_data *mmList, xld_itf *options, xld_aes_list *aes, int *err);
int resetOverEthernet(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err);
int resetOverKorvan(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err);
int loadNiosOverEthernet(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err);
int loadNiosOverKorvan(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err);
int checkHardwareVersionOverEthernet(xld_itf *options, int *err);
int checkHardwareVersionOverKorvan(xld_itf *options, int *err);
int checkSpeedOverEthernet(xld_data *blocks, const char *interface, int raw, int *err);
int doMMReadOverEthernet(const xld_block *request, xld_eth_handle *handle, uint16_t equipment, uint16_t card,
                         uint32_t sequence, const xld_itf *options, uint8_t *answer, int *err);
int doMMReadOverKorvan(const xld_block *request, korvanFd fd, uint16_t equipment, uint16_t card,
                       const xld_itf *options, uint8_t *answer, int *err);
int doReqAuthOverEthernet(uint32_t id, xld_eth_handle *handle, xld_aes_list *aes, const xld_itf *options,
                          int *err);
int doReqAuthOverKorvan(uint32_t id, korvanFd fd, xld_aes_list *aes, const xld_itf *options, int *err);

// Opens the Ethernet handle of an operation, except in a dry run (err 10 on failure).
int xld_eth_open_for(const xld_itf *options, xld_eth_handle **handle, int *err);

// Pauses.
void xSleep();
void iSleep(int ms);
void wait_with_strategy(int strategy);
int xld_strategy(const xld_itf *options);

// Says that card `id` gave no answer in the time it had, where the wait for it ends.
void xld_report_silent_card(uint32_t id);

// Dry-run output of one frame: lower-case hexadecimal pairs, as 16-digit words in KTB form.
void xld_print_frame(const uint8_t *frame, int length, bool ktbForm);

int initKorvanPci(korvanFd *fd, const char *device, int mode);

// The driver's error of the last open that failed (KORVAN_ERR_NONE when none did): it tells a
// missing device from one that is there but does not answer.
korvanU32 xld_last_open_error();

// Compares a card's state answer with what its blocks should have set up (0 = not
// compared for the packet count and the vector); prints the answer. 0 or 1.
int checkCardInitialisationBuffer(const uint8_t *answer, uint32_t packets, uint32_t vector,
                                  uint16_t equipment, uint16_t card);

// Flash state of an answer.
unsigned getFlashStamp(const uint8_t *answer);
unsigned getFlashError(const uint8_t *answer);

#endif
