#pragma once
// Applications built in a few words for the generator tests: routes of each kind with their
// messages, owned by the fixture, attached to the application as inputs or outputs.
#include "support/TextLines.h"
#include "model/Application.h"
#include "model/Route.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace codegentest {

enum class Kind { KORVAN, AFDX, ETH, TSN, ORDER, STATUS };

struct MessageDraft {
    std::string name;
    uint32_t payloadSize;
    std::string typeIn = "";
    std::string typeOut = "";
    uint32_t nbBufferApp = 1;
};

class AppFixture {
public:
    explicit AppFixture(std::string name = "APP",
                        mwr::Application::AppType type = mwr::Application::LYNKWR_APP);

    // A route of that kind and identifier carrying the messages, consumed or produced by the
    // application.
    mwr::Route& input(Kind kind, uint16_t id, const std::vector<MessageDraft>& messages);
    mwr::Route& output(Kind kind, uint16_t id, const std::vector<MessageDraft>& messages);
    mwr::Route& route(Kind kind, uint16_t id, const std::vector<MessageDraft>& messages);

    mwr::Application& app() { return *d_app; }
    // buildMsgs, then the application.
    mwr::Application& built();

private:
    std::unique_ptr<mwr::Application> d_app;
    std::vector<std::unique_ptr<mwr::Route>> d_routes;
};

using mwr_test::splitLines;
// True when the text holds that whole line.
bool hasLine(const std::string& text, const std::string& line);

} // namespace codegentest
