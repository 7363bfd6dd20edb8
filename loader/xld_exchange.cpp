// The exchanges the load protocol is built from: pauses, dry-run printing, opening the
// PCI card, one memory read, one authentication, and the check of a card's state answer.
#include "xld_error.h"
#include "xld_interface.h"

#include <korvutil.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const char kWaitUser[] =
    "System is waiting for the user to press enter, in order to continue to proceed...";
const char kOpenError[] = "korvanOpen - korvanError : 0x%08X";
const char kMmReadHeader[] = "//MM_READ 0x%x\n";
const char kAuthHeader[] = "//MM_AUTH_REQ 0x%x\n";
const char kWrongEquipment[] =
    "ERROR - equipment (%x) is not equal to the expected equipment (%x)\n";
const char kWrongCard[] = "ERROR - card (%x) is not equal to the expected card (%x)\n";
const char kWriteError[] = "korvanWrite - korvanError : 0x%08X, with '%s'\n";
const char kWaitResponse[] = "Wait for MM_RESPONSE...";
const char kWaitEventsError[] = "korvanWaitEvents - KorvanError ...0x%08X, with \n";
const char kReadError[] = "korvanRead - korvanError : 0x%08X, with '%s'\n";
const char kResponseReceived[] = "...MM_RESPONSE received.";
const char kNoResponse[] = "ERROR - No mm_response received from the equipments";
const char kVectorReturned[] = "Initialisation vector returned (%" PRIx64 ")\n";
const char kVectorMismatch[] =
    "ERROR - initialisation vector returned (%" PRIx64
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

const int kPauseMs = 100;
const int kEthReadSize = 188;
const int kPciAnswerSize = 128;
const uint32_t kEventCapacity = 10000;
const uint32_t kWaitTimeoutMs = 5000;
// Answers from another card do not use up the attempts, but a stream of them must not
// keep the loader waiting for ever.
const int kMaxForeignAnswers = 1000;

// Answer layouts over Ethernet.
const int kLayoutAMarker = 56;
const int kLayoutAAnswer = 64;
const int kLayoutAEquipment = 73;
const int kLayoutACard = 81;
const int kLayoutBMarker = 88;
const int kLayoutBAnswer = 96;
const int kLayoutBEquipment = 17;
const int kLayoutBCard = 18;
const int kMarkerSize = 8;
const uint8_t kMemoryMarker = 0xDD;
const uint8_t kAuthMarker = 0xAD;

// Answer body.
const int kBodyVector = 2;
const int kBodyEquipment = 9;
const int kBodyCounter = 12;
const int kBodyCard = 17;

bool allBytes(const uint8_t *bytes, int count, uint8_t value) {
    for (int i = 0; i < count; ++i) {
        if (bytes[i] != value) {
            return false;
        }
    }
    return true;
}

