#include "explore/PortRate.h"

#include "model/ModelTypes.h"
#include "model/PortKinds.h"
#include "model/System.h"

namespace mwr {

namespace {
// The dataRate codes of an ARINC 825 port, in code order; code 5 is a port without rate.
const char* const ARINC825_RATES[] = {"1Mb", "500Kb", "250Kb", "125Kb", "83.33Kb"};
const char* const ARINC825_NO_RATE = "card default";
const char* const ARINC429_HIGH_SPEED = "100Kb";
const char* const ARINC429_LOW_SPEED = "12.5Kb";
const char* const ARINC429_LOW_SPEED_50 = "50Kb";
const char* const MIL1553_RATE = "1Mb";
const char* const DISCRET_RATE = "-";

constexpr size_t ARINC825_RATE_COUNT = sizeof ARINC825_RATES / sizeof ARINC825_RATES[0];

// A port without rate of its own (a device's port) runs at the rate of the port at the other
// end of its bus, when that one sets it.
std::string arinc825Rate(const Arinc825Port& port) {
    if (port.dataRate < ARINC825_RATE_COUNT)
        return ARINC825_RATES[port.dataRate];
    const auto* peer = dynamic_cast<const Arinc825Port*>(port.linkedPort);
    if (peer != nullptr && peer->dataRate < ARINC825_RATE_COUNT)
        return ARINC825_RATES[peer->dataRate];
    return ARINC825_NO_RATE;
}

std::string arinc429Rate(const Arinc429Port& port) {
    if (port.txDataRate == 0)
        return ARINC429_HIGH_SPEED;
    return port.is50kbpsLowSpeed ? ARINC429_LOW_SPEED_50 : ARINC429_LOW_SPEED;
}
struct LinkEnd {
    const Card* card = nullptr;
    const Port* port = nullptr;
};

LinkEnd endOf(const System& system, const PathName& name) {
    const Equipment* equipment = system.findEquipmentOrNull(name.equipment);
    const Card* card = equipment != nullptr ? equipment->findCard(name.card) : nullptr;
    return {card, card != nullptr ? card->findPort(name.port) : nullptr};
}
} // namespace

std::string linkRateText(const System& system, const PathName& first, const PathName& second) {
    const LinkEnd a = endOf(system, first);
    const LinkEnd b = endOf(system, second);
    const bool useSecond =
        a.port == nullptr || (!a.card->isBenchCard() && b.port != nullptr && b.card->isBenchCard());
    const LinkEnd& chosen = useSecond ? b : a;
    return chosen.port != nullptr ? portRateText(*chosen.port) : "";
}

std::string portRateText(const Port& port) {
    if (const auto* can = dynamic_cast<const Arinc825Port*>(&port))
        return arinc825Rate(*can);
    if (const auto* arinc429 = dynamic_cast<const Arinc429Port*>(&port))
        return arinc429Rate(*arinc429);
    if (port.type == e_port_type::MIL1553)
        return MIL1553_RATE;
    if (port.type == e_port_type::DISCRET)
        return DISCRET_RATE;
    return speedText(port.speed);
}

} // namespace mwr
