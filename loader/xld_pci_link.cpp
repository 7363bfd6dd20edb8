// The PCI link: frames written to the cards through the host's PCI card and its driver,
// answers read from the answer channel 1279.
#include "xld_answer.h"
#include "xld_card_link.h"
#include "xld_error.h"
#include "xld_interface.h"
#include "xld_korvan_session.h"

#include <korvutil.h>
#include <korvutilFrame.h>

#include <cstdio>
#include <cstring>

namespace {

// Each %08X format shows the driver's error code as eight hex digits, and the '%s' formats add the
// `with` text given by the caller.
const char kWaitResponse[] = "Wait for MM_RESPONSE...";
const char kWaitEventsError[] = "korvanWaitEvents - KorvanError ...0x%08X, with \n";
const char kReadError[] = "korvanRead - korvanError : 0x%08X, with '%s'\n";
const char kResponseReceived[] = "...MM_RESPONSE received.";
const char kNoResponse[] = "ERROR - No mm_response received from the equipments";
const char kNoNvmResponse[] = "Error receiving response from NVM";
const char kBadNvmResponse[] = "Bad response value from NVM";

// This is the buffer size of every read on the answer channel, and the most korvanRead may copy
// into it.
const int kPciAnswerSize = KVU_ANSWER_SIZE;
const uint32_t kEventCapacity = 10000;
// Each korvanWaitEvents call gives up after this many milliseconds, so one wait holds the loader
// at most 5 s.
const uint32_t kWaitTimeoutMs = 5000;
// This bounds the polling rounds of waitForNiosAnswer. Each round sleeps first and may also wait
// up to kWaitTimeoutMs.
const int kNiosAttempts = 100000;

// How a failed driver write is reported, by why the frame was sent.
struct WriteFailure {
    xld_send_purpose purpose;
    // This is the loader error code that send stores in *err when the write for that purpose
    // fails.
    int code;
};
// send scans the whole table and keeps the last match, so a purpose absent from it leaves *err
// untouched. Resets give XLD_ERR_OPERATION, while loads and flashes give XLD_ERR_KORVAN_TRANSMIT.
const WriteFailure kWriteFailures[] = {
    {XLD_SEND_LOAD, XLD_ERR_KORVAN_TRANSMIT},
    {XLD_SEND_RESET, XLD_ERR_OPERATION},
    {XLD_SEND_FLASH, XLD_ERR_KORVAN_TRANSMIT},
};
const char kLoadWriteError[] = "korvanWrite - korvanError : 0x%08X, with '%s'\n";
const char kResetWriteError[] = "Korvan error : 0x%08X\n";
const char kFlashWriteError[] = "korvanWrite - korvanError : 0x%08X\n   Size : %d\n";

// An events list on the answer channel, so that a read can wait for the card.
class AnswerEvents {
public:
    // The constructor subscribes the new list to the answer channel and, on request, flushes
    // events already queued, so a later wait wakes only on newer answers. If creation fails,
    // created_ stays false: wait then always fails and the destructor deletes nothing.
    explicit AnswerEvents(korvanFd fd, bool flush) : fd_(fd) {
        korvanU32 err = 0;
        if (korvanCreateEventsList(fd_, kEventCapacity, &list_, &err) == 0) {
            korvanAddEventInList(fd_, list_, XLD_ANSWER_CHANNEL, 1, &err);
            if (flush) {
                korvanFlushEvent(fd_, list_, XLD_ANSWER_CHANNEL, &err);
            }
            created_ = true;
        }
    }
    ~AnswerEvents() {
        korvanU32 err = 0;
        if (created_) {
            korvanDeleteEventsList(fd_, list_, &err);
        }
    }
    // Copying is removed so that one driver list is never deleted twice.
    AnswerEvents(const AnswerEvents &) = delete;
    AnswerEvents &operator=(const AnswerEvents &) = delete;

    // This takes one queued answer without waiting. It returns the answer's length, or a negative
    // value with the reason in driverError.
    int readNow(uint8_t *answer, korvanU32 *driverError) {
        return korvanRead(fd_, XLD_ANSWER_CHANNEL, KORVAN_KIND_FRAME, answer, kPciAnswerSize, 0, driverError);
    }
    // This is true only when the list exists and the driver reports an event within
    // kWaitTimeoutMs.
    bool wait(korvanU32 *driverError) {
        return created_ &&
               korvanWaitEvents(fd_, list_, kWaitTimeoutMs, nullptr, nullptr, nullptr, driverError) == 0;
    }