uint64_t bigEndian(const uint8_t *bytes, int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

// Where an Ethernet frame carries a card's answer, if it does.
struct EthAnswer {
    const uint8_t *body = nullptr;
    uint8_t equipment = 0;
    uint8_t card = 0;
};

EthAnswer findEthAnswer(const uint8_t *frame, int length, uint8_t marker, int bodySize) {
    EthAnswer answer;
    if (length >= kLayoutAAnswer + bodySize && length >= 80 &&
        allBytes(frame + kLayoutAMarker, kMarkerSize, marker)) {
        answer.body = frame + kLayoutAAnswer;
        answer.equipment = frame[kLayoutAEquipment];
        answer.card = frame[kLayoutACard];
    } else if (length >= kLayoutBAnswer + bodySize && length >= 112 &&
               allBytes(frame + kLayoutBMarker, kMarkerSize, marker)) {
        answer.body = frame + kLayoutBAnswer;
        answer.equipment = frame[kLayoutBEquipment];
        answer.card = frame[kLayoutBCard];
    }
    return answer;
}

bool identityMatches(uint8_t gotEquipment, uint8_t gotCard, uint16_t equipment, uint16_t card) {
    if (equipment == 0 || card == 0) {
        return true;
    }
    if (gotEquipment != equipment) {
        std::printf(kWrongEquipment, gotEquipment, equipment);
        return false;
    }
    if (gotCard != card) {
        std::printf(kWrongCard, gotCard, card);
        return false;
    }
    return true;
}

int sendFrame(xld_eth_handle *handle, const uint8_t *frame, int length, int *err) {
    if (xld_eth_send(handle, frame, length) < length) {
        *err = XLD_ERR_ETH_SEND;
        return 1;
    }
    return 0;
}

// An events list on the answer channel, so that a read can wait for the card.
class AnswerEvents {
public:
    explicit AnswerEvents(korvanFd fd) : fd_(fd) {
        korvanU32 err = 0;
        if (korvanCreateEventsList(fd_, kEventCapacity, &list_, &err) == 0) {
            korvanAddEventInList(fd_, list_, XLD_ANSWER_CHANNEL, 1, &err);
            korvanFlushEvent(fd_, list_, XLD_ANSWER_CHANNEL, &err);
            created_ = true;
        }
    }
    ~AnswerEvents() {
        korvanU32 err = 0;
        if (created_) {
            korvanDeleteEventsList(fd_, list_, &err);
        }
    }
    AnswerEvents(const AnswerEvents &) = delete;
    AnswerEvents &operator=(const AnswerEvents &) = delete;

    // Reads one answer, waiting a bounded time for it when none is there yet.
    int read(uint8_t *answer, const char *with, int *err) {
        korvanU32 driverError = 0;
        std::puts(kWaitResponse);
        int got = korvanRead(fd_, XLD_ANSWER_CHANNEL, KORVAN_KIND_FRAME, answer, kPciAnswerSize,
                             0, &driverError);
        if (got >= 0) {
            return got;
        }
        if (korvanWaitEvents(fd_, list_, kWaitTimeoutMs, nullptr, nullptr, nullptr,
                             &driverError) != 0) {
            std::printf(kWaitEventsError, driverError);
            *err = XLD_ERR_KORVAN_RECEIVE;
            return -1;
        }
        got = korvanRead(fd_, XLD_ANSWER_CHANNEL, KORVAN_KIND_FRAME, answer, kPciAnswerSize, 0,
                         &driverError);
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

void printAnswerGroups(const uint8_t *answer) {
    for (int i = 0; i < XLD_ANSWER_SIZE; ++i) {
        std::printf(i % 8 == 0 ? "\n%02x " : "%02x ", answer[i]);
    }
    std::putchar('\n');
}

int buildInner(uint8_t *frame, int kind, const uint8_t *payload, int length, int *err) {
    int size = kvu_kor_inner_get_net_rich(frame, KVU_FRAME_BUFFER_SIZE, kind, payload, length,
                                          1, 1);
    if (size < 0 || size % 8 != 0) {
        *err = XLD_ERR_FRAME;
        return -1;
    }
    return size;
}

std::string idText(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", id);
    return text;
}

}  // namespace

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

void xSleep() {
    iSleep(kPauseMs);
}

void iSleep(int ms) {
    usleep(static_cast<useconds_t>(ms) * 1000u);
}

void wait_with_strategy(int strategy) {
    if (strategy == XLD_WAIT_PAUSE) {
        xSleep();
    } else if (strategy == XLD_WAIT_USER) {
        std::puts(kWaitUser);
        std::fflush(stdout);
        std::getchar();
    }
}

int xld_strategy(const xld_itf *options) {
    return options->waitUser ? XLD_WAIT_USER : XLD_WAIT_PAUSE;
}

void xld_print_frame(const uint8_t *frame, int length, bool ktbForm) {
    for (int i = 0; i < length; ++i) {
        if (ktbForm && i > 0 && i % 8 == 0) {
            std::putchar('\n');
        }
        std::printf("%02x", frame[i]);
    }
    std::putchar('\n');
}

int xld_korvan_write(korvanFd fd, uint32_t id, const uint8_t *frame, int length,
                     const char *with, int *err) {
    korvanU32 driverError = 0;
    if (korvanWrite(fd, id, KORVAN_KIND_FRAME, frame, static_cast<korvanU32>(length), 0,
                    &driverError) != length) {
        std::printf(kWriteError, driverError, with);
        *err = XLD_ERR_KORVAN_TRANSMIT;
        return 1;
    }
    return 0;
}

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
        std::printf(kOpenError, driverError);
        std::putchar('\n');
        return 1;
    }
    return 0;
}

