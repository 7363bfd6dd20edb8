/*
 * Builds applications for the generator tests. The constructor makes either an Overseer or a plain
 * application. route() creates a route of the requested kind, fills it with messages and keeps
 * ownership in d_routes, and input() and output() also link that route into the application's
 * input or output list. The returned references stay valid while the fixture lives, because only
 * the unique_ptrs move when the vector grows. built() runs buildMsgs, so every route must be added
 * before it is called.
 */
#include "app_fixture.h"

#include "model/Message.h"
#include "model/RouteKinds.h"

#include <algorithm>
#include <sstream>

namespace codegentest {

using namespace mwr;

AppFixture::AppFixture(std::string name, Application::AppType type) {
    // Only an Overseer is named-only; every other type gets the same fixed application arguments.
    if (type == Application::OVERSEER)
        d_app = std::make_unique<Overseer>(name);
    else
        d_app = std::make_unique<Application>(name, "lynkwrApp", "0x8", Application::PCI);
    // type is set after construction, so an Overseer also ends up with the type passed in.
    d_app->type = type;
}

Route& AppFixture::route(Kind kind, uint16_t id, const std::vector<MessageDraft>& messages) {
    std::unique_ptr<Route> route;
    switch (kind) {
    case Kind::AFDX:
        route = std::make_unique<AfdxRoute>();
        break;
    case Kind::ETH:
        route = std::make_unique<EthRoute>();
        break;
    case Kind::TSN:
        route = std::make_unique<TsnRoute>();
        break;
    // KORVAN, ORDER and STATUS all become a plain Route; only the two flags below tell order and
    // status routes apart.
    default:
        route = std::make_unique<Route>();
        break;
    }
    route->korvanId = id;
    route->isOverseerOrderRoute = kind == Kind::ORDER;
    route->isOverseerStatusRoute = kind == Kind::STATUS;
    // Each draft becomes one Message, added in the given order.
    for (const MessageDraft& wanted : messages)
        route->addMessage(std::make_unique<Message>(wanted.name, wanted.payloadSize, wanted.typeIn,
                                                    wanted.typeOut, wanted.nbBufferApp));
    d_routes.push_back(std::move(route));
    return *d_routes.back();
}

Route& AppFixture::input(Kind kind, uint16_t id, const std::vector<MessageDraft>& messages) {
    Route& added = route(kind, id, messages);
    d_app->inputRoutes.push_back(&added);
    return added;
}

Route& AppFixture::output(Kind kind, uint16_t id, const std::vector<MessageDraft>& messages) {
    Route& added = route(kind, id, messages);
    d_app->outputRoutes.push_back(&added);
    return added;
}

Application& AppFixture::built() {
    d_app->buildMsgs();
    return *d_app;
}

bool hasLine(const std::string& text, const std::string& line) {
    const auto all = splitLines(text);
    return std::find(all.begin(), all.end(), line) != all.end();
}

} // namespace codegentest
