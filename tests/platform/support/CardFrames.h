// Frames and answers built the way the loader and the load-protocol layouts describe them,
// for the card logic tests.
#ifndef KORVAN_TESTS_CARDFRAMES_H
#define KORVAN_TESTS_CARDFRAMES_H

#include "vcard/GcmCipher.h"
#include "vcard/LoadFrame.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace korvan::vcard::test {

using Bytes = std::vector<uint8_t>;

// Words of a block, each written most significant byte first.
Bytes words(const std::vector<uint64_t> &values);

LoadFrame innerFrame(int kind, const Bytes &payload, int index = 1, int count = 1, bool isProtected = false,
                     const std::array<uint8_t, 16> &tag = {});

// A communication-set block for the port `port` of a card of equipment `equipment` (card
// number 0): its head word, its identity word, and route `route` mapped at entry 0x30 (storage
// index 0x30) leaving by the ports of `outputs` (bit p: the port of physical number p).
Bytes routeBlock(uint64_t equipment, uint64_t port, uint16_t route, uint32_t outputs);
// The same with one entry per route, at entry indexes 0x30, 0x31, ...
Bytes routesBlock(uint64_t equipment, uint64_t port,
                  const std::vector<std::pair<uint16_t, uint32_t>> &routes);

// Memory-read request payloads.
Bytes stateRequest();
Bytes flashRequest();
Bytes versionRequest();

struct ExpectedState {
    uint64_t vector = 0;
    uint8_t equipment = 0;
    uint32_t counter = 0;
    uint8_t card = 0;
    uint16_t flashStamp = 0;
    uint8_t flashErrors = 0;
};

// 128-byte PCI answer with the 0xDD marker and the state fields at their bytes.
Bytes expectedStateAnswer(uint32_t cardId, const ExpectedState &state);

// The loader's side of authentication.
struct Session {
    AesKey sessionKey{};
    std::array<uint8_t, 12> sessionIv{};
    std::array<uint8_t, 16> challenge{};
    std::array<uint8_t, 12> requestIv{};
    std::array<uint8_t, 12> proofIv{};
    std::array<uint8_t, 12> resetIv{};
};
Session sampleSession();
Bytes authenticationRequest(const AesKey &masterKey, const Session &session);
Bytes protectedResetPayload(const AesKey &masterKey, const Session &session);
// Encrypts a block in place under the session; returns its tag.
std::array<uint8_t, 16> protectBlock(const Session &session, Bytes &data);

AesKey keyOf(uint8_t seed);

} // namespace korvan::vcard::test

#endif
