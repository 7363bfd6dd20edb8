#pragma once
// A traffic route: one flow of frames from a transmitter port to receiver ports. Plain Route
// objects carry KORVAN, FIBER_CHANNEL and MIL1553 traffic; RouteKinds.h holds the others.
// Clones and routes without an identifier draw theirs from the run's pool (0x1001 upwards).
#include "model/Message.h"
#include "model/PathName.h"
#include "model/RouteIdPool.h"
#include "model/SourcePlace.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mwr {

enum class RouteType : uint8_t {
    KORVAN = 0,
    DISCRET = 1,
    FIBER_CHANNEL = 2,
    MIL1553 = 3,
    ARINC825 = 4,
    ETH = 5,
    ARINC429 = 6,
    TSN = 7,
    A664P7 = 8,
};

// The document word of a route type ("A664P7", "ETH", ...).
const char* routeTypeText(RouteType type);

class Route {
public:
    // Orders messages by name; two messages of one name cannot both be held.
    struct MessagePtrComp {
        bool operator()(const std::unique_ptr<Message>& a, const std::unique_ptr<Message>& b) const {
            return a->name < b->name;
        }
    };

    static constexpr uint32_t DEFAULT_LENGTH_LIMIT = 1600;
    static constexpr uint32_t MIN_LMIN = 64;

    Route();
    // Configuration route from the entry card to a card or port.
    Route(const PathName& transmitterName, const PathName& receiverName);
    // Status report route towards one receiver (also the base of the memory-map response).
    explicit Route(const PathName& receiverName);
    virtual ~Route() = default;

    // A new route of the same class filled by Copy, so with a fresh identifier.
    virtual std::unique_ptr<Route> Clone(RouteIdPool& ids) const;
    // Gives target this route's parameters and a fresh identifier from the pool.
    virtual void Copy(Route& target, RouteIdPool& ids) const;
    virtual bool isEquivalent(const Route& other) const;
    // The identifier that names the route in the card dictionaries.
    virtual uint32_t getDicoId() const;
    // Checks lmin and lmax against each other, frameSize and the class's length limit.
    virtual void testLminLmax() const;
    virtual uint32_t lengthLimit() const { return DEFAULT_LENGTH_LIMIT; }
    // Defaults of a route built without a document element.
    virtual void defInit();

    void checkLminLmax(uint32_t limit) const;
    void setKorvanId(uint16_t id) { korvanId = id; }
    // One frame buffer in 128-byte units, minus one.
    uint32_t getBufferSize() const;
    bool addMessage(std::unique_ptr<Message> message);

    // Route type word of the document ("KORVAN", "ETH", ...); other texts throw
    // "cannot find route type for " + text.
    static RouteType str2trt(const std::string& text);

    // --- Document data ---
    // Known for routes read from the document only: copies and added routes have none.
    SourcePlace place;
    RouteType type = RouteType::KORVAN;
    uint16_t korvanId = 0;
    PathName transmitter;
    std::vector<PathName> receivers;
    // "queue2sample" 0, "queue2queue" 1, "sample2queue" 2, "sample2sample" 3.
    uint32_t storageMethod = 1;
    uint32_t frameSize = 0;
    uint32_t interframe = 0;
    float bandwidth = 0;
    uint32_t nbBuffers = 0;
    std::string producerAppName;
    std::vector<std::string> consumerAppNames;
    std::set<std::unique_ptr<Message>, MessagePtrComp> messages;
    uint8_t bag = 0;
    uint8_t jitter = 0;
    uint8_t bagOrder = 0;
    uint16_t lmax = 0;
    uint16_t lmin = 0;
    bool lmaxSet = false;
    bool lminSet = false;
    bool deterministSet = false;
    bool generateReturnRoute = false;

    // --- Routes the pipeline generates ---
    bool isConfigRoute = false;
    bool isStatusReportRoute = false;
    bool isMmResponseRoute = false;
    bool isOverseerOrderRoute = false;
    bool isOverseerStatusRoute = false;

protected:
    // Unless the document gave lmax: lmax is the frame size, capped at limit.
    void capLmaxToFrameSize(uint32_t limit);
};

} // namespace mwr
