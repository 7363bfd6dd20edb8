#pragma once
// The bench model of one configuration: it owns the equipments (which own cards and ports),
// every route read or generated, the links and the applications. Member functions live in
// one source file per concern; each group below names its concern.
#include "model/Application.h"
#include "model/Equipment.h"
#include "model/ModelTypes.h"
#include "model/PathName.h"
#include "model/Route.h"
#include "model/RunContext.h"
#include "model/Path.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mwr {

class OutputSet;
class SearchIndex;

class System {
public:
    using EquipmentSet = std::set<std::unique_ptr<Equipment>, EquipmentPtrComp>;
    using ApplicationSet = std::set<std::unique_ptr<Application>, ApplicationPtrComp>;
    using Link = std::pair<PathName, PathName>;

    // Empty model of a run: its progress lines and route identifiers are the run's.
    explicit System(RunContext& run);
    // Empty model with a run context of its own (quiet, full identifier pool).
    System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    virtual ~System() = default;

    // --- Physical model (System.cpp) ---
    // Takes the equipment; a name already present throws
    // "Unicity check failed : Equipment " + name + " found multiple times".
    Equipment* addEquipment(std::unique_ptr<Equipment> equipment);
    // Takes the application; a name already present throws
    // "Unicity check failed : Application " + name + " found multiple times".
    Application* addApplication(std::unique_ptr<Application> application);
    Route* addRoute(std::unique_ptr<Route> route);

    // --- Lookups between names and objects (SystemLookups.cpp) ---
    Equipment* findEquipment(const char* name) const;
    Equipment* findEquipment(const std::string& name) const { return findEquipment(name.c_str()); }
    // The equipment with that name, or null.
    Equipment* findEquipmentOrNull(const std::string& name) const;
    PathName getPathnameForPort(const Port* port) const;
    PathName getPathnameForCard(const Card* card) const;
    Card* getCardForPort(const Port* port) const;
    Equipment* getEquipmentForCard(const Card* card) const;
    Card* getCardForPathName(const PathName& name) const;
    Port* getPortForPathname(const PathName& name) const;
    void checkName(const PathName& name) const;
    // The other end of the first link with this name at one end; all parts empty if none.
    PathName getPortLinked(const PathName& name) const;

    // --- Name checks run after reading (SystemLookups.cpp, AppNameCheck.cpp) ---
    // Every link end, route transmitter and route receiver names an existing port.
    void checkPathNames() const;
    // Every application named by a route as consumer or producer exists.
    void checkAppNames() const;

    // --- Configuration pipeline (propagation/) ---
    // Completes a filled System: links, card identifiers, generated routes, paths and the
    // values derived from them, in one fixed order (propagation/Pipeline.cpp).
    void configureSystem(TypeSystem typeSystem, bool withResponses);
    // The steps of configureSystem after the links: identifiers, generated routes, paths.
    void configureRoutes(TypeSystem typeSystem, bool withResponses);
    // The short pipeline of the default configuration (propagation/Pipeline.cpp).
    void configureDefaultSystem(PathName entry);
    void propagateRoutes();

    // Links and path search (propagation/Links.cpp, propagation/PathSearch.cpp)
    void setupLinks();
    void checkSpeedLinkConsistency();
    bool findPaths(Route& route, Equipment* equipment, Card* card, Port* port, const PathName& destination,
                   Path current, std::vector<PathName> visited, PathList& found);
    void removeWrongPaths(PathList paths, Route& route, PathList& kept) const;
    void propagatePath(const Path& path, Route& route, Card* card = nullptr);
    void logAddPort(const Hop& hop, const PathName& card) const;
    static bool isSpecialTsnRoute(const Route* route);
    // Resolved links and reachability that speed up the path search; rebuilt by setupLinks
    // and whenever links, cards or ports change (propagation/SearchIndex.cpp).
    std::shared_ptr<SearchIndex> d_searchIndex;
    const SearchIndex& searchIndex();

