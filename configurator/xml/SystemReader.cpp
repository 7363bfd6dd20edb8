#include "xml/SystemReader.h"

namespace mwr {

void fill_system(System&, const tinyxml2::XMLDocument&, const PathName&, TypeSystem, bool) {}

void fill_system(System& system, const tinyxml2::XMLDocument& document, const PathName& entryPoint,
                 TypeSystem typeSystem)
{
    fill_system(system, document, entryPoint, typeSystem, true);
}

void unicityCheck(const System&) {}

} // namespace mwr
