// The card's own words in the base station: header, skew, storage, status masks and limits.
#include "model/RouteKinds.h"
#include "tables/CardTableBuilder.h"
#include "tables/TableRules.h"

#include <algorithm>

namespace mwr {

namespace {

// Shares the 0x0001 word with the status-report flag in bit 0.
const uint64_t GRAND_MASTER_BIT = 0x100;

bool hasTsnPort(const Card& card) {
    return std::any_of(card.ports.begin(), card.ports.end(),
                       [](const auto& port) { return port->type == e_port_type::TSN; });
}

bool isGrandMaster(const Card& card) {
    // A card with any TSN port uses its TSN grand-master flag; other cards use the PTP one.
    return hasTsnPort(card) ? card.isTsnPtpGrandMaster : card.isPtpGrandMaster;
}

// Bandwidth limits only matter on a switching card that forwards determinist Ethernet.
bool carriesDeterministEthernet(const Card& card) {
    // Stops at the first determinist Ethernet route in any port's records; records whose route is
    // not Ethernet (asEthRoute gives null) are skipped.
    for (const auto& port : card.ports)
        for (const auto& record : port->routePorts) {
            const EthMotherRoute* eth = asEthRoute(*record->route);
            if (eth && eth->isDeterminist)
                return true;
        }
    return false;
}

} // namespace

void CardTableBuilder::addBaseStationWords() {
    ConfTable::Words& words = table_.baseStation;
    const uint64_t statusReport = card_.statusReportEnabled ? 1 : 0;
    // A grand master with status reports enabled, for example, gives kindWord(0x0001) + 0x101.
    words.push_back(kindWord(0x0001) + (isGrandMaster(card_) ? GRAND_MASTER_BIT : 0) + statusReport);
    if (isA664P7EndSystem(card_))
        words.push_back(kindWord(0x0002) + card_.maxSkew);
    addBSStorageParameters(storageIndex_);
    if (card_.statusReportEnabled) {
        words.push_back(kindWord(0x0004) + card_.lsbMask);
        words.push_back(kindWord(0x0005) + card_.msbMask);
        // Runs only when status reports are enabled, after the two mask words.
        card_.addBSStatusReportSecifics(eqpPhyNum_);
    }
    // A KorvanPCI card never gets bandwidth-limit words, even when it carries determinist routes;
    // each limit is written only when its has-flag is set.
    if (card_.type == TYPE_CARD::KorvanPCI || !carriesDeterministEthernet(card_))
        return;
    if (card_.hasBwLimit1)
        words.push_back(kindWord(0x0008) + card_.bwLimit1);
    if (card_.hasBwLimit2)
        words.push_back(kindWord(0x0009) + card_.bwLimit2);
    if (card_.hasBwLimit3)
        words.push_back(kindWord(0x000A) + card_.bwLimit3);
}

} // namespace mwr
