// korvan_vcard --probe ROUTES.json [--json]: asks the bench running in $KORVAN_VCARD_DIR to
// send one frame of every traffic and application route of the route map, and prints for each
// route and receiver whether its frame arrived or where it was lost, then the counts.
#ifndef KORVAN_PLATFORM_PROBECOMMAND_H
#define KORVAN_PLATFORM_PROBECOMMAND_H

#include "RouteMap.h"

#include <map>
#include <string>
#include <vector>

namespace korvan::vcard {

// One receiver of one probed route.
struct ProbeOutcome {
    std::string route;    // as the route map writes it, "0x1001"
    std::string receiver; // EQUIPMENT.CARD.PORT
    std::string lostAt;   // empty when delivered: "SWITCH2.BS_2 KOR_1: no output"
};

// The request for the bench (see BenchProbe.h).
std::string probeRequest(const verify::RouteMap &map);

// The outcomes from the bench's answer, in the route map's order; false with `error` set when
// the answer says the route map is not the bench's or cannot be read.
bool readProbeAnswer(const verify::RouteMap &map, const std::string &answer,
                     std::vector<ProbeOutcome> &outcomes, std::string &error);

// The text korvan_vcard --probe prints: a line per outcome, then the counts; JSON with `json`.
std::string renderProbe(const std::vector<ProbeOutcome> &outcomes, bool json);

// The whole command: 0 every receiver got its frame, 1 not (or the bench cannot be reached),
// 2 the route map is unreadable or not the running bench's.
int runProbe(const std::string &routesPath, bool json);

} // namespace korvan::vcard

#endif
