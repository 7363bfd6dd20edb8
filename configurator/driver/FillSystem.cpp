// Reading a System and completing it with the configuration pipeline join here, above both
// the readers and the pipeline: the readers know nothing of propagation.
#include "model/System.h"
#include "xml/SystemReader.h"

namespace mwr {

void fill_system(System& system, const tinyxml2::XMLDocument& document, const PathName& entryPoint,
                 TypeSystem typeSystem, bool response) {
    readSystem(system, document, entryPoint, typeSystem);
    system.configureSystem(typeSystem, response);
}

void fill_system(System& system, const tinyxml2::XMLDocument& document, const PathName& entryPoint,
                 TypeSystem typeSystem) {
    fill_system(system, document, entryPoint, typeSystem, true);
}

} // namespace mwr
