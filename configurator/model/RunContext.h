#pragma once
// What the steps of one configuration share and nothing else does: the verbose level and the
// route identifier pool. Each System is given a context; the configurations of one run each
// take a copy of the run's (a reading starts a full pool anyway), so they can be built side
// by side, and two runs in one process (two benches) never meet.
#include "model/LogTracer.h"
#include "model/RouteIdPool.h"

namespace mwr {

struct RunContext {
    LogTracer log;
    RouteIdPool routeIds;
};

} // namespace mwr
