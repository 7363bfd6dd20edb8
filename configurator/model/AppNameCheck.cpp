// Routes name the applications that produce and consume their messages; every such name
// must be one of the bench's applications.
#include "model/Exceptions.h"
#include "model/Describe.h"
#include "model/InContext.h"
#include "model/System.h"

namespace mwr {

namespace {
const char* const NO_APP_WITH_NAME = "Error checkAppName no app found with the name ";

bool hasApplication(const System::ApplicationSet& applications, const std::string& name) {
    for (const auto& application : applications)
        if (application->name == name)
            return true;
    return false;
}
void checkRouteAppNames(const Route& route, const System::ApplicationSet& applications) {
    for (const std::string& consumer : route.consumerAppNames)
        if (!hasApplication(applications, consumer))
            throw mwr_text_exception(NO_APP_WITH_NAME + consumer);
    // A bench that declares no application at all may still name producers: they are
    // outside software the configurator does not generate.
    const std::string& producer = route.producerAppName;
    if (!producer.empty() && !applications.empty() && !hasApplication(applications, producer))
        throw mwr_text_exception(NO_APP_WITH_NAME + producer);
}
} // namespace

void System::checkAppNames() const {
    for (const auto& route : routes)
        inContext([&] { return describe(*this, *route); }, [&] { checkRouteAppNames(*route, applications); });
}

} // namespace mwr
