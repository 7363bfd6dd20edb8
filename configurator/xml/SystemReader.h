#pragma once
// Reads one System from a loaded bench document: the physical architecture, the applications
// and the traffic routes, then the uniqueness and name checks. fill_system adds the
// configuration pipeline; it is defined above the readers and the pipeline
// (driver/FillSystem.cpp), so nothing in xml/ may call it.
#include "model/ModelTypes.h"

namespace tinyxml2 {
class XMLDocument;
}

namespace mwr {

class System;
class PathName;

// `entryPoint` names the equipment and card that send the configuration (may be all empty);
// `response` is handed to the pipeline (memory-map response route for RAM/FLASH_RAM_INIT).
// Traffic routes are read for RAM and FLASH_NVM only.
void fill_system(System& system, const tinyxml2::XMLDocument& document, const PathName& entryPoint,
                 TypeSystem typeSystem, bool response);
// Same with the response flag set.
void fill_system(System& system, const tinyxml2::XMLDocument& document, const PathName& entryPoint,
                 TypeSystem typeSystem);

// The reading half of fill_system: the System as the document describes it, with the
// uniqueness and name checks done, before the configuration pipeline completes it.
void readSystem(System& system, const tinyxml2::XMLDocument& document, const PathName& entryPoint,
                TypeSystem typeSystem);

// Equipment, card, card identifier, port and application uniqueness.
void unicityCheck(const System& system);

} // namespace mwr
