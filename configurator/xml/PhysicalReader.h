#pragma once
// Reads the physical architecture of the bench document: equipments with their cards and
// ports, and the links between ports.
namespace tinyxml2 {
class XMLElement;
}

namespace mwr {

class System;

void readEquipments(System& system, const tinyxml2::XMLElement& equipmentsList);
void readLinks(System& system, const tinyxml2::XMLElement& linksList);

} // namespace mwr
