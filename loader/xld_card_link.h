// One way to the cards for the length of one operation: build a frame, send it, wait for
// the card's answer, pause. The load, reset, memory read, state check, authentication,
// flash and version sequences are written once against this interface; the Ethernet link
// (a host interface, whole Ethernet frames) and the PCI link (the host's PCI card through
// the driver) differ only in what they implement and in the named properties below.
#ifndef XLD_CARD_LINK_H
#define XLD_CARD_LINK_H

#include "xld_aes.h"
#include "xld_data.h"
#include "xld_eth_interface.h"
#include "xld_opt_parse.h"

#include <korvan.h>

#include <cstdint>
#include <memory>
#include <vector>

// The numbers a frame carries besides its kind and payload.
struct xld_frame_numbers {
    uint32_t id = 0;       // korvan id of the card (its flash channel for a flash block)
    uint32_t sequence = 0; // Ethernet sequence number
    uint16_t index = 0;    // block index and count
    uint16_t count = 0;
    bool isProtected = false; // payload protected with -A, with the block's tag
    const uint8_t *tag = nullptr;
};

// Why a frame is sent: a driver write failure is reported differently for each.
enum xld_send_purpose {
    XLD_SEND_LOAD,  // blocks, switch resets, memory reads, authentication requests
    XLD_SEND_RESET, // the reset of the cards
    XLD_SEND_FLASH  // flash blocks, to the card's flash channel
};

// What an exchange waits for.
enum xld_answer_kind {
    XLD_ANSWER_MEMORY, // a memory-read answer: 32 bytes
    XLD_ANSWER_AUTH    // an authentication answer: the 48-byte proof
};

class xld_card_link {
public:
    explicit xld_card_link(const xld_itf *options) : options_(options) {}
    virtual ~xld_card_link() = default;
    xld_card_link(const xld_card_link &) = delete;
    xld_card_link &operator=(const xld_card_link &) = delete;

    const xld_itf &options() const { return *options_; }
    bool dryRun() const { return options_->dryRun; }

    // Opens the link for one operation, except in a dry run. 0, or 1 with err.
    virtual int open(int *err) = 0;
    // Builds one frame into a buffer of KVU_FRAME_BUFFER_SIZE bytes: its length, or -1.
    virtual int build(int kind, const uint8_t *payload, int length, const xld_frame_numbers &numbers,
                      uint8_t *frame) const = 0;
    // Sends one frame to a card id; `with` names it in a driver error. 0, or 1 with err.
    virtual int send(uint32_t id, const uint8_t *frame, int length, const char *with,
                     xld_send_purpose purpose, int *err) = 0;
    // Sends a request frame and waits for the answer of that card: expected numbers of 0
    // are not checked. Copies the answer's body (32 bytes, or the 48-byte proof).
    virtual int exchange(uint32_t id, const uint8_t *frame, int length, const char *with,
                         xld_answer_kind kind, uint16_t equipment, uint16_t card, uint8_t *body,
                         int *err) = 0;
    // Old NIOS flash procedure: waits for the answer of card `id` to a flash block.
    virtual int waitForNiosAnswer(uint32_t id, int *err) = 0;
    // Ends a reset operation (the PCI card itself is reset through the driver).
    virtual void finishReset() {}
    // Reads the card's status after opening, before a flash load.
    virtual int readStatus(int *err) {
        (void)err;
        return 0;
    }

    // --- What truly differs between the two links ------------------------------------
    // The error code of a frame that cannot be built: the load and flash sequences over
    // Ethernet give 8, through the PCI card 1.
    virtual int frameError() const = 0;
    // The host's own PCI card (0x500) is reached through the driver, never over the
    // network: the Ethernet link skips its blocks in a load and a reset.
    virtual bool reaches(const xld_block &block) const = 0;
    // The KTB form of a dry run (-e) is the form of Ethernet frames: over Ethernet it
    // leaves the progress lines out and adds the KTB headers; the PCI link prints its
    // progress lines as always.
    virtual bool ktbFormApplies() const = 0;
    // Through the PCI card the pauses of a memory read, an authentication and a reset are
    // kept in a dry run too; over Ethernet a dry run does not pause.
    virtual bool pausesInDryRun() const = 0;
    // Over Ethernet the state step of a load announces the read and names a card without
    // a request; the PCI link only reports the outcome.
    virtual bool announcesStateRead() const = 0;
    // The PCI link announces a flash block by the flash channel it is written to (the
    // card's id + 1), the Ethernet link by the card's id.
    virtual uint32_t flashAnnouncedId(const xld_block &block) const = 0;
    // Over Ethernet a flash-state answer is printed, and a dry run of a flash block shows
    // the frame of one flash-state read too.
    virtual bool showsFlashState() const = 0;
    // The numbers of a request frame that belongs to no block (memory read,
    // authentication): over Ethernet the id and sequence number with block numbers 0,
    // through the PCI card block 1 of 1.
    virtual xld_frame_numbers requestNumbers(uint32_t id, uint32_t sequence) const = 0;
    // The cards whose hardware version is read: the host's PCI card and the first switch
    // through the PCI card, the first switch alone over Ethernet.
    struct VersionQuery {
        uint32_t id;
        uint16_t equipment; // expected numbers, 0 when not checked
        uint16_t card;
        uint32_t sequence;
    };
    virtual std::vector<VersionQuery> versionQueries() const = 0;

    // Whether the progress lines of a dry run in KTB form are left out on this link.
    bool quiet() const { return options_->ktbForm && ktbFormApplies(); }

private:
    const xld_itf *options_;
};

// The link of the options' interface type; null with err 24 for an unknown type.
std::unique_ptr<xld_card_link> xld_make_link(const xld_itf *options, int *err);

std::unique_ptr<xld_card_link> xld_make_eth_link(const xld_itf *options);
std::unique_ptr<xld_card_link> xld_make_pci_link(const xld_itf *options);

// Runs a sequence on the link of the options' interface type.
template <typename Sequence> int xld_on_link(const xld_itf *options, int *err, Sequence sequence) {
    std::unique_ptr<xld_card_link> link = xld_make_link(options, err);
    return link == nullptr ? 1 : sequence(*link);
}

// The Ethernet sequence number after this one: 16 bits, never 0.
inline uint32_t xld_next_sequence(uint32_t sequence) {
    uint16_t next = static_cast<uint16_t>(sequence + 1);
    return next == 0 ? 1 : next;
}

// Links over what an operation already opened (the handle stays the caller's).
std::unique_ptr<xld_card_link> xld_eth_link_over(const xld_itf *options, xld_eth_handle *handle);
std::unique_ptr<xld_card_link> xld_pci_link_over(const xld_itf *options, korvanFd fd);

#endif
