/*
 * Builds the model's containers: each constructor binds a run context, and the add functions take
 * ownership of equipments, applications and routes. Equipments and applications are rejected by
 * name when a duplicate is already present.
 */
#include "model/System.h"

#include "model/Exceptions.h"
#include "model/StructureRevision.h"

namespace mwr {

namespace {
const char* const UNICITY_FAILED = "Unicity check failed : ";
const char* const FOUND_MULTIPLE_TIMES = " found multiple times";
} // namespace

System::System(RunContext& context) : runContext(&context) {}

// ownRun is declared before runContext, so it already holds the new context when runContext takes
// its address.
System::System() : ownRun(std::make_unique<RunContext>()), runContext(ownRun.get()) {}

Equipment* System::addEquipment(std::unique_ptr<Equipment> equipment) {
    Equipment* added = equipment.get();
    // The name is copied before the pointer is moved into the set, so the error message can still
    // use it.
    const std::string name = equipment->name;
    if (!equipments.insert(std::move(equipment)).second)
        throw mwr_text_exception(UNICITY_FAILED + std::string("Equipment ") + name + FOUND_MULTIPLE_TIMES);
    // The count is raised only after a successful insert. Adding an application or a route does
    // not raise it.
    noteStructureChange();
    return added;
}

Application* System::addApplication(std::unique_ptr<Application> application) {
    Application* added = application.get();
    const std::string name = application->name;
    if (!applications.insert(std::move(application)).second)
        throw mwr_text_exception(UNICITY_FAILED + std::string("Application ") + name + FOUND_MULTIPLE_TIMES);
    return added;
}

Route* System::addRoute(std::unique_ptr<Route> route) {
    routes.push_back(std::move(route));
    return routes.back().get();
}

} // namespace mwr
