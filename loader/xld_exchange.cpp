// The exchanges the load protocol is built from: pauses, dry-run printing, opening the
// PCI card, one memory read, one authentication, and the check of a card's state answer.
#include "xld_error.h"
#include "xld_interface.h"

#include <korvutil.h>
#include <korvutilFrame.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const char kWaitUser[] = "System is waiting for the user to press enter, in order to continue to proceed...";
const char kOpenError[] = "korvanOpen - korvanError : 0x%08X";

// What the driver said of the last open that failed.
korvanU32 lastOpenError = KORVAN_ERR_NONE;
const char kSilentCard[] = "The card 0x%x does not answer\n";
const char kMmReadHeader[] = "//MM_READ 0x%x\n";
const char kAuthHeader[] = "//MM_AUTH_REQ 0x%x\n";
const char kVectorReturned[] = "Initialisation vector returned (%" PRIx64 ")\n";
const char kVectorMismatch[] = "ERROR - initialisation vector returned (%" PRIx64
                               ") is not equal to the initialisation vector send (%x)\n";
const char kComsetMissing[] = "ERROR - Comset 0x%x not initialized\n";
const char kCounterReturned[] = "Initialisation counter returned (%x)\n";
const char kCounterMismatch[] =
    "WARNING - initialisation counter (%d) is not equal to the number of packet (%d)\n";
// A card counts every configuration frame since its last reset, so a second load without
// a reset in between always ends here.
const char kCounterHint[] =
    "The cards keep their initialisation counters until they are reset: korvan_loader -F "
    "FILE resets them before a new load.\n";

// Length of the pause xSleep keeps, in ms.
const int kPauseMs = 100;

// Reads count bytes, most significant first. For example, bytes 01 02 03 give 0x010203. Counts
// above 8 would push the first bytes out of the 64-bit value.
uint64_t bigEndian(const uint8_t *bytes, int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

std::string idText(uint32_t id) {
    char text[16];
    // 16 bytes hold "0x", up to 8 hex digits and the terminator.
    std::snprintf(text, sizeof text, "0x%x", id);
    return text;
}

// A request frame in a dry run: its KTB header where the KTB form applies, the frame,
// and the pause the link keeps in a dry run.
void printRequest(const xld_card_link &link, const char *header, uint32_t id, const uint8_t *frame,
                  int length) {
    // The header is printed only in KTB form on a link where that form applies; the frame is
    // printed in every case.
    if (link.options().ktbForm && link.ktbFormApplies()) {
        std::printf(header, id);
    }
    xld_print_frame(frame, length, link.options().ktbForm);
}

} // namespace

// A dry run returns success with a null handle, so nothing is opened. Otherwise rawSocket selects
// packet sockets over libpcap, and a failed open gives XLD_ERR_ETH_OPEN.
int xld_eth_open_for(const xld_itf *options, xld_eth_handle **handle, int *err) {
    *handle = nullptr;
    if (options->dryRun) {
        return 0;
    }
    *handle = xld_eth_open_handle(options->rawSocket ? 1 : 0, options->interfaceName.c_str());
    if (*handle == nullptr) {
        *err = XLD_ERR_ETH_OPEN;
        return 1;
    }
    return 0;
}

void xld_report_silent_card(uint32_t id) { std::printf(kSilentCard, id); }

void xSleep() { iSleep(kPauseMs); }

// Converts ms to microseconds: 100 becomes 100000.
void iSleep(int ms) { usleep(static_cast<useconds_t>(ms) * 1000u); }

// Values other than the two known strategies return at once without waiting.
void wait_with_strategy(int strategy) {
    if (strategy == XLD_WAIT_PAUSE) {
        xSleep();
    } else if (strategy == XLD_WAIT_USER) {
        std::puts(kWaitUser);
        std::fflush(stdout);
        std::getchar();
    }
}

int xld_strategy(const xld_itf *options) { return options->waitUser ? XLD_WAIT_USER : XLD_WAIT_PAUSE; }

// Prints two hex digits per byte. In KTB form a new line starts every 8 bytes, so 20 bytes print
// as lines of 8, 8 and 4.
void xld_print_frame(const uint8_t *frame, int length, bool ktbForm) {
    for (int i = 0; i < length; ++i) {
        if (ktbForm && i > 0 && i % 8 == 0) {
            std::putchar('\n');
        }
        std::printf("%02x", frame[i]);
    }
    std::putchar('\n');
}

// Stays KORVAN_ERR_NONE until an open fails; after that it keeps the driver error of the latest
// failure.
korvanU32 xld_last_open_error() { return lastOpenError; }

// mode is unused. An all-digit device opens by index and anything else opens by name. An index
// that overflows or exceeds INT32_MAX leaves result at -1, so it is reported as a failed open with
// driver error 0.
int initKorvanPci(korvanFd *fd, const char *device, int mode) {
    (void)mode;
    korvanU32 driverError = 0;
    int result = -1;
    if (isANumber(device) != 0) {
        errno = 0;
        unsigned long index = std::strtoul(device, nullptr, 10);
        if (errno == 0 && index <= INT32_MAX) {
            result = korvanOpenIndex(static_cast<int>(index), 0, fd, &driverError);
        }
    } else {
        result = korvanOpen(device, 0, fd, &driverError);
    }
    if (result != 0) {
        lastOpenError = driverError;
        std::printf(kOpenError, driverError);
        std::putchar('\n');
        return 1;
    }
    return 0;
}

