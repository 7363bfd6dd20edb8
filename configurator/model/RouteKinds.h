#pragma once
// The route kinds with their own parameters. Each adds a typed Copy that copies the base
// part and then its own members.
#include "model/Route.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace mwr {

class AfdxRoute : public Route {
public:
    static constexpr uint32_t LENGTH_LIMIT = 1518;

    AfdxRoute();
    std::unique_ptr<Route> Clone(RouteIdPool& ids) const override;
    using Route::Copy;
    virtual void Copy(AfdxRoute& target, RouteIdPool& ids) const;
    bool isEquivalent(const Route& other) const override;
    uint32_t getDicoId() const override { return vlNum; }
    uint32_t lengthLimit() const override { return LENGTH_LIMIT; }
    void defInit() override;

    uint16_t vlNum = 0;
    uint8_t priority = 0;
    uint64_t macSrc = 0;
    bool macSrcSet = false;
    uint64_t macDst = 0;
    bool macDstSet = false;
    uint32_t ipSrc = 0;
    uint32_t ipDst = 0;
    uint16_t udpSrc = 0;
    uint16_t udpDst = 0;
    bool redundantVL = false;
    bool redundancyManagement = false;
    bool snIntegrityCheck = false;
    bool usePortA664P7 = false;
};

// Common part of plain Ethernet and TSN routes.
class EthMotherRoute : public Route {
public:
    static constexpr uint32_t DEFAULT_IP_MASK = 0xFFFFFF00; // 255.255.255.0
    static constexpr uint32_t LMAX_CAP = 1518;

    EthMotherRoute();
    std::unique_ptr<Route> Clone(RouteIdPool& ids) const override;
    using Route::Copy;
    virtual void Copy(EthMotherRoute& target, RouteIdPool& ids) const;
    // As Copy, with source and destination exchanged: the route back to the transmitter.
    void RevertCopy(EthMotherRoute& target, RouteIdPool& ids) const;
    std::unique_ptr<EthMotherRoute> RevertClone(RouteIdPool& ids) const;
    bool isEquivalent(const Route& other) const override;
    uint32_t getDicoId() const override { return ipDst; }
    void defInit() override;

    uint64_t macSrc = 0;
    uint64_t macDst = 0;
    uint32_t ipSrc = 0;
    uint32_t ipDst = 0;
    uint32_t ipMaskSrc = DEFAULT_IP_MASK;
    uint32_t ipMaskDst = DEFAULT_IP_MASK;
    bool arpSupport = false;
    bool tcpSupport = false;
    bool udpSupport = false;
    bool icmpSupport = false;
    bool isDeterminist = false;
    bool isArpReturnRoute = false;

protected:
    // A fresh route of this object's own class, for Clone and RevertClone.
    virtual std::unique_ptr<EthMotherRoute> makeEmpty() const;
    void copyEthernetMembers(EthMotherRoute& target) const;
};

class EthRoute : public EthMotherRoute {
public:
    static constexpr uint32_t LENGTH_LIMIT = 1518;

    EthRoute() = default;
    uint32_t lengthLimit() const override { return LENGTH_LIMIT; }

protected:
    std::unique_ptr<EthMotherRoute> makeEmpty() const override;
};

class TsnRoute : public EthMotherRoute {
public:
    static constexpr uint32_t LENGTH_LIMIT = 1522;

    TsnRoute();
    // The identifier of a special route, else the destination address.
    uint32_t getDicoId() const override;
    uint32_t lengthLimit() const override { return LENGTH_LIMIT; }
    void defInit() override;
    bool isSpecial() const { return isTsnMasterToMastersRoute || isTsnMasterToPtpCardsRoute; }

    // The two special routes of TSN clock synchronisation: from a grand master to the other
    // grand masters, and from a grand master to every card taking part in TSN PTP.
    bool isTsnMasterToMastersRoute = false;
    bool isTsnMasterToPtpCardsRoute = false;

protected:
    std::unique_ptr<EthMotherRoute> makeEmpty() const override;
};

class DiscretRoute : public Route {
public:
    DiscretRoute();
    std::unique_ptr<Route> Clone(RouteIdPool& ids) const override;
    using Route::Copy;
    virtual void Copy(DiscretRoute& target, RouteIdPool& ids) const;
    uint32_t getDicoId() const override { return discretId; }

    uint32_t discretId = 0;
};

class Arinc825Route : public Route {
public:
    Arinc825Route();
    std::unique_ptr<Route> Clone(RouteIdPool& ids) const override;
    using Route::Copy;
    virtual void Copy(Arinc825Route& target, RouteIdPool& ids) const;
    bool isEquivalent(const Route& other) const override;
    uint32_t getDicoId() const override { return arinc825Id; }

    uint32_t arinc825Id = 0;
};

class Arinc429Route : public Route {
public:
    Arinc429Route();
    std::unique_ptr<Route> Clone(RouteIdPool& ids) const override;
    using Route::Copy;
    virtual void Copy(Arinc429Route& target, RouteIdPool& ids) const;
    bool isEquivalent(const Route& other) const override;

    std::vector<uint8_t> labels;
};

} // namespace mwr