    // Reads one answer of card `id`, waiting a bounded time for it when none is there yet.
    int read(uint8_t *answer, const char *with, uint32_t id, int *err) {
        korvanU32 driverError = 0;
        std::puts(kWaitResponse);
        // An answer already queued returns at once. Otherwise there is one bounded wait and then
        // one more read. Only a failed wait marks card `id` as silent; a read that still finds
        // nothing is reported with `with` alone.
        int got = readNow(answer, &driverError);
        if (got >= 0) {
            return got;
        }
        if (!wait(&driverError)) {
            std::printf(kWaitEventsError, driverError);
            xld_report_silent_card(id);
            *err = XLD_ERR_KORVAN_RECEIVE;
            return -1;
        }
        got = readNow(answer, &driverError);
        if (got < 0) {
            std::printf(kReadError, driverError, with);
            *err = XLD_ERR_KORVAN_RECEIVE;
        }
        return got;
    }

private:
    korvanFd fd_;
    korvanEventsList list_ = nullptr;
    bool created_ = false;
};

// The loop opens a new line before bytes 0, 8, 16 and so on, giving groups of eight hex bytes. It
// shows an answer whose sender did not match.
void printAnswerGroups(const uint8_t *answer) {
    for (int i = 0; i < XLD_ANSWER_SIZE; ++i) {
        std::printf(i % 8 == 0 ? "\n%02x " : "%02x ", answer[i]);
    }
    std::putchar('\n');
}

class PciLink : public xld_card_link {
public:
    // While card_ is not open, every driver call uses `borrowed`; this class never closes it.
    PciLink(const xld_itf *options, korvanFd borrowed) : xld_card_link(options), borrowed_(borrowed) {}
    // Until open succeeds, fd() falls back to -1.
    explicit PciLink(const xld_itf *options) : xld_card_link(options) {}

    int open(int *err) override { return card_.open(&options(), err); }
    int readStatus(int *err) override { return card_.readStatus(err); }
    void finishReset() override { card_.resetCard(); }

    int build(int kind, const uint8_t *payload, int length, const xld_frame_numbers &numbers,
              uint8_t *frame) const override {
        // Without a tag the plain frame is built; with one, the frame also carries the protection
        // flag and the tag. A negative size from the builder stays a failure.
        int size = numbers.tag == nullptr
                       ? kvu_kor_inner_get_net_rich(frame, KVU_FRAME_BUFFER_SIZE, kind, payload, length,
                                                    numbers.index, numbers.count)
                       : kvu_kor_inner_get_net_rich3(frame, KVU_FRAME_BUFFER_SIZE, kind, payload, length,
                                                     numbers.index, numbers.count,
                                                     numbers.isProtected ? 1 : 0, numbers.tag);
        // The driver takes frames of whole 8-byte words only.
        return size < 0 || size % 8 != 0 ? -1 : size;
    }

    int send(uint32_t id, const uint8_t *frame, int length, const char *with, xld_send_purpose purpose,
             int *err) override {
        korvanU32 driverError = 0;
        // Success requires the driver to accept every byte. A shorter count or -1 both fall
        // through to the failure report.
        if (korvanWrite(fd(), id, KORVAN_KIND_FRAME, frame, static_cast<korvanU32>(length), 0,
                        &driverError) == length) {
            return 0;
        }
        if (purpose == XLD_SEND_RESET) {
            std::printf(kResetWriteError, driverError);
        } else if (purpose == XLD_SEND_FLASH) {
            std::printf(kFlashWriteError, driverError, length);
        } else {
            std::printf(kLoadWriteError, driverError, with);
        }
        // A time-out or lost link means the card stopped answering, so it is reported as silent;
        // other driver errors are not.
        if (driverError == KORVAN_ERR_WAIT_TIMEOUT || driverError == KORVAN_ERR_LINK_LOST) {
            xld_report_silent_card(id);
        }
        for (const WriteFailure &failure : kWriteFailures) {
            if (failure.purpose == purpose) {
                *err = failure.code;
            }
        }
        return 1;
    }

    int exchange(uint32_t id, const uint8_t *frame, int length, const char *with, xld_answer_kind kind,
                 uint16_t equipment, uint16_t card, uint8_t *body, int *err) override {
        // The list is made and flushed before the frame is sent. Stale answers are dropped, and
        // the answer to this frame cannot arrive unobserved between write and wait.
        AnswerEvents events(fd(), true);
        if (send(id, frame, length, with, XLD_SEND_LOAD, err) != 0) {
            return 1;
        }
        // Zero-filled so that bytes the driver did not copy read as zero in the searches below.
        uint8_t received[kPciAnswerSize] = {};
        int got = events.read(received, with, id, err);
        if (got < 0) {
            return 1;
        }
        // An authentication answer must carry the marker and yields XLD_AES_PROOF_SIZE bytes.
        // Every other kind is searched without the marker and yields XLD_ANSWER_SIZE bytes.
        if (kind == XLD_ANSWER_AUTH) {
            return takeProof(received, got, body, err);
        }
        std::puts(kResponseReceived);
        xld_found_answer found = xld_find_pci_answer(received, got, false, XLD_ANSWER_SIZE);
        if (found.body == nullptr) {
            std::puts(kNoResponse);
            *err = XLD_ERR_KORVAN_RECEIVE;
            return 1;
        }
        // An answer from another equipment or card is printed and refused, so body is written only
        // for the expected sender.
        if (!xld_answer_identity_matches(found, equipment, card)) {
            printAnswerGroups(found.body);
            *err = XLD_ERR_KORVAN_RECEIVE;
            return 1;
        }
        std::memcpy(body, found.body, XLD_ANSWER_SIZE);
        xSleep();
        return 0;
    }

