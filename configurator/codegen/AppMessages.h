#pragma once
// What the setup generators need to know of an application's messages: their order, the
// kind of route that carries them, their frame-buffer slots and the buffer sizes.
#include "model/Application.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mwr {

class Message;
class Route;

// Byte-wise name order: shorter name first on a common prefix.
bool MsgComp(const Message* first, const Message* second);

// The route kinds the middleware tables know; any other kind carries no table entry.
enum class TableRouteKind { KORVAN, AFDX, ETH, OTHER };
TableRouteKind tableRouteKind(const Route& route);

// A polled input keeps nbBufferApp frames; any other entry one.
uint32_t inputSlots(const Message& message);
uint32_t inputSlots(const std::vector<Message*>& messages);
// A polled input of depth 0 has no slot of its own: the runtime would store the frames it
// reads in the next message's slot, or past the end of the buffer. Such a message throws the
// text naming the application and the message before any source is generated.
void checkPolledInputDepths(const Application& application);
// The largest payload of the lists, 0 when they are empty.
uint32_t maxPayload(const std::vector<Message*>& first, const std::vector<Message*>& second);

// x rounded up to a multiple of 4: the bytes exchanged with the card per frame.
uint32_t round4(uint32_t x);

namespace ApplicationHelper {
// The `byteCount` low bytes of value, most significant first, as "0x03, 0x00, ...".
std::string getStrTableFromInt64(uint64_t value, int byteCount);
} // namespace ApplicationHelper

// Message counts and frame-buffer sizes of a middleware setup library.
struct SetupSizes {
    size_t nbIn = 0;  // entries of the input table
    size_t nbOut = 0; // entries of the output table
    size_t nbSys = 0; // entries of the system table
    uint32_t korvanSlots = 0;
    uint32_t afdxSlots = 0;
    uint32_t ethSlots = 0;
};
SetupSizes setupSizes(const Application& application);

} // namespace mwr
