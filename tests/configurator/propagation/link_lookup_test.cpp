// The PTP search and the status report search name the far end of a link they cannot find.
// The pipeline resolves links first, so these are reached only by calling the steps alone.
#include "support/ThrownText.h"
#include "model/System.h"
#include "model/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using namespace mwr;

// R1/C/P1 is linked to `farEnd`; R2/C holds the grand master and the monitor port.
std::unique_ptr<System> benchWithLinkTo(const PathName& farEnd) {
    auto system = std::make_unique<System>();
    for (const char* name : {"R1", "R2"}) {
        auto equipment = std::make_unique<Equipment>(name);
        auto card = std::make_unique<Card>("C", "KorvanLS", 0);
        auto port = std::make_unique<Port>(e_port_type::KORVAN);
        port->name = "P1";
        port->ptpActive = true;
        card->addPort(std::move(port));
        equipment->addCard(std::move(card));
        system->addEquipment(std::move(equipment));
    }
    system->findEquipment("R2")->findCard("C")->isPtpGrandMaster = true;
    system->links.push_back({PathName("R1", "C", "P1"), farEnd});
    return system;
}

std::string messageOf(void (*step)(System&), const PathName& farEnd) {
    const auto system = benchWithLinkTo(farEnd);
    return mwr_test::thrownText([&] { step(*system); });
}

void boundaryClock(System& system) { system.manageBCPtpStatuses(); }

void statusReport(System& system) {
    system.buildStatusReportRoutes(PathName("R2", "C", "P1"));
    system.propagate_status_report(*system.routes.back());
}

TEST(LinkLookup, UnknownFarEndIsNamed) {
    struct Case {
        PathName farEnd;
        const char* boundaryClockError;
        const char* statusReportError;
    };
    const std::vector<Case> cases = {
        {PathName("R9", "C", "P1"), "equipment does not exist : R9", "equipment does not exist : R9"},
        {PathName("R2", "X", "P1"), "Error findPtpRoutes no card found for the given route R2/X/P1",
         "Error propagate_status_report no card found for the given route R2/X/P1"},
        {PathName("R2", "C", "P9"), "Error findPtpRoutes no port found for the given route R2/C/P9",
         "Error propagate_status_report no port found for the given route R2/C/P9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.farEnd.asString());
        EXPECT_EQ(messageOf(boundaryClock, c.farEnd), c.boundaryClockError);
        EXPECT_EQ(messageOf(statusReport, c.farEnd), c.statusReportError);
    }
}

} // namespace