int doMMReadOverEthernet(const xld_block *request, xld_eth_handle *handle,
                         uint16_t equipment, uint16_t card, uint32_t sequence,
                         const xld_itf *options, uint8_t *answer, int *err) {
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    int length = kvu_kor_full_get_net_rich(frame, KVU_FRAME_BUFFER_SIZE, KVU_KIND_MEMORY_READ,
                                           request->data.data(), request->length(), request->id,
                                           sequence == 0 ? 1 : sequence, 0, 0, 0);
    if (length < 0) {
        *err = XLD_ERR_FRAME;
        return 1;
    }
    if (options->dryRun) {
        if (options->ktbForm) {
            std::printf(kMmReadHeader, request->id);
        }
        xld_print_frame(frame, length, options->ktbForm);
        return 0;
    }
    if (sendFrame(handle, frame, length, err) != 0) {
        return 1;
    }
    int attempts = 0;
    int foreign = 0;
    while (attempts < XLD_MAX_ATTEMPTS && foreign < kMaxForeignAnswers) {
        const uint8_t *received = nullptr;
        int got = xld_eth_recv(handle, &received, kEthReadSize);
        std::putchar('.');
        EthAnswer found = got > 0 ? findEthAnswer(received, got, kMemoryMarker, XLD_ANSWER_SIZE)
                                  : EthAnswer();
        if (found.body != nullptr &&
            !identityMatches(found.equipment, found.card, equipment, card)) {
            ++foreign;
            continue;
        }
        if (found.body != nullptr) {
            std::memcpy(answer, found.body, XLD_ANSWER_SIZE);
            xld_eth_release(handle);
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

int doMMReadOverKorvan(const xld_block *request, korvanFd fd, uint16_t equipment,
                       uint16_t card, const xld_itf *options, uint8_t *answer, int *err) {
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    int length = buildInner(frame, KVU_KIND_MEMORY_READ, request->data.data(),
                            request->length(), err);
    if (length < 0) {
        return 1;
    }
    if (options->dryRun) {
        xld_print_frame(frame, length, options->ktbForm);
        xSleep();
        return 0;
    }
    AnswerEvents events(fd);
    if (xld_korvan_write(fd, request->id, frame, length, request->name, err) != 0) {
        return 1;
    }
    uint8_t received[kPciAnswerSize] = {};
    int got = events.read(received, request->name, err);
    if (got < 0) {
        return 1;
    }
    std::puts(kResponseReceived);
    if (got < kLayoutAAnswer + XLD_ANSWER_SIZE ||
        !allBytes(received + kLayoutAMarker, kMarkerSize, kMemoryMarker)) {
        std::puts(kNoResponse);
        *err = XLD_ERR_KORVAN_RECEIVE;
        return 1;
    }
    if (!identityMatches(received[kLayoutAEquipment], received[kLayoutACard], equipment, card)) {
        printAnswerGroups(received + kLayoutAAnswer);
        *err = XLD_ERR_KORVAN_RECEIVE;
        return 1;
    }
    std::memcpy(answer, received + kLayoutAAnswer, XLD_ANSWER_SIZE);
    xSleep();
    return 0;
}

int doReqAuthOverEthernet(uint32_t id, xld_eth_handle *handle, xld_aes_list *aes,
                          const xld_itf *options, int *err) {
    xld_aes *record = get_xld_aes_by_id(aes, id);
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    int length = record == nullptr
                     ? -1
                     : kvu_kor_full_get_net_rich(frame, KVU_FRAME_BUFFER_SIZE,
                                                 KVU_KIND_AUTHENTICATION, record->authRequest,
                                                 XLD_AES_AUTH_REQUEST_SIZE, id, 1, 0, 0, 0);
    if (length < 0) {
        *err = XLD_ERR_FRAME;
        return 1;
    }
    if (options->dryRun) {
        if (options->ktbForm) {
            std::printf(kAuthHeader, id);
        }
        xld_print_frame(frame, length, options->ktbForm);
        return 0;
    }
    if (sendFrame(handle, frame, length, err) != 0) {
        return 1;
    }
    for (int attempt = 0; attempt < XLD_MAX_ATTEMPTS; ++attempt) {
        const uint8_t *received = nullptr;
        int got = xld_eth_recv(handle, &received, kEthReadSize);
        std::putchar('.');
        EthAnswer found = got > 0 ? findEthAnswer(received, got, kAuthMarker, XLD_AES_PROOF_SIZE)
                                  : EthAnswer();
        bool valid = found.body != nullptr &&
                     xld_aes_validate_auth_payload(found.body, record) == 0;
        xld_eth_release(handle);
        xSleep();
        if (found.body != nullptr) {
            if (!valid) {
                *err = XLD_ERR_AUTHENTICATION;
                return 1;
            }
            std::putchar('\n');
            wait_with_strategy(xld_strategy(options));
            return 0;
        }
    }
    *err = XLD_ERR_ETH_RECEIVE;
    return 1;
}

int doReqAuthOverKorvan(uint32_t id, korvanFd fd, xld_aes_list *aes, const xld_itf *options,
                        int *err) {
    xld_aes *record = get_xld_aes_by_id(aes, id);
    if (record == nullptr) {
        *err = XLD_ERR_FRAME;
        return 1;
    }
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    int length = buildInner(frame, KVU_KIND_AUTHENTICATION, record->authRequest,
                            XLD_AES_AUTH_REQUEST_SIZE, err);
    if (length < 0) {
        return 1;
    }
    if (options->dryRun) {
        xld_print_frame(frame, length, options->ktbForm);
        wait_with_strategy(xld_strategy(options));
        return 0;
    }
    std::string with = idText(id);
    AnswerEvents events(fd);
    if (xld_korvan_write(fd, id, frame, length, with.c_str(), err) != 0) {
        return 1;
    }
    uint8_t received[kPciAnswerSize] = {};
    int got = events.read(received, with.c_str(), err);
    if (got < 0) {
        return 1;
    }
    // Only a proof that carries the challenge opens the card's session: an answer
    // without the authentication marker is refused as well.
    bool marked = got >= kLayoutAAnswer + XLD_AES_PROOF_SIZE &&
                  allBytes(received + kLayoutAMarker, kMarkerSize - 1, kAuthMarker) &&
                  received[kLayoutAMarker + kMarkerSize - 1] == kMemoryMarker;
    if (!marked || xld_aes_validate_auth_payload(received + kLayoutAAnswer, record) != 0) {
        *err = XLD_ERR_AUTHENTICATION;
        return 1;
    }
    wait_with_strategy(xld_strategy(options));
    return 0;
}

int checkCardInitialisationBuffer(const uint8_t *answer, uint32_t packets, uint32_t vector,
                                  uint16_t equipment, uint16_t card) {
    uint64_t returned = bigEndian(answer + kBodyVector, 6);
    if (vector == 0) {
        std::printf(kVectorReturned, returned);
    } else if ((returned & 0xFFFFFFFFu) != vector) {
        std::printf(kVectorMismatch, returned, vector);
        for (int bit = 0; bit < 32; ++bit) {
            if ((vector >> bit & 1u) != 0 && (returned >> bit & 1u) == 0) {
                std::printf(kComsetMissing, bit);
            }
        }
        return 1;
    }
    if (answer[kBodyEquipment] != (equipment & 0xFFu)) {
        std::printf(kWrongEquipment, answer[kBodyEquipment], equipment);
        return 1;
    }
    if (answer[kBodyCard] != card) {
        std::printf(kWrongCard, answer[kBodyCard], card);
        return 1;
    }
    uint32_t counter = static_cast<uint32_t>(bigEndian(answer + kBodyCounter, 4));
    if (packets == 0) {
        std::printf(kCounterReturned, counter);
    } else if (counter != packets) {
        std::printf(kCounterMismatch, static_cast<int>(counter), static_cast<int>(packets));
        std::fputs(kCounterHint, stdout);
        return 1;
    }
    for (int i = 0; i < XLD_ANSWER_SIZE; ++i) {
        std::printf("%02x", answer[i]);
    }
    std::putchar('\n');
    return 0;
}
