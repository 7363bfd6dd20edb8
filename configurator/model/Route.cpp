/*
 * Builds and checks routes: generated configuration and status report routes, copies under a fresh
 * pool identifier, equivalence, length-bound checks, buffer sizing and the mapping between route
 * types and document words. Copy calls the virtual testLminLmax, so each class's own length limit
 * applies to copies.
 */
#include "model/Route.h"

#include "model/Exceptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace mwr {

namespace {
const char* const UNKNOWN_ROUTE_TYPE = "cannot find route type for ";
const char* const BAD_LMIN_TITLE = "Bad lmin value";
const char* const BAD_LMIN_LMAX_TITLE = "Bad lmin or lmax value";
const char* const BAD_LMIN_LMAX_DETAIL = "lmin > lmax ";
const char* const BAD_LMAX_TITLE = "Bad lmax value";
const char* const BAD_LMAX_FRAME_TITLE = "Bad lmax or frame size value";
const char* const BAD_LMAX_FRAME_DETAIL = "lmax > frames_size";

// Listed in RouteType order, so a word's index is its enum value; routeTypeText and str2trt both
// rely on this.
const std::array<const char*, 9> ROUTE_TYPE_TEXTS = {
    "KORVAN", "DISCRET", "FIBER_CHANNEL", "MIL1553", "ARINC825", "ETH", "ARINC429", "TSN", "A664P7"};

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool contains(const std::vector<PathName>& names, const PathName& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

float roundDownToThousandth(float value) {
    // Rounds down at three decimals, computed in double: 12.3456 becomes 12.345.
    return static_cast<float>(std::floor(static_cast<double>(value) * 1000.0) / 1000.0);
}
} // namespace

const char* routeTypeText(RouteType type) { return ROUTE_TYPE_TEXTS.at(static_cast<size_t>(type)); }

Route::Route() = default;

Route::Route(const PathName& transmitterName, const PathName& receiverName) : Route() {
    transmitter = transmitterName;
    receivers.push_back(receiverName);
    isConfigRoute = true;
    nbBuffers = 1;
}

Route::Route(const PathName& receiverName) : Route() {
    receivers.push_back(receiverName);
    isStatusReportRoute = true;
    nbBuffers = 1;
}

std::unique_ptr<Route> Route::Clone(RouteIdPool& ids) const {
    auto clone = std::make_unique<Route>();
    Copy(*clone, ids);
    return clone;
}

void Route::Copy(Route& target, RouteIdPool& ids) const {
    target.type = type;
    // The copy takes a new identifier from the pool instead of the source's.
    target.korvanId = ids.takeId();
    target.isConfigRoute = isConfigRoute;
    target.isStatusReportRoute = isStatusReportRoute;
    target.isMmResponseRoute = isMmResponseRoute;
    target.storageMethod = storageMethod;
    // Keeps the larger frame size; a fresh target from Clone starts at 0 and so takes the
    // source's.
    target.frameSize = std::max(target.frameSize, frameSize);
    target.interframe = interframe;
    target.bandwidth = roundDownToThousandth(bandwidth);
    // Only storage method 1 (queue2queue) keeps the buffer count; any other method gets one
    // buffer.
    target.nbBuffers = storageMethod == 1 ? nbBuffers : 1;
    target.bag = bag;
    target.lmax = lmax;
    target.lmaxSet = lmaxSet;
    // Checked after lmax and again after lmin; a fresh target still has lmin 0 here, so this first
    // check passes and the second tests the copied pair.
    target.testLminLmax();
    target.lmin = lmin;
    target.lminSet = lminSet;
    target.testLminLmax();
    target.jitter = jitter;
    target.bagOrder = bagOrder;
    target.receivers = receivers;
    target.transmitter = transmitter;
}

bool Route::isEquivalent(const Route& other) const {
    if (type != other.type || !(transmitter == other.transmitter))
        return false;
    // Receivers need only be contained in the other route's list, while consumer lists must also
    // match in size.
    for (const PathName& receiver : receivers)
        if (!contains(other.receivers, receiver))
            return false;
    if (consumerAppNames.size() != other.consumerAppNames.size())
        return false;
    for (const std::string& consumer : consumerAppNames)
        if (!contains(other.consumerAppNames, consumer))
            return false;
    return true;
}

uint32_t Route::getDicoId() const { return korvanId; }

void Route::testLminLmax() const { checkLminLmax(lengthLimit()); }

void Route::checkLminLmax(uint32_t limit) const {
    // A bound of 0 skips every check. Example: lmin 64, lmax 1500 and frameSize 1400 pass the
    // first three tests and throw "lmax > frames_size".
    if (lmax == 0 || lmin == 0)
        return;
    if (lmin < MIN_LMIN)
        throw mwr_read_exception("lmin < " + std::to_string(MIN_LMIN), BAD_LMIN_TITLE);
    if (lmax < lmin)
        throw mwr_read_exception(BAD_LMIN_LMAX_DETAIL, BAD_LMIN_LMAX_TITLE);
    if (lmax > limit)
        throw mwr_read_exception("lmax > " + std::to_string(limit), BAD_LMAX_TITLE);
    if (lmax > frameSize)
        throw mwr_read_exception(BAD_LMAX_FRAME_DETAIL, BAD_LMAX_FRAME_TITLE);
}

void Route::capLmaxToFrameSize(uint32_t limit) {
    // lmax becomes min(frameSize, limit): frameSize 2000 with limit 1600 gives 1600.
    if (!lmaxSet)
        lmax = static_cast<uint16_t>(std::min(frameSize, limit));
}

void Route::defInit() { capLmaxToFrameSize(DEFAULT_LENGTH_LIMIT); }

uint32_t Route::getBufferSize() const {
    // The frame is padded to 32 bytes, 96 bytes are added, and the sum is rounded up to 128-byte
    // units, minus one: frameSize 100 pads to 128, (128+96+127)/128 = 2, giving 1.
    uint32_t paddedFrame = (frameSize + 31) / 32 * 32;
    return (paddedFrame + 96 + 127) / 128 - 1;
}

bool Route::addMessage(std::unique_ptr<Message> message) {
    return messages.insert(std::move(message)).second;
}

RouteType Route::str2trt(const std::string& text) {
    for (size_t i = 0; i < ROUTE_TYPE_TEXTS.size(); ++i)
        if (text == ROUTE_TYPE_TEXTS[i])
            return static_cast<RouteType>(i);
    throw mwr_text_exception(UNKNOWN_ROUTE_TYPE + text);
}

} // namespace mwr