    // Traffic routes (propagation/TrafficRoutes.cpp, propagation/RouteFixups.cpp)
    void addTargetRoutesToCards();
    void addReciprocityRoutes();
    void propagate_route(Route& route);
    void getMacForAfdxRoutes();
    void fixRedundantAFDXRoutesOnPciCard();
    void setMacAddrPortByRoute();
    void computeEndSystem();

    // Card identifiers and configuration routes (propagation/ConfigRoutes.cpp)
    void configureIdCards(PathName entry);
    void findCards(Equipment* equipment, Card* card, std::vector<Card*>& found);
    uint16_t getNextId(const std::vector<Card*>& cards) const;
    void addConfigRoutes(PathName entry);
    void addConfigRoutesDMZ(PathName entry);
    void addSpeedToconfigPort();

    // Memory-map response routes (propagation/MmResponse.cpp)
    void addMmResponseRoute(PathName entry);
    void addMmResponseRouteBroadcast(PathName entry);
    void propagate_mm_response_route(Route& route);

    // Status reports (propagation/StatusReports.cpp)
    void manageStatusReport();
    void enableStatusReport(bool enabled);
    void buildStatusReportRoutes(PathName monitor);
    void propagate_status_report(Route& route);

    // Clock synchronisation (propagation/ClockSync.cpp, propagation/PtpTsnRoutes.cpp)
    void manageBCPtpStatuses();
    void manageTSNPtpRoutes();
    void managePtpStatuses();
    // Appends the boundary-clock (resp. TSN) grand masters in bench order; returns the count.
    size_t findBCPtpMasters(std::vector<Card*>& masters) const;
    size_t findTsnPtpMasters(std::vector<Card*>& masters) const;
    // Every loop-free path of PTP-active port pairs from `card` to `target`.
    void findPtpRoutes(Equipment* equipment, Card* card, const Card* target, std::vector<PathName> visited,
                       Path path, PathList& found);
    // Marks each hop's first port slave side and its second port master side.
    void propagatePtpPath(const Path& path);

    // Applications and PCI timers (propagation/Applications.cpp, AppPortNames.cpp, PciTimers.cpp)
    void addOverseerRoutes();
    void computeAppTraficRoutes();
    void computeAppPortNames();
    void computePciTimers();

    // --- Configuration tables and reports (tables/) ---
    // The configuration text of this System: every card's tables, by card identifier.
    std::string getKtb();
    // The same text appended to out.
    void appendKtb(std::string& out);
    // The same, calling afterCard once each card's text was appended.
    void appendKtb(std::string& out, const std::function<void()>& afterCard);
    // The same text written to out piece by piece, so a large bench's text is never held
    // whole in memory.
    void writeKtb(std::ostream& out);
    // Generates the cards' tables ahead of the text, in text order, and throws the first
    // error the text would meet (the entry card, then each card's tables); a card whose
    // table failed keeps its error, so the text meets it again at its own place.
    void prepareConfTables();
    // Writes the policing report of the switch cards at path (tables/PolicingReport.cpp).
    void checkPolicing(const std::string& reportPath);
    // The report's text, not written; a card that cannot be policed still writes what was
    // rendered up to it at reportPath before the error goes on.
    std::string policingReport(const std::string& reportPath);

    // --- Code generation (codegen/) ---
    // Writes every application's sources and the bench cards' driver files under directory.
    void generateApps(std::string directory);
    // The same files, added to the run's output set instead of written at once.
    void generateApps(const std::string& directory, OutputSet& outputs);

    // Members in reverse order of release: the entry point goes first, the equipments last,
    // so nothing that points into the physical model outlives it.
    EquipmentSet equipments;
    std::vector<std::unique_ptr<Route>> routes;
    std::vector<Link> links;
    // Where the document declares each link, in the order of links.
    std::vector<SourcePlace> linkPlaces;
    ApplicationSet applications;
    // The card that emits the configuration; all parts empty when none was given.
    PathName entryPoint;
    // Every path recorded in the ports by propagation, in recording order.
    std::vector<RecordedPath> recordedPaths;

    RunContext& run() const { return *runContext; }
    const LogTracer& log() const { return runContext->log; }

private:
    std::unique_ptr<RunContext> ownRun;
    RunContext* runContext;
};

} // namespace mwr