    // Frames that are not the answer count as attempts; a wait that ends without any
    // frame means the card does not answer, and ends the procedure.
    int waitForNiosAnswer(uint32_t id, int *err) override {
        // Created without flushing, so an answer already queued when the call starts is still
        // read.
        AnswerEvents events(fd(), false);
        int result = -1;
        bool silent = false;
        // The loop ends on the first answer found (result 0 or 1), on a failed wait (silent), or
        // after kNiosAttempts rounds. Each round without an answer prints a dot.
        for (int attempt = 0; attempt < kNiosAttempts && result < 0 && !silent; ++attempt) {
            xSleep();
            uint8_t answer[kPciAnswerSize] = {};
            korvanU32 driverError = 0;
            int got = events.readNow(answer, &driverError);
            if (got < 0) {
                silent = !events.wait(&driverError);
                got = silent ? got : events.readNow(answer, &driverError);
            }
            // The search needs only the bytes up to and including the flash result byte.
            xld_found_answer found = xld_find_pci_answer(answer, got, false, KVU_FLASH_WRITE_OFF_RESULT + 1);
            if (found.body == nullptr) {
                std::putchar('.');
                continue;
            }
            std::puts(kResponseReceived);
            xld_print_frame(answer, kPciAnswerSize, false);
            // Any value other than KVU_FLASH_WRITTEN ends the loop as a bad result instead of
            // another attempt.
            result = found.flashResult() == KVU_FLASH_WRITTEN ? 0 : 1;
        }
        if (result != 0) {
            // A result of -1 means no answer came, from exhausted attempts or a silent card; 1
            // means an answer with a wrong value. Only the silent case reports the card.
            std::puts(result < 0 ? kNoNvmResponse : kBadNvmResponse);
            if (silent) {
                xld_report_silent_card(id);
            }
            *err = XLD_ERR_KORVAN_RECEIVE;
            return 1;
        }
        return 0;
    }

    int frameError() const override { return XLD_ERR_BAD_SIZE; }
    bool reaches(const xld_block &) const override { return true; }
    bool ktbFormApplies() const override { return false; }
    bool pausesInDryRun() const override { return true; }
    bool announcesStateRead() const override { return false; }
    // Flash progress is announced on the next id; for example, block id 5 announces on 6.
    uint32_t flashAnnouncedId(const xld_block &block) const override { return block.id + 1; }
    bool showsFlashState() const override { return false; }
    // Each request over PCI is a single frame, index 1 of count 1; the second argument is ignored.
    xld_frame_numbers requestNumbers(uint32_t id, uint32_t) const override {
        xld_frame_numbers numbers;
        numbers.id = id;
        numbers.index = 1;
        numbers.count = 1;
        return numbers;
    }
    std::vector<VersionQuery> versionQueries() const override {
        // The host PCI card is queried first, then the first switch.
        return {{XLD_ID_HOST_PCI, 2, 1, 0}, {XLD_ID_FIRST_SWITCH, 1, 1, 0}};
    }

private:
    // This is the session's handle once open, else the borrowed one, which is -1 when none was
    // given.
    korvanFd fd() const { return card_.isOpen() ? card_.fd() : borrowed_; }

    // Only an answer that carries the authentication marker holds a proof; any other
    // answer is refused as a failed authentication.
    static int takeProof(const uint8_t *received, int got, uint8_t *proof, int *err) {
        // true makes the search require the authentication marker.
        xld_found_answer found = xld_find_pci_answer(received, got, true, XLD_AES_PROOF_SIZE);
        if (found.body == nullptr) {
            *err = XLD_ERR_AUTHENTICATION;
            return 1;
        }
        std::memcpy(proof, found.body, XLD_AES_PROOF_SIZE);
        return 0;
    }

    xld_korvan_session card_;
    korvanFd borrowed_ = -1;
};

} // namespace

std::unique_ptr<xld_card_link> xld_pci_link_over(const xld_itf *options, korvanFd fd) {
    return std::make_unique<PciLink>(options, fd);
}

std::unique_ptr<xld_card_link> xld_make_pci_link(const xld_itf *options) {
    return std::make_unique<PciLink>(options);
}

std::unique_ptr<xld_card_link> xld_make_link(const xld_itf *options, int *err) {
    switch (options->interfaceType) {
    case XLD_ITF_ETHERNET:
        return xld_make_eth_link(options);
    case XLD_ITF_KORVAN:
        return xld_make_pci_link(options);
    default:
        *err = XLD_ERR_OPERATION;
        return nullptr;
    }
}
