// The configuration pipeline: the fixed order in which a read System is completed.
#include "model/Describe.h"
#include "model/InContext.h"
#include "model/LogTracer.h"
#include "model/System.h"
#include "propagation/EntryPointCause.h"

#include <iostream>

namespace mwr {

namespace {
const char* const PROPAGATE_TRACE = " =================== Propagate Routes ======================= ";

constexpr uint16_t DEFAULT_ENTRY_CARD_ID = 0x501;

// Two routes with one identifier would corrupt the cards' tables: the identifiers the
// document gives are taken out of the pool before any route is cloned or numbered.
std::vector<uint16_t> documentIds(const std::vector<std::unique_ptr<Route>>& routes) {
    std::vector<uint16_t> ids;
    for (const auto& route : routes)
        ids.push_back(route->korvanId);
    return ids;
}
// Memory-map responses, then every route but the configuration ones, each with an identifier.
void propagateInSecondPass(System& system, Route& route) {
    if (route.isMmResponseRoute) {
        system.propagate_mm_response_route(route);
        return;
    }
    if (route.korvanId == 0 && !route.isConfigRoute)
        route.setKorvanId(system.run().routeIds.takeId());
    if (route.isStatusReportRoute)
        system.propagate_status_report(route);
    else if (!route.isConfigRoute)
        system.propagate_route(route);
}

} // namespace

// Card identifiers exist before any generated route names a card, every generated route is
// in `routes` before they are propagated, and the last steps read the recorded output ports.
void System::configureSystem(TypeSystem typeSystem, bool withResponses) {
    run().routeIds.withhold(documentIds(routes));
    setupLinks();
    checkSpeedLinkConsistency();
    // The steps below report what they miss of a wrong entry point in their own words; the
    // cause says what -e names and what it needs.
    withCause([&] { return entryPoint.isEmpty() ? std::string() : entryPointProblem(*this, entryPoint); },
              [&] { configureRoutes(typeSystem, withResponses); });
}

void System::configureRoutes(TypeSystem typeSystem, bool withResponses) {
    const bool hasEntry = !entryPoint.isEmpty();
    if (hasEntry)
        configureIdCards(entryPoint);
    if (hasEntry && withResponses)
        addMmResponseRoute(entryPoint);
    if (hasEntry)
        addConfigRoutes(entryPoint);
    if (typeSystem != TypeSystem::FLASH_RAM_INIT)
        manageStatusReport();
    addTargetRoutesToCards();
    addReciprocityRoutes();
    addOverseerRoutes();
    manageBCPtpStatuses();
    manageTSNPtpRoutes();
    propagateRoutes();
    getMacForAfdxRoutes();
    computeAppTraficRoutes();
    computePciTimers();
    fixRedundantAFDXRoutesOnPciCard();
    setMacAddrPortByRoute();
    computeEndSystem();
    addSpeedToconfigPort();
}

void System::configureDefaultSystem(PathName entry) {
    setupLinks();
    Card* entryCard = getCardForPathName(entry);
    entryCard->korvanId = DEFAULT_ENTRY_CARD_ID;
    entryCard->addNiosPort();
    entryCard->addServitudePort();
    addMmResponseRouteBroadcast(entry);
    addConfigRoutesDMZ(entry);
    propagateRoutes();
}

// Configuration routes go first: the memory-map responses may only leave a card by ports that
// already carry a configuration route. Routes still without an identifier then take the
// smallest free ones, in route order.
void System::propagateRoutes() {
    if (log().isVerbose())
        std::cout << PROPAGATE_TRACE << "\n";
    // Propagation may append nothing to `routes`, but index access keeps this safe if it did.
    for (size_t i = 0; i < routes.size(); ++i) {
        Route& route = *routes[i];
        if (route.isConfigRoute && !route.isMmResponseRoute)
            inContext([&] { return describe(*this, route); }, [&] { propagate_route(route); });
    }
    for (size_t i = 0; i < routes.size(); ++i) {
        Route& route = *routes[i];
        inContext([&] { return describe(*this, route); }, [&] { propagateInSecondPass(*this, route); });
    }
}

} // namespace mwr
