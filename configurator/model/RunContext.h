#pragma once
// What one configuration run shares between its steps and nothing else does: the verbose
// level and the route identifier pool. The Systems of a run are given the run's context;
// two runs in one process (two benches) each have their own and never meet.
#include "model/LogTracer.h"
#include "model/RouteIdPool.h"

namespace mwr {

struct RunContext {
    LogTracer log;
    RouteIdPool routeIds;
};

} // namespace mwr
