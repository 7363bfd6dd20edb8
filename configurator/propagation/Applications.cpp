// Application routes: each application learns the routes whose messages it produces and
// consumes, and the overseer gets an order route to and a status route from every other
// application.
#include "model/Message.h"
#include "model/System.h"

#include <algorithm>
#include <string>

namespace mwr {

namespace {
const char* const ORDER_MESSAGE_PREFIX = "order";
const char* const STATUS_MESSAGE_PREFIX = "status";
// One order or status word per message, in a frame no shorter than the cards' minimum.
constexpr uint32_t OVERSEER_MESSAGE_SIZE = 4;
constexpr uint32_t OVERSEER_MESSAGE_BUFFERS = 1;
constexpr uint32_t OVERSEER_MIN_FRAME_SIZE = 64;

Application* findOverseer(const System::ApplicationSet& applications) {
    for (const auto& application : applications)
        if (application->type == Application::OVERSEER)
            return application.get();
    return nullptr;
}

// A card-to-card route carrying one message; the path search delivers it to the card's
// processor whatever port it arrives by.
std::unique_ptr<Route> makeOverseerRoute(const PathName& from, const PathName& to,
                                         const std::string& messageName) {
    auto route = std::make_unique<Route>(from, to);
    route->isConfigRoute = false;
    route->frameSize = std::max(route->frameSize, OVERSEER_MIN_FRAME_SIZE);
    route->addMessage(
        std::make_unique<Message>(messageName, OVERSEER_MESSAGE_SIZE, "", "", OVERSEER_MESSAGE_BUFFERS));
    return route;
}
} // namespace

// Both routes of an application are inputs of the overseer and outputs of the application;
// the generators tell them apart by their order and status flags.
void System::addOverseerRoutes() {
    Application* overseer = findOverseer(applications);
    if (overseer == nullptr)
        return;
    if (auto* supervisor = dynamic_cast<Overseer*>(overseer))
        supervisor->nbSupervisedApps = static_cast<int>(applications.size()) - 1;
    const PathName overseerCard = getPathnameForCard(overseer->hostCard);
    unsigned index = 0;
    for (const auto& application : applications) {
        if (application->type == Application::OVERSEER)
            continue;
        const PathName applicationCard = getPathnameForCard(application->hostCard);
        const std::string number = std::to_string(index);

        auto order = makeOverseerRoute(overseerCard, applicationCard, ORDER_MESSAGE_PREFIX + number);
        order->isOverseerOrderRoute = true;
        Route* orderRoute = addRoute(std::move(order));
        overseer->inputRoutes.push_back(orderRoute);
        application->outputRoutes.push_back(orderRoute);

        auto status = makeOverseerRoute(applicationCard, overseerCard, STATUS_MESSAGE_PREFIX + number);
        status->isOverseerStatusRoute = true;
        Route* statusRoute = addRoute(std::move(status));
        overseer->inputRoutes.push_back(statusRoute);
        application->outputRoutes.push_back(statusRoute);
        ++index;
    }
}

void System::computeAppTraficRoutes() {
    for (const auto& application : applications) {
        for (const auto& route : routes) {
            if (route->producerAppName == application->name)
                application->outputRoutes.push_back(route.get());
            const auto& consumers = route->consumerAppNames;
            if (std::find(consumers.begin(), consumers.end(), application->name) != consumers.end())
                application->inputRoutes.push_back(route.get());
        }
    }
    computeAppPortNames();
}

} // namespace mwr
