#pragma once
// The bench model of one configuration: it owns the equipments (which own cards and ports),
// every route read or generated, the links and the applications. Member functions live in
// one source file per concern; each group below names its concern.
#include "model/Application.h"
#include "model/Equipment.h"
#include "model/ModelTypes.h"
#include "model/PathName.h"
#include "model/Route.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mwr {

class System {
public:
    using EquipmentSet = std::set<std::unique_ptr<Equipment>, EquipmentPtrComp>;
    using ApplicationSet = std::set<std::unique_ptr<Application>, ApplicationPtrComp>;
    using Link = std::pair<PathName, PathName>;

    // Empty model; marks the route identifier pool for refilling.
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

    // --- Configuration tables and reports (tables/) ---

    // --- Code generation (codegen/) ---

    // Members in reverse order of release: the entry point goes first, the equipments last,
    // so nothing that points into the physical model outlives it.
    EquipmentSet equipments;
    std::vector<std::unique_ptr<Route>> routes;
    std::vector<Link> links;
    ApplicationSet applications;
    // The card that emits the configuration; all parts empty when none was given.
    PathName entryPoint;
};

} // namespace mwr
