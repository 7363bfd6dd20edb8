// The Ethernet link: whole Ethernet frames out of one host interface, the cards' answers
// picked out of the incoming traffic.
#include "xld_answer.h"
#include "xld_card_link.h"
#include "xld_error.h"
#include "xld_interface.h"

#include <korvutil.h>
#include <korvutilFrame.h>

#include <cstdio>
#include <cstring>

namespace {

// Longest part of a frame shown to xld_find_eth_answer in memory and proof reads. Longer frames
// are cut to 188 bytes by xld_eth_recv.
const int kEthReadSize = 188;
// The NVM answer wait reads at most 100 frames, each cut to 218 bytes. A read that finds no frame
// also uses up one of the 100.
const int kNiosFrames = 100;
const int kNiosFrameSize = 218;
// Answers from another card do not use up the attempts, but a stream of them must not
// keep the loader waiting for ever.
const int kMaxForeignAnswers = 1000;
// Sequence number of the single version query this link makes, which goes to XLD_ID_FIRST_SWITCH.
const uint32_t kVersionSequence = 9;

const char kNoNvmResponse[] = "Error receiving response from NVM";
const char kBadNvmResponse[] = "Bad response value from NVM";

// Card link over Ethernet. It either borrows a handle opened elsewhere (xld_eth_link_over) or
// opens its own in open(); the destructor closes only a handle it opened. Its overrides also
// answer the shared load code's policy questions for this transport.
class EthLink : public xld_card_link {
public:
    // The handle stays the caller's; the destructor leaves it open, so it must outlive this link.
    EthLink(const xld_itf *options, xld_eth_handle *borrowed)
        : xld_card_link(options), handle_(borrowed), owned_(false) {}
    // Holds no handle until open() is called.
    explicit EthLink(const xld_itf *options) : xld_card_link(options) {}
    ~EthLink() override {
        if (owned_) {
            xld_eth_close_handle(handle_);
        }
    }

    // owned_ is set before opening, so whatever handle comes back is closed by the destructor. In
    // a dry run xld_eth_open_for leaves handle_ null, and closing a null handle does nothing.
    int open(int *err) override {
        owned_ = true;
        return xld_eth_open_for(&options(), &handle_, err);
    }

    // A null tag selects the plain frame form, which ignores isProtected. A tag selects the rich3
    // form, which carries the protection flag and the tag. Callers treat a negative result as a
    // build failure.
    int build(int kind, const uint8_t *payload, int length, const xld_frame_numbers &numbers,
              uint8_t *frame) const override {
        if (numbers.tag == nullptr) {
            return kvu_kor_full_get_net_rich(frame, KVU_FRAME_BUFFER_SIZE, kind, payload, length, numbers.id,
                                             numbers.sequence, 0, numbers.index, numbers.count);
        }
        return kvu_kor_full_get_net_rich3(frame, KVU_FRAME_BUFFER_SIZE, kind, payload, length, numbers.id,
                                          numbers.sequence, 0, numbers.index, numbers.count,
                                          numbers.isProtected ? 1 : 0, numbers.tag);
    }

    // The id, name and purpose are unused here. A send that writes fewer bytes than length fails
    // with XLD_ERR_ETH_SEND.
    int send(uint32_t, const uint8_t *frame, int length, const char *, xld_send_purpose, int *err) override {
        if (xld_eth_send(handle_, frame, length) < length) {
            *err = XLD_ERR_ETH_SEND;
            return 1;
        }
        return 0;
    }

    int exchange(uint32_t id, const uint8_t *frame, int length, const char *with, xld_answer_kind kind,
                 uint16_t equipment, uint16_t card, uint8_t *body, int *err) override {
        // A failed send returns before any receive and without the silent-card report.
        if (send(id, frame, length, with, XLD_SEND_LOAD, err) != 0) {
            return 1;
        }
        // Memory answers are checked against equipment and card; proofs are taken from the first
        // matching frame.
        int result = kind == XLD_ANSWER_MEMORY ? receiveMemoryAnswer(equipment, card, body, err)
                                               : receiveProof(body, err);
        if (result != 0) {
            xld_report_silent_card(id);
        }
        return result;
    }

    // Reads frame after frame without pausing. A frame counts only if it carries the memory marker
    // and reaches the result byte. The first such frame decides: KVU_FLASH_WRITTEN succeeds, and
    // anything else fails with XLD_ERR_ETH_RECEIVE. After 100 reads with no such frame, the card
    // is reported silent.
    int waitForNiosAnswer(uint32_t id, int *err) override {
        for (int i = 0; i < kNiosFrames; ++i) {
            const uint8_t *frame = nullptr;
            int got = xld_eth_recv(handle_, &frame, kNiosFrameSize);
            if (got < 0) {
                break;
            }
            // Only a frame that holds the result byte counts as the answer.
            xld_found_answer found =
                got > 0 ? xld_find_eth_answer(frame, got, KVU_MARKER_MEMORY, KVU_FLASH_WRITE_OFF_RESULT + 1)
                        : xld_found_answer();
            if (found.body == nullptr) {
                continue;
            }
            // The matched frame is printed before its result is judged, so a rejected answer is
            // shown too.
            xld_print_frame(frame, got, false);
            if (found.flashResult() != KVU_FLASH_WRITTEN) {
                std::puts(kBadNvmResponse);
                *err = XLD_ERR_ETH_RECEIVE;
                return 1;
            }
            return 0;
        }
        std::puts(kNoNvmResponse);
        xld_report_silent_card(id);
        *err = XLD_ERR_ETH_RECEIVE;
        return 1;
    }

