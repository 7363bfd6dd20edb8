// lynkwrNoHardwareSetup.c and .h: every route of the application declared to the card
// driver's virtual mode, as a queue or as a single sample.
#include "codegen/Generators.h"
#include "codegen/LineWriter.h"

#include "model/Application.h"
#include "model/Exceptions.h"
#include "model/Route.h"

#include <vector>

namespace mwr {

namespace {
const char* const BAD_STORAGE_DETAIL = "Error - Bad case found";
const char* const BAD_STORAGE_TITLE = "Don't know what storage method fill with the value given";

// These values are compared with route.storageMethod. Any other value reaches the default case of
// isQueueOnSide and throws.
enum StorageMethod : uint32_t { QUEUE2SAMPLE = 0, QUEUE2QUEUE = 1, SAMPLE2QUEUE = 2, SAMPLE2SAMPLE = 3 };
enum class Side { CONSUMER, PRODUCER };

// The first word of a storage method is the producer's side, the second the consumer's.
bool isQueueOnSide(const Route& route, Side side) {
    // For example, QUEUE2SAMPLE means a queue on the producer side and a sample on the consumer
    // side.
    switch (route.storageMethod) {
    case QUEUE2SAMPLE:
        return side == Side::PRODUCER;
    case QUEUE2QUEUE:
        return true;
    case SAMPLE2QUEUE:
        return side == Side::CONSUMER;
    case SAMPLE2SAMPLE:
        return false;
    default:
        throw mwr_read_exception(BAD_STORAGE_DETAIL, BAD_STORAGE_TITLE);
    }
}

void declareRoutes(LineWriter& out, const std::vector<Route*>& routes, Side side) {
    for (const Route* route : routes) {
        // A config route is always declared as a sample. Because of the short-circuit, its storage
        // method is never examined, so an unknown value on a config route does not throw.
        if (!route->isConfigRoute && isQueueOnSide(*route, side)) {
            // The route's nbBuffers is the depth only when both sides queue. A route that queues
            // on one side gets a depth of 1: a QUEUE2SAMPLE output route is written as
            // korvanVirtualAddQueue(id, size, 1), and as an input route it becomes a sample.
            const uint32_t depth = route->storageMethod == QUEUE2QUEUE ? route->nbBuffers : 1;
            out.line("    korvanVirtualAddQueue (", route->korvanId, ", ", route->frameSize, ", ", depth,
                     ");");
        } else {
            out.line("    korvanVirtualAddSample (", route->korvanId, ", ", route->frameSize, ");");
        }
    }
}
} // namespace

// Input routes are declared first, as the consumer, and output routes after, as the producer. A
// route held in both lists is declared once for each side.
std::string noHardwareSetupCText(const Application& app) {
    LineWriter out;
    out.line("/**");
    out.line(" * \\file lynkwrNoHardwareSetup.c");
    out.line(" * \\brief Implementation of the no hardware initialization function that initialize the "
             "virtual routes ");
    out.line(" * \\author Meshwright KORVAN.");
    out.line(" */");
    out.line();
    out.line("#include <stddef.h>");
    out.line("#include \"lynkwrNoHardwareSetup.h\"");
    out.line();
    out.line("#include \"korvanVirtual.h\"");
    out.line();
    out.line("/**");
    out.line(" * \\brief initialize the virtual routes.");
    out.line(" */");
    out.line("void initNoHardware(void){");
    declareRoutes(out, app.inputRoutes, Side::CONSUMER);
    declareRoutes(out, app.outputRoutes, Side::PRODUCER);
    out.line("}");
    out.line();
    return out.text();
}

// The header does not depend on the application, so it takes no argument.
std::string noHardwareSetupHText() {
    LineWriter out;
    out.line("/**");
    out.line(" * \\file lynkwrNoHardwareSetup.h");
    out.line(" * \\brief Declaration of the no hardware initialization functions ");
    out.line(" * \\author Meshwright KORVAN.");
    out.line(" */");
    out.line();
    out.line("#ifndef LYNKWR__NOHARDWARE_SETUP_H_");
    out.line("#define LYNKWR__NOHARDWARE_SETUP_H_");
    out.line();
    out.line("void initNoHardware(void);");
    out.line();
    out.line("#endif //LYNKWR__NOHARDWARE_SETUP_H_");
    return out.text();
}

} // namespace mwr
