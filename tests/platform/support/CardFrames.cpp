/*
 * Builds byte blocks and frames for the card logic tests. words packs 64-bit values most
 * significant byte first, and the route blocks and memory-read requests are made from it.
 * innerFrame runs the korvutil builder, then the frame parser, so tests receive a LoadFrame. The
 * authentication request, protected reset payload and protected blocks are built with gcmEncrypt
 * from a Session whose fields hold counting sequences, so each field has its own recognisable
 * values.
 */
#include "CardFrames.h"

#include "korvan/korvutil.h"

#include <numeric>
#include <stdexcept>

namespace korvan::vcard::test {

// words({0x0102}) gives 00 00 00 00 00 00 01 02.
Bytes words(const std::vector<uint64_t> &values) {
    Bytes bytes;
    for (uint64_t value : values)
        for (int i = 7; i >= 0; --i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return bytes;
}

// The frame is parsed back so that a builder result the parser rejects throws at once rather than
// reaching a test.
LoadFrame innerFrame(int kind, const Bytes &payload, int index, int count, bool isProtected,
                     const std::array<uint8_t, 16> &tag) {
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    const int length =
        kvu_kor_inner_get_net_rich3(frame, sizeof frame, kind, payload.data(),
                                    static_cast<int>(payload.size()), index, count, isProtected, tag.data());
    const auto parsed = parseInnerFrame(frame, static_cast<size_t>(length));
    if (!parsed)
        throw std::runtime_error("builder output does not parse");
    return *parsed;
}

Bytes routeBlock(uint64_t equipment, uint64_t port, uint16_t route, uint32_t outputs) {
    return routesBlock(equipment, port, {{route, outputs}});
}

// The head word has 0x0007 in its top 16 bits and the port at bit 24. The identity word has
// 0x0006, the equipment at bit 16 and the port low. Each route adds two words, tagged 0x4030+entry
// and 0x6030+entry. Equipment 5, port 2, route 0x1001 and outputs 0x4 give 0x0007000002000000,
// 0x0006000000050002, 0x4030003000001001, 0x6030000000000004.
Bytes routesBlock(uint64_t equipment, uint64_t port,
                  const std::vector<std::pair<uint16_t, uint32_t>> &routes) {
    std::vector<uint64_t> block{(uint64_t{0x0007} << 48) | (port << 24),
                                (uint64_t{0x0006} << 48) | (equipment << 16) | port};
    uint64_t entry = 0;
    for (const auto &[route, outputs] : routes) {
        block.push_back(((uint64_t{0x4030} + entry) << 48) | uint64_t{0x003000000000} | route);
        block.push_back(((uint64_t{0x6030} + entry) << 48) | outputs);
        ++entry;
    }
    return words(block);
}

// All three are four words (32 bytes) sharing the head word; only the second word differs:
// 0x0004…, 0, or 0x0001….
Bytes stateRequest() { return words({0x0007000004000000, 0x0004000000000000, 0, 0}); }
Bytes flashRequest() { return words({0x0007000004000000, 0, 0, 0}); }
Bytes versionRequest() { return words({0x0007000004000000, 0x0001000000000000, 0, 0}); }

// The answer has 0x08 at byte 12, the card id big-endian at 14–17 and 0xDD at 56–63; the body
// starts at 64. Byte 20 of the body ORs flashErrors into the stamp's high byte: stamp 0x0123 with
// errors 0x80 gives 0x81, then 0x23. All other bytes stay 0.
Bytes expectedStateAnswer(uint32_t cardId, const ExpectedState &state) {
    Bytes answer(128, 0);
    answer[12] = 0x08;
    answer[14] = static_cast<uint8_t>(cardId >> 24);
    answer[15] = static_cast<uint8_t>(cardId >> 16);
    answer[16] = static_cast<uint8_t>(cardId >> 8);
    answer[17] = static_cast<uint8_t>(cardId);
    for (size_t i = 56; i < 64; ++i)
        answer[i] = 0xDD;
    uint8_t *body = &answer[64];
    for (int i = 0; i < 6; ++i)
        body[2 + i] = static_cast<uint8_t>(state.vector >> (8 * (5 - i)));
    body[9] = state.equipment;
    for (int i = 0; i < 4; ++i)
        body[12 + i] = static_cast<uint8_t>(state.counter >> (8 * (3 - i)));
    body[17] = state.card;
    body[20] = static_cast<uint8_t>(state.flashErrors | (state.flashStamp >> 8));
    body[21] = static_cast<uint8_t>(state.flashStamp & 0xFF);
    return answer;
}

// Fills the key with seed, seed+1, … as uint8_t, wrapping past 0xFF.
AesKey keyOf(uint8_t seed) {
    AesKey key;
    std::iota(key.begin(), key.end(), seed);
    return key;
}

Session sampleSession() {
    Session session;
    session.sessionKey = keyOf(0x40);
    std::iota(session.sessionIv.begin(), session.sessionIv.end(), uint8_t{0x70});
    std::iota(session.challenge.begin(), session.challenge.end(), uint8_t{0xC0});
    std::iota(session.requestIv.begin(), session.requestIv.end(), uint8_t{0x10});
    std::iota(session.proofIv.begin(), session.proofIv.end(), uint8_t{0x20});
    std::iota(session.resetIv.begin(), session.resetIv.end(), uint8_t{0x30});
    return session;
}

// The layout is requestIv at 0 and proofIv at 16, then the 64-byte secret encrypted under the
// master key with requestIv into bytes 32–95, the tag from 96, and 0xAA at 112–113. The secret
// holds sessionKey at 0, sessionIv at 32 and challenge at 48.
Bytes authenticationRequest(const AesKey &masterKey, const Session &session) {
    Bytes request(128, 0);
    std::copy(session.requestIv.begin(), session.requestIv.end(), request.begin());
    std::copy(session.proofIv.begin(), session.proofIv.end(), request.begin() + 16);
    Bytes secret(64, 0);
    std::copy(session.sessionKey.begin(), session.sessionKey.end(), secret.begin());
    std::copy(session.sessionIv.begin(), session.sessionIv.end(), secret.begin() + 32);
    std::copy(session.challenge.begin(), session.challenge.end(), secret.begin() + 48);
    if (!gcmEncrypt(masterKey, session.requestIv.data(), secret.data(), secret.size(), &request[32],
                    &request[96]))
        throw std::runtime_error("encryption failed");
    request[112] = 0xAA;
    request[113] = 0xAA;
    return request;
}

// The layout is resetIv at 0, then a 32-byte secret (the 16-byte challenge followed by zeros)
// encrypted with resetIv into 32–63, with the tag from 64.
Bytes protectedResetPayload(const AesKey &masterKey, const Session &session) {
    Bytes payload(96, 0);
    std::copy(session.resetIv.begin(), session.resetIv.end(), payload.begin());
    Bytes secret(32, 0);
    std::copy(session.challenge.begin(), session.challenge.end(), secret.begin());
    if (!gcmEncrypt(masterKey, session.resetIv.data(), secret.data(), secret.size(), &payload[32],
                    &payload[64]))
        throw std::runtime_error("encryption failed");
    return payload;
}

// The ciphertext has the plaintext's length and replaces data only after encryption succeeds; on
// failure the throw leaves data unchanged.
std::array<uint8_t, 16> protectBlock(const Session &session, Bytes &data) {
    std::array<uint8_t, 16> tag{};
    Bytes sealed(data.size());
    if (!gcmEncrypt(session.sessionKey, session.sessionIv.data(), data.data(), data.size(), sealed.data(),
                    tag.data()))
        throw std::runtime_error("encryption failed");
    data = sealed;
    return tag;
}

} // namespace korvan::vcard::test
