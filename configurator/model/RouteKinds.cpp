/*
 * Implements cloning, copying, equivalence and defaults for each route kind. Clone makes an empty
 * object of the right class and fills it through the typed Copy, which copies the base part
 * through Route::Copy with the identifier pool and then the kind's own members. Ethernet kinds
 * pick their class through the virtual makeEmpty, so one Clone serves plain Ethernet and TSN.
 * isEquivalent first requires the other route to be of the same kind and base-equivalent, then
 * compares the kind's parameters.
 */
#include "model/RouteKinds.h"

#include <algorithm>

namespace mwr {

namespace {
// Kind is the concrete class, so source.Copy resolves to that kind's typed Copy rather than the
// base overload brought in by using Route::Copy.
template <class Kind> std::unique_ptr<Route> cloneAs(const Kind& source, RouteIdPool& ids) {
    auto clone = std::make_unique<Kind>();
    source.Copy(*clone, ids);
    return clone;
}
} // namespace

// --- AFDX ---

AfdxRoute::AfdxRoute() { type = RouteType::A664P7; }

std::unique_ptr<Route> AfdxRoute::Clone(RouteIdPool& ids) const { return cloneAs(*this, ids); }

void AfdxRoute::Copy(AfdxRoute& target, RouteIdPool& ids) const {
    Route::Copy(target, ids);
    target.vlNum = vlNum;
    target.priority = priority;
    target.macSrc = macSrc;
    target.macSrcSet = macSrcSet;
    target.macDst = macDst;
    target.macDstSet = macDstSet;
    target.ipSrc = ipSrc;
    target.ipDst = ipDst;
    target.udpSrc = udpSrc;
    target.udpDst = udpDst;
    target.redundantVL = redundantVL;
    target.redundancyManagement = redundancyManagement;
    target.snIntegrityCheck = snIntegrityCheck;
    target.usePortA664P7 = usePortA664P7;
}

// A route of another kind fails the dynamic_cast and is never equivalent. macSrcSet, macDstSet,
// snIntegrityCheck and usePortA664P7 are not compared.
bool AfdxRoute::isEquivalent(const Route& other) const {
    const auto* afdx = dynamic_cast<const AfdxRoute*>(&other);
    return afdx != nullptr && Route::isEquivalent(other) && vlNum == afdx->vlNum &&
           priority == afdx->priority && redundantVL == afdx->redundantVL &&
           redundancyManagement == afdx->redundancyManagement && macSrc == afdx->macSrc &&
           macDst == afdx->macDst && ipSrc == afdx->ipSrc && ipDst == afdx->ipDst && udpSrc == afdx->udpSrc &&
           udpDst == afdx->udpDst;
}

// Caps the maximum length at the AFDX frame size of 1518 and resets the kind and the virtual link
// number and priority.
void AfdxRoute::defInit() {
    capLmaxToFrameSize(LENGTH_LIMIT);
    type = RouteType::A664P7;
    vlNum = 0;
    priority = 0;
}

// --- Ethernet and TSN ---

EthMotherRoute::EthMotherRoute() { type = RouteType::ETH; }

std::unique_ptr<EthMotherRoute> EthMotherRoute::makeEmpty() const {
    return std::make_unique<EthMotherRoute>();
}

// makeEmpty is virtual, so cloning a TsnRoute or an EthRoute yields an object of that same class
// before the Ethernet members are copied.
std::unique_ptr<Route> EthMotherRoute::Clone(RouteIdPool& ids) const {
    std::unique_ptr<EthMotherRoute> clone = makeEmpty();
    Copy(*clone, ids);
    return clone;
}

std::unique_ptr<EthMotherRoute> EthMotherRoute::RevertClone(RouteIdPool& ids) const {
    std::unique_ptr<EthMotherRoute> clone = makeEmpty();
    RevertCopy(*clone, ids);
    return clone;
}

void EthMotherRoute::copyEthernetMembers(EthMotherRoute& target) const {
    target.arpSupport = arpSupport;
    target.tcpSupport = tcpSupport;
    target.udpSupport = udpSupport;
    target.icmpSupport = icmpSupport;
    target.isDeterminist = isDeterminist;
}

void EthMotherRoute::Copy(EthMotherRoute& target, RouteIdPool& ids) const {
    Route::Copy(target, ids);
    target.macSrc = macSrc;
    target.macDst = macDst;
    target.ipSrc = ipSrc;
    target.ipDst = ipDst;
    target.ipMaskSrc = ipMaskSrc;
    target.ipMaskDst = ipMaskDst;
    copyEthernetMembers(target);
}

// Source and destination MAC addresses, IP addresses and masks are crossed over, so the result
// describes the route back to the transmitter. The protocol flags are copied unchanged.
void EthMotherRoute::RevertCopy(EthMotherRoute& target, RouteIdPool& ids) const {
    Route::Copy(target, ids);
    target.macSrc = macDst;
    target.macDst = macSrc;
    target.ipSrc = ipDst;
    target.ipDst = ipSrc;
    target.ipMaskSrc = ipMaskDst;
    target.ipMaskDst = ipMaskSrc;
    copyEthernetMembers(target);
}

// The cast accepts any EthMotherRoute, so plain Ethernet and TSN routes pass it. The comparison
// covers addresses, masks and protocol flags.
bool EthMotherRoute::isEquivalent(const Route& other) const {
    const auto* eth = dynamic_cast<const EthMotherRoute*>(&other);
    return eth != nullptr && Route::isEquivalent(other) && macSrc == eth->macSrc && macDst == eth->macDst &&
           ipSrc == eth->ipSrc && ipDst == eth->ipDst && ipMaskSrc == eth->ipMaskSrc &&
           ipMaskDst == eth->ipMaskDst && arpSupport == eth->arpSupport && tcpSupport == eth->tcpSupport &&
           udpSupport == eth->udpSupport && icmpSupport == eth->icmpSupport &&
           isDeterminist == eth->isDeterminist;
}

void EthMotherRoute::defInit() {
    capLmaxToFrameSize(LMAX_CAP);
    type = RouteType::ETH;
    // Addresses are cleared and masks go back to 0xFFFFFF00.
    macSrc = macDst = 0;
    ipSrc = ipDst = 0;
    arpSupport = tcpSupport = udpSupport = icmpSupport = isDeterminist = false;
    ipMaskSrc = ipMaskDst = DEFAULT_IP_MASK;
}

std::unique_ptr<EthMotherRoute> EthRoute::makeEmpty() const { return std::make_unique<EthRoute>(); }

TsnRoute::TsnRoute() { type = RouteType::TSN; }

std::unique_ptr<EthMotherRoute> TsnRoute::makeEmpty() const { return std::make_unique<TsnRoute>(); }

// A special clock-synchronisation route is keyed by its korvanId. Every other TSN route is keyed
// by its destination IP, as in the Ethernet base.
uint32_t TsnRoute::getDicoId() const { return isSpecial() ? korvanId : ipDst; }

// The base defaults run first and set the kind to ETH and the cap to 1518. The later lines then
// raise the cap to the TSN limit of 1522 and set the kind back to TSN, so this order matters.
void TsnRoute::defInit() {
    EthMotherRoute::defInit();
    capLmaxToFrameSize(LENGTH_LIMIT);
    type = RouteType::TSN;
    bag = 0;
    isTsnMasterToMastersRoute = false;
    isTsnMasterToPtpCardsRoute = false;
}

// --- Discrete, ARINC 825, ARINC 429 ---

DiscretRoute::DiscretRoute() { type = RouteType::DISCRET; }

std::unique_ptr<Route> DiscretRoute::Clone(RouteIdPool& ids) const { return cloneAs(*this, ids); }

void DiscretRoute::Copy(DiscretRoute& target, RouteIdPool& ids) const { Route::Copy(target, ids); }

Arinc825Route::Arinc825Route() { type = RouteType::ARINC825; }

std::unique_ptr<Route> Arinc825Route::Clone(RouteIdPool& ids) const { return cloneAs(*this, ids); }

void Arinc825Route::Copy(Arinc825Route& target, RouteIdPool& ids) const {
    Route::Copy(target, ids);
    target.arinc825Id = arinc825Id;
}

bool Arinc825Route::isEquivalent(const Route& other) const {
    const auto* can = dynamic_cast<const Arinc825Route*>(&other);
    return can != nullptr && Route::isEquivalent(other) && arinc825Id == can->arinc825Id;
}

Arinc429Route::Arinc429Route() { type = RouteType::ARINC429; }

std::unique_ptr<Route> Arinc429Route::Clone(RouteIdPool& ids) const { return cloneAs(*this, ids); }

void Arinc429Route::Copy(Arinc429Route& target, RouteIdPool& ids) const {
    Route::Copy(target, ids);
    // Labels are appended to what the target already holds. A fresh clone starts empty, so it ends
    // with the same labels.
    target.labels.insert(target.labels.end(), labels.begin(), labels.end());
}

bool Arinc429Route::isEquivalent(const Route& other) const {
    const auto* a429 = dynamic_cast<const Arinc429Route*>(&other);
    // Equal sizes plus each label being found in the other list make the order irrelevant: labels
    // {1,2} and {2,1} are equivalent.
    if (a429 == nullptr || !Route::isEquivalent(other) || labels.size() != a429->labels.size())
        return false;
    for (uint8_t label : labels)
        if (std::find(a429->labels.begin(), a429->labels.end(), label) == a429->labels.end())
            return false;
    return true;
}

} // namespace mwr
