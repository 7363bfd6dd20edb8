// Load protocol: sending the load blocks to the cards over Ethernet or through the PCI
// card driver, reading each card's state back, resets, authentication, flash loading and
// the hardware queries. Every operation returns 0 or 1 with a loader error code in err.
#ifndef XLD_INTERFACE_H
#define XLD_INTERFACE_H

#include "xld_aes.h"
#include "xld_data.h"
#include "xld_eth_interface.h"
#include "xld_opt_parse.h"

#include <korvan.h>

#include <cstdint>

constexpr int XLD_ANSWER_SIZE = 32;
constexpr int XLD_RESET_PAYLOAD_SIZE = 96;
constexpr int XLD_MAX_ATTEMPTS = 50;
constexpr uint32_t XLD_ANSWER_CHANNEL = 1279;

enum xld_wait_strategy {
    XLD_WAIT_PAUSE = 0,  // 100 ms
    XLD_WAIT_USER = 1    // the user presses Enter
};

// Operations, dispatched on the interface type.
int xld_itf_load_ram(xld_data *blocks, xld_data *mmList, xld_itf *options,
                     xld_aes_list *aes, int *err);
int xld_itf_reset(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err);
int xld_itf_load_nios(xld_data *blocks, xld_itf *options, xld_aes_list *aes, int *err);
int xld_itf_check_version_hardware(xld_itf *options, int *err);
int xld_itf_check_speed(xld_data *blocks, xld_itf *options, int *err);

// Opens the Ethernet handle of an operation, except in a dry run (err 10 on failure).
int xld_eth_open_for(const xld_itf *options, xld_eth_handle **handle, int *err);

// Pauses.
void xSleep();
void iSleep(int ms);
void wait_with_strategy(int strategy);
int xld_strategy(const xld_itf *options);

// Dry-run output of one frame: lower-case hexadecimal pairs, as 16-digit words in KTB form.
void xld_print_frame(const uint8_t *frame, int length, bool ktbForm);

// Writes one frame to a card id through the driver; a failure prints the driver error
// with `with` and gives err 15.
int xld_korvan_write(korvanFd fd, uint32_t id, const uint8_t *frame, int length,
                     const char *with, int *err);

int initKorvanPci(korvanFd *fd, const char *device, int mode);

// One memory read: the 32 answer bytes of the card named by the request's id.
// Expected numbers of 0 are not checked.
int doMMReadOverEthernet(const xld_block *request, xld_eth_handle *handle,
                         uint16_t equipment, uint16_t card, uint32_t sequence,
                         const xld_itf *options, uint8_t *answer, int *err);
int doMMReadOverKorvan(const xld_block *request, korvanFd fd, uint16_t equipment,
                       uint16_t card, const xld_itf *options, uint8_t *answer, int *err);

int doReqAuthOverEthernet(uint32_t id, xld_eth_handle *handle, xld_aes_list *aes,
                          const xld_itf *options, int *err);
int doReqAuthOverKorvan(uint32_t id, korvanFd fd, xld_aes_list *aes, const xld_itf *options,
                        int *err);

// Compares a card's state answer with what its blocks should have set up (0 = not
// compared for the packet count and the vector); prints the answer. 0 or 1.
int checkCardInitialisationBuffer(const uint8_t *answer, uint32_t packets, uint32_t vector,
                                  uint16_t equipment, uint16_t card);

// Flash state of an answer.
unsigned getFlashStamp(const uint8_t *answer);
unsigned getFlashError(const uint8_t *answer);

#endif
