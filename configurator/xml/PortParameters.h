#pragma once
// The parameter elements of the port kinds that have them. Each reader looks among the
// children of the PORT element for its own parameter element (a repeated one is read again
// and overrides) and runs the checks of its kind.
namespace tinyxml2 {
class XMLElement;
}

namespace mwr {

class AfdxPort;
class Arinc429Port;
class Arinc825Port;
class DiscretPort;
class FiberChannelPort;
class MIL1553Port;
class TsnPort;

void readAfdxParameters(AfdxPort& port, const tinyxml2::XMLElement& portElement);
void readArinc825Parameters(Arinc825Port& port, const tinyxml2::XMLElement& portElement);
void readArinc429Parameters(Arinc429Port& port, const tinyxml2::XMLElement& portElement);
void readTsnParameters(TsnPort& port, const tinyxml2::XMLElement& portElement);
void readDiscretParameters(DiscretPort& port, const tinyxml2::XMLElement& portElement);
void readFiberChannelParameters(FiberChannelPort& port, const tinyxml2::XMLElement& portElement);
void readMil1553Parameters(MIL1553Port& port, const tinyxml2::XMLElement& portElement);

} // namespace mwr
