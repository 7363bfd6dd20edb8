#pragma once
// Reads the APPLICATIONS_LIST of the logical architecture: each application is attached to
// the card that hosts it and registered in the System.
namespace tinyxml2 {
class XMLElement;
}

namespace mwr {

class System;

void getApplications(System& system, const tinyxml2::XMLElement& applicationsList);

} // namespace mwr