    int frameError() const override { return XLD_ERR_FRAME; }
    // Blocks addressed to XLD_ID_HOST_PCI are not sent over this link; every other id is.
    bool reaches(const xld_block &block) const override { return block.id != XLD_ID_HOST_PCI; }
    bool ktbFormApplies() const override { return true; }
    bool pausesInDryRun() const override { return false; }
    bool announcesStateRead() const override { return true; }
    // Announces the block's own id, not the flash channel (id + 1) that the frame goes to.
    uint32_t flashAnnouncedId(const xld_block &block) const override { return block.id; }
    bool showsFlashState() const override { return true; }
    xld_frame_numbers requestNumbers(uint32_t id, uint32_t sequence) const override {
        // Sets only id and sequence; every other field keeps its default from xld_frame_numbers.
        xld_frame_numbers numbers;
        numbers.id = id;
        numbers.sequence = sequence;
        return numbers;
    }
    std::vector<VersionQuery> versionQueries() const override {
        return {{XLD_ID_FIRST_SWITCH, 0, 0, kVersionSequence}};
    }

private:
    // Up to 50 unanswered attempts; answers from another card are not counted.
    int receiveMemoryAnswer(uint16_t equipment, uint16_t card, uint8_t *body, int *err) {
        // Two counters end the loop. attempts counts reads with no answer, up to XLD_MAX_ATTEMPTS.
        // foreign counts answers from another equipment/card pair, up to 1000. Either limit fails
        // with XLD_ERR_ETH_RECEIVE.
        int attempts = 0;
        int foreign = 0;
        while (attempts < XLD_MAX_ATTEMPTS && foreign < kMaxForeignAnswers) {
            const uint8_t *received = nullptr;
            int got = xld_eth_recv(handle_, &received, kEthReadSize);
            // One dot for each read, as a progress mark.
            std::putchar('.');
            xld_found_answer found =
                got > 0 ? xld_find_eth_answer(received, got, KVU_MARKER_MEMORY, XLD_ANSWER_SIZE)
                        : xld_found_answer();
            if (found.body != nullptr && !xld_answer_identity_matches(found, equipment, card)) {
                ++foreign;
                continue;
            }
            if (found.body != nullptr) {
                // The answer is copied before xld_eth_release, because in raw mode the release
                // zeroes the buffer that found.body points into.
                std::memcpy(body, found.body, XLD_ANSWER_SIZE);
                xld_eth_release(handle_);
                xSleep();
                std::putchar('\n');
                return 0;
            }
            ++attempts;
            xSleep();
        }
        std::putchar('\n');
        *err = XLD_ERR_ETH_RECEIVE;
        return 1;
    }

    // Has no identity check, so every read uses an attempt, and the first frame with the
    // authentication marker is taken as the proof.
    int receiveProof(uint8_t *proof, int *err) {
        for (int attempt = 0; attempt < XLD_MAX_ATTEMPTS; ++attempt) {
            const uint8_t *received = nullptr;
            int got = xld_eth_recv(handle_, &received, kEthReadSize);
            std::putchar('.');
            xld_found_answer found =
                got > 0 ? xld_find_eth_answer(received, got, KVU_MARKER_AUTH, XLD_AES_PROOF_SIZE)
                        : xld_found_answer();
            if (found.body != nullptr) {
                // Copied before the release, which zeroes the raw buffer that found.body points
                // into.
                std::memcpy(proof, found.body, XLD_AES_PROOF_SIZE);
            }
            xld_eth_release(handle_);
            xSleep();
            if (found.body != nullptr) {
                std::putchar('\n');
                return 0;
            }
        }
        *err = XLD_ERR_ETH_RECEIVE;
        return 1;
    }

    // Null until open() in owned mode, and still null after open() in a dry run.
    xld_eth_handle *handle_ = nullptr;
    // True only after open(); decides whether the destructor closes handle_.
    bool owned_ = false;
};

} // namespace

std::unique_ptr<xld_card_link> xld_eth_link_over(const xld_itf *options, xld_eth_handle *handle) {
    // The returned link borrows handle and never closes it.
    return std::make_unique<EthLink>(options, handle);
}

std::unique_ptr<xld_card_link> xld_make_eth_link(const xld_itf *options) {
    // The returned link has no handle until its open() runs, and then owns it.
    return std::make_unique<EthLink>(options);
}
