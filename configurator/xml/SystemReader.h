#pragma once
// Reads one System from a loaded bench document: the physical architecture, the applications
// and the traffic routes, then the uniqueness checks and the configuration pipeline.
namespace tinyxml2 {
class XMLDocument;
}

namespace mwr {

class System;
class PathName;
enum class TypeSystem : unsigned char;

// `entryPoint` names the equipment and card that send the configuration (may be all empty);
// `response` is handed to the pipeline (memory-map response route for RAM/FLASH_RAM_INIT).
void fill_system(System& system, const tinyxml2::XMLDocument& document, const PathName& entryPoint,
                 TypeSystem typeSystem, bool response);
// Same with the response flag set.
void fill_system(System& system, const tinyxml2::XMLDocument& document, const PathName& entryPoint,
                 TypeSystem typeSystem);

// Equipment, card, card identifier, port and application uniqueness.
void unicityCheck(const System& system);

} // namespace mwr