// A sequence of 0 is sent as 1. A negative frame length fails with the link's own frame error. A
// dry run prints the request and leaves answer untouched; otherwise the link exchanges the frame
// and checks the answer against equipment and card.
int xld_memory_read(xld_card_link &link, const xld_block &request, uint16_t equipment, uint16_t card,
                    uint32_t sequence, uint8_t *answer, int *err) {
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    int length = link.build(KVU_KIND_MEMORY_READ, request.data.data(), request.length(),
                            link.requestNumbers(request.id, sequence == 0 ? 1 : sequence), frame);
    if (length < 0) {
        *err = link.frameError();
        return 1;
    }
    if (link.dryRun()) {
        printRequest(link, kMmReadHeader, request.id, frame, length);
        if (link.pausesInDryRun()) {
            xSleep();
        }
        return 0;
    }
    return link.exchange(request.id, frame, length, request.name, XLD_ANSWER_MEMORY, equipment, card, answer,
                         err);
}

// Needs the id's AES record, whose fixed-size authentication request becomes the payload with
// sequence 1. A proof the record does not validate fails with XLD_ERR_AUTHENTICATION. Only a
// validated proof is followed by the configured wait.
int xld_authenticate(xld_card_link &link, uint32_t id, xld_aes_list *aes, int *err) {
    xld_aes *record = get_xld_aes_by_id(aes, id);
    if (record == nullptr) {
        *err = XLD_ERR_FRAME;
        return 1;
    }
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    int length = link.build(KVU_KIND_AUTHENTICATION, record->authRequest, XLD_AES_AUTH_REQUEST_SIZE,
                            link.requestNumbers(id, 1), frame);
    if (length < 0) {
        *err = link.frameError();
        return 1;
    }
    int strategy = xld_strategy(&link.options());
    if (link.dryRun()) {
        printRequest(link, kAuthHeader, id, frame, length);
        if (link.pausesInDryRun()) {
            // The dry-run wait uses the same strategy as a real run, but only on links that pause
            // in dry runs.
            wait_with_strategy(strategy);
        }
        return 0;
    }
    uint8_t proof[XLD_AES_PROOF_SIZE] = {};
    // The id is passed as hex text in place of a block name.
    if (link.exchange(id, frame, length, idText(id).c_str(), XLD_ANSWER_AUTH, 0, 0, proof, err) != 0) {
        return 1;
    }
    if (xld_aes_validate_auth_payload(proof, record) != 0) {
        *err = XLD_ERR_AUTHENTICATION;
        return 1;
    }
    wait_with_strategy(strategy);
    return 0;
}

int doMMReadOverEthernet(const xld_block *request, xld_eth_handle *handle, uint16_t equipment, uint16_t card,
                         uint32_t sequence, const xld_itf *options, uint8_t *answer, int *err) {
    // The borrowing link lives only until the end of this statement and leaves the handle open.
    return xld_memory_read(*xld_eth_link_over(options, handle), *request, equipment, card, sequence, answer,
                           err);
}

int doMMReadOverKorvan(const xld_block *request, korvanFd fd, uint16_t equipment, uint16_t card,
                       const xld_itf *options, uint8_t *answer, int *err) {
    // Passes sequence 0, which xld_memory_read sends as 1.
    return xld_memory_read(*xld_pci_link_over(options, fd), *request, equipment, card, 0, answer, err);
}

int doReqAuthOverEthernet(uint32_t id, xld_eth_handle *handle, xld_aes_list *aes, const xld_itf *options,
                          int *err) {
    return xld_authenticate(*xld_eth_link_over(options, handle), id, aes, err);
}

int doReqAuthOverKorvan(uint32_t id, korvanFd fd, xld_aes_list *aes, const xld_itf *options, int *err) {
    return xld_authenticate(*xld_pci_link_over(options, fd), id, aes, err);
}

// Runs three checks in order: the 6-byte vector, the card identity, then the 4-byte counter. The
// first mismatch returns 1. A vector or packets of 0 means report the value without checking it.
// The answer is printed only when all three checks pass.
int checkCardInitialisationBuffer(const uint8_t *answer, uint32_t packets, uint32_t vector,
                                  uint16_t equipment, uint16_t card) {
    uint64_t returned = bigEndian(answer + KVU_STATE_OFF_VECTOR, 6);
    if (vector == 0) {
        std::printf(kVectorReturned, returned);
    } else if ((returned & 0xFFFFFFFFu) != vector) {
        std::printf(kVectorMismatch, returned, vector);
        for (unsigned bit = 0; bit < 32; ++bit) {
            if ((vector >> bit & 1u) != 0 && (returned >> bit & 1u) == 0) {
                std::printf(kComsetMissing, bit);
            }
        }
        return 1;
    }
    // Equipment is cut to its low byte, because the answer holds one byte for it.
    if (!xld_identity_is(answer[KVU_STATE_OFF_EQUIPMENT], answer[KVU_STATE_OFF_CARD], equipment & 0xFFu,
                         card)) {
        return 1;
    }
    uint32_t counter = static_cast<uint32_t>(bigEndian(answer + KVU_STATE_OFF_COUNTER, 4));
    if (packets == 0) {
        std::printf(kCounterReturned, counter);
    } else if (counter != packets) {
        std::printf(kCounterMismatch, static_cast<int>(counter), static_cast<int>(packets));
        std::fputs(kCounterHint, stdout);
        return 1;
    }
    xld_print_frame(answer, XLD_ANSWER_SIZE, false);
    return 0;
}
