#include "vcard/CardLogic.h"

#include "korvan/korvutil.h"
#include "korvan/korvutilFrame.h"

#include <algorithm>

namespace korvan::vcard {

namespace {

constexpr uint32_t kPciCardId = 0x500;
constexpr size_t kWord = 8;
constexpr int kVectorBits = 48;
constexpr uint16_t kStampMask = 0x3FF;

// Flash error bits of the flash state byte.
constexpr uint8_t kWriteCrcError = 1u << 5;
constexpr uint8_t kWriteSequenceError = 1u << 6;

// Flash format block: 128 bytes with 0xAA at 112 and 113.
constexpr size_t kFormatMarkerAt = 112;
constexpr uint8_t kFormatMarker = 0xAA;

// Authentication request fields.
constexpr size_t kRequestIvAt = 0;
constexpr size_t kProofIvAt = 16;
constexpr size_t kSecretAt = 32;
constexpr size_t kSecretSize = 64;
constexpr size_t kSecretTagAt = 96;
constexpr size_t kRequestSize = 112;
constexpr size_t kSessionIvAt = 32;
constexpr size_t kChallengeAt = 48;
constexpr size_t kChallengeSize = 16;

// Protected reset payload fields.
constexpr size_t kResetIvAt = 0;
constexpr size_t kResetSecretAt = 32;
constexpr size_t kResetSecretSize = 32;
constexpr size_t kResetTagAt = 64;
constexpr size_t kResetPayloadSize = 96;

bool allZero(const std::vector<uint8_t> &bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

// Bit of the initialisation vector a block sets: its communication set, or the base station.
void markInitialised(CardState &card, const std::vector<uint8_t> &data) {
    int bit = 0;
    if (data.size() >= kWord && data[1] == 7)
        bit = data[4];
    if (bit < kVectorBits)
        card.vector |= uint64_t{1} << bit;
}

// The first identity word of a block (byte 0 is 0, byte 1 is 6) names the card.
void takeIdentity(CardState &card, const std::vector<uint8_t> &data) {
    for (size_t at = 0; at + kWord <= data.size(); at += kWord) {
        if (data[at] == 0 && data[at + 1] == 6) {
            card.equipment = data[at + 5];
            card.card = data[at + 6];
            return;
        }
    }
}

std::vector<uint64_t> blockWords(const std::vector<uint8_t> &data) {
    std::vector<uint64_t> words;
    for (size_t at = 0; at + kWord <= data.size(); at += kWord) {
        uint64_t word = 0;
        for (size_t k = 0; k < kWord; ++k)
            word = (word << 8) | data[at + k];
        words.push_back(word);
    }
    return words;
}

void formatFlash(CardState &card) {
    card.flashStamp = 1;
    card.flashErrors = 0;
}

bool isFormatBlock(const std::vector<uint8_t> &data) {
    return data.size() > kFormatMarkerAt + 1 && data[kFormatMarkerAt] == kFormatMarker &&
           data[kFormatMarkerAt + 1] == kFormatMarker;
}

} // namespace

ChannelTarget channelTarget(uint32_t korvanId) {
    if (korvanId > kPciCardId && korvanId % 2 == 0)
        return {korvanId - 1, true};
    return {korvanId, false};
}

bool CardLogic::openPayload(const CardState &card, const LoadFrame &frame,
                            std::vector<uint8_t> &plain) const {
    if (!frame.isProtected) {
        plain = frame.payload;
        return true;
    }
    if (!card.authenticated)
        return false;
    plain.assign(frame.payload.size(), 0);
    return gcmDecrypt(card.sessionKey, card.sessionIv.data(), frame.payload.data(), frame.payload.size(),
                      plain.data(), frame.tag.data());
}

bool CardLogic::acceptConfigBlock(CardState &card, const LoadFrame &frame) const {
    std::vector<uint8_t> data;
    if (!openPayload(card, frame, data))
        return false;
    ++card.blocks;
    ++card.counter;
    markInitialised(card, data);
    takeIdentity(card, data);
    cardmodel::addLoadBlock(card.tables, blockWords(data));
    return true;
}

// True when the block was written: it opens and its index is the stamp.
bool CardLogic::acceptFlashBlock(CardState &card, const LoadFrame &frame) const {
    std::vector<uint8_t> data;
    if (!openPayload(card, frame, data)) {
        card.flashErrors |= kWriteCrcError;
        return false;
    }
    if (frame.blockIndex != card.flashStamp) {
        card.flashErrors |= kWriteSequenceError;
        return false;
    }
    card.flashStamp = static_cast<uint16_t>((card.flashStamp + 1) & kStampMask);
    return true;
}

// A reset carries either zeros or a reset payload sealed under the master key; a sealed
// payload that does not open leaves the card as it is.
bool CardLogic::acceptReset(CardState &card, uint32_t cardId, const LoadFrame &frame) const {
    const std::vector<uint8_t> &payload = frame.payload;
    if (!allZero(payload)) {
        if (payload.size() < kResetPayloadSize)
            return false;
        uint8_t plain[kResetSecretSize];
        if (!gcmDecrypt(masterKey_, &payload[kResetIvAt], &payload[kResetSecretAt], kResetSecretSize, plain,
                        &payload[kResetTagAt]))
            return false;
    }
    card.blocks = 0;
    card.counter = 0;
    card.vector = 0;
    card.tables = cardmodel::CardTable{};
    card.lastReset = frame.kind;
    card.authenticated = false;
    if (frame.kind == KVU_KIND_RESET_CLEAR)
        restoreIdentity(card, cardId);
    return true;
}

// Opens the request with the master key, keeps the session key and IV, and proves the
// card holds the key by sealing the challenge under the request's proof IV.
bool CardLogic::authenticate(CardState &card, const LoadFrame &frame, Proof &proof) const {
    proof.fill(0);
    card.authenticated = false;
    const std::vector<uint8_t> &request = frame.payload;
    if (request.size() < kRequestSize)
        return false;
    uint8_t secret[kSecretSize];
    if (!gcmDecrypt(masterKey_, &request[kRequestIvAt], &request[kSecretAt], kSecretSize, secret,
                    &request[kSecretTagAt]))
        return false;
    uint8_t proofPlain[32] = {};
    std::copy_n(secret + kChallengeAt, kChallengeSize, proofPlain);
    if (!gcmEncrypt(masterKey_, &request[kProofIvAt], proofPlain, sizeof proofPlain, proof.data(),
                    proof.data() + sizeof proofPlain)) {
        proof.fill(0);
        return false;
    }
    std::copy_n(secret, kKeySize, card.sessionKey.begin());
    std::copy_n(secret + kSessionIvAt, kIvSize, card.sessionIv.begin());
    card.authenticated = true;
    return true;
}

// Memory reads answer with the card state (state and flash selectors) or the version.
void CardLogic::answerMemoryRead(const CardState &card, const LoadFrame &frame, const AnswerAddress &address,
                                 CardOutput &output) const {
    const std::vector<uint8_t> &request = frame.payload;
    if (request.size() <= KVU_READ_OFF_SELECTOR)
        return;
    const uint8_t selector = request[KVU_READ_OFF_SELECTOR];
    if (selector == KVU_READ_STATE || selector == KVU_READ_FLASH)
        output.answers.push_back(memoryAnswer(address, stateBody(card)));
    else if (selector == KVU_READ_VERSION)
        output.answers.push_back(memoryAnswer(address, versionBody(card, kHardwareVersion)));
}

void CardLogic::answerAuthentication(CardState &card, const LoadFrame &frame, const AnswerAddress &address,
                                     CardOutput &output) const {
    Proof proof;
    authenticate(card, frame, proof);
    output.stateChanged = true;
    output.answers.push_back(authenticationAnswer(address, proof));
}

// On the flash channel an authentication request opens a protected flash load instead of
// asking for a proof: a good one formats the flash.
bool CardLogic::openFlashSession(CardState &card, const LoadFrame &frame) const {
    Proof proof;
    if (!authenticate(card, frame, proof)) {
        card.flashErrors |= kWriteCrcError;
        return false;
    }
    formatFlash(card);
    return true;
}

bool CardLogic::acceptFormatBlock(CardState &card, const LoadFrame &frame) const {
    if (!isFormatBlock(frame.payload)) {
        card.flashErrors |= kWriteCrcError;
        return false;
    }
    formatFlash(card);
    return true;
}

// Every flash write changes the flash state; a card of the older generation also answers
// each frame of its flash channel, once the frame is taken.
void CardLogic::reportFlashWrite(const CardState &card, bool onFlashChannel, bool written,
                                 const AnswerAddress &address, CardOutput &output) const {
    output.stateChanged = true;
    if (flash_ == FlashProcedure::OldNios && onFlashChannel)
        output.answers.push_back(memoryAnswer(address, flashWriteBody(card, written)));
}

CardOutput CardLogic::handle(BenchState &bench, uint32_t korvanId, const LoadFrame &frame,
                             AnswerAddress address) const {
    const ChannelTarget target = channelTarget(korvanId);
    CardOutput output;
    auto [entry, created] = bench.cards.try_emplace(target.cardId, freshCard(target.cardId));
    CardState &card = entry->second;
    output.stateChanged = created;
    address.korvanId = target.cardId;
    switch (frame.kind) {
    case KVU_KIND_CONFIG_BLOCK:
        if (target.isFlash)
            reportFlashWrite(card, true, acceptFlashBlock(card, frame), address, output);
        else
            output.stateChanged |= acceptConfigBlock(card, frame);
        break;
    case KVU_KIND_RESET:
    case KVU_KIND_RESET_CLEAR:
        output.stateChanged |= acceptReset(card, target.cardId, frame);
        break;
    case KVU_KIND_MEMORY_READ:
        answerMemoryRead(card, frame, address, output);
        break;
    case KVU_KIND_AUTHENTICATION:
        if (target.isFlash)
            reportFlashWrite(card, true, openFlashSession(card, frame), address, output);
        else
            answerAuthentication(card, frame, address, output);
        break;
    case KVU_KIND_FLASH_BLOCK:
        reportFlashWrite(card, target.isFlash, acceptFormatBlock(card, frame), address, output);
        break;
    default:
        break;
    }
    return output;
}

} // namespace korvan::vcard
