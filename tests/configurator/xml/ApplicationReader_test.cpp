// Applications read from the APPLICATIONS_LIST, attached to their host cards.
#include <gtest/gtest.h>

#include "BenchDocuments.h"
#include "BenchReading.h"

using namespace mwr_test;

namespace {

// This must match the base bench's APP1 element exactly, because withApplications inserts new
// elements right after it and replaceOnce throws when the text is absent.
const std::string APP1 =
    "<APPLICATION appName=\"APP1\" hostCard=\"HOST1.PCI_1\" appType=\"lynkwrApp\" appPeriod=\"0x8\"/>";

std::string withApplications(const std::string& applications) {
    return replaceOnce(baseBench(), APP1, APP1 + applications);
}

// Searches by name and throws instead of returning, so a missing application fails the test.
const mwr::Application& application(const mwr::System& system, const std::string& name) {
    for (const auto& candidate : system.applications) {
        if (candidate->name == name) {
            return *candidate;
        }
    }
    throw std::logic_error("no application " + name);
}

} // namespace

// PCI and CPU timers are checked differently: 0x100 ms is refused on the PCI timer but read on the
// CPU timer. Missing attributes and type errors give plain messages, while invalid values give
// readError-formatted reports titled "Application value".
TEST(ApplicationReader, ApplicationChecks) {
    const std::string appValue = "Application value";
    expectReports({
        {"PCI timer of 0x100 ms",
         {{"appPeriod=\"0x8\"", "appPeriod=\"0x100\""}},
         "Error - Unauthorized value for PCI timer"},
        {"CPU timer of 0x100 ms", {{"appPeriod=\"0x8\"", "appPeriod=\"0x100\" timerType=\"CPU\""}}, ""},
        {"unknown timer type",
         {{"appPeriod=\"0x8\"", "appPeriod=\"0x8\" timerType=\"GPU\""}},
         readError(appValue, "Error - Timer type unknown")},
        {"unknown application type",
         {{"appType=\"lynkwrApp\"", "appType=\"service\""}},
         readError(appValue, "Error - App type unknown")},
        {"unknown data mode",
         {{"appPeriod=\"0x8\"", "appPeriod=\"0x8\" dataMode=\"burst\""}},
         readError(appValue, "data mode unknown")},
        {"no name", {{"appName=\"APP1\"", ""}}, "Error appName null"},
        {"no type", {{"appType=\"lynkwrApp\"", ""}}, "Error appType null"},
        {"no period", {{"appPeriod=\"0x8\"", ""}}, "Error appPeriod null"},
        {"no host card", {{"hostCard=\"HOST1.PCI_1\"", ""}}, "Error hostCard null"},
        {"host card on an unknown equipment",
         {{"hostCard=\"HOST1.PCI_1\"", "hostCard=\"HOST9.PCI_1\""}},
         "equipment does not exist : HOST9"},
        {"unknown host card",
         {{"hostCard=\"HOST1.PCI_1\"", "hostCard=\"HOST1.PCI_9\""}},
         "Error hostCard card not found"},
        {"host card without card part",
         {{"hostCard=\"HOST1.PCI_1\"", "hostCard=\"HOST1\""}},
         "\"HOST1\" is not a correct path name."},
        {"two applications of one name",
         {{APP1, APP1 + "<APPLICATION appName=\"APP1\" hostCard=\"RACK1.LS_1\" appType=\"externApp\" "
                        "appPeriod=\"0x8\"/>"}},
         "Unicity check failed : Application APP1 found multiple times"},
        {"other element among applications",
         {{"<APPLICATION appName=\"APP1\"", "<APP appName=\"APP1\""}},
         "bad tag : expected APPLICATIONbut got APP"},
    });
}

// Period, timer type and data mode are varied on APP1 alone. The type stays lynkwrApp in every
// case because only appPeriod's attribute text is replaced.
TEST(ApplicationReader, PeriodTimerAndDataMode) {
    struct Case {
        const char* name;
        std::string attributes;
        uint16_t period;
        mwr::Application::TimerType timer;
        bool notified;
    };
    // Periods are read as hexadecimal: 0x80 gives 128 and 0x100 gives 256. With no timerType the
    // timer is PCI. Only dataMode "notified" sets isNotified, while "cyclic" or no dataMode leaves
    // it false.
    const std::vector<Case> cases = {
        {"PCI timer by default", "appPeriod=\"0x80\"", 128, mwr::Application::PCI, false},
        {"CPU timer reads hexadecimal", "appPeriod=\"0x100\" timerType=\"CPU\"", 256, mwr::Application::CPU,
         false},
        {"PCI timer given", "appPeriod=\"0x0\" timerType=\"PCI\" dataMode=\"cyclic\"", 0,
         mwr::Application::PCI, false},
        {"notified data", "appPeriod=\"0x8\" dataMode=\"notified\"", 8, mwr::Application::PCI, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The replacement can carry extra attributes after appPeriod, because it substitutes the
        // whole attribute text.
        const auto system = readBench(replaceOnce(baseBench(), "appPeriod=\"0x8\"", test.attributes));
        const mwr::Application& app = application(*system, "APP1");
        EXPECT_EQ(app.period, test.period);
        EXPECT_EQ(app.timerType, test.timer);
        EXPECT_EQ(app.isNotified, test.notified);
        EXPECT_EQ(app.type, mwr::Application::LYNKWR_APP);
    }
}

TEST(ApplicationReader, ApplicationsAreAttachedToTheirCards) {
    // RACK_APP and HOST_APP are inserted after APP1, on two different cards.
    const auto system = readBench(withApplications(
        "<APPLICATION appName=\"RACK_APP\" hostCard=\"RACK1.LS_1\" appType=\"externApp\" appPeriod=\"0x4\"/>"
        "<APPLICATION appName=\"HOST_APP\" hostCard=\"HOST1.PCI_1\" appType=\"vxworksIos\" "
        "appPeriod=\"0x4\"/>"));
    const mwr::Card* host = system->findEquipment("HOST1")->findCard("PCI_1");
    // The card keeps only its own applications, in document order: APP1 from the base bench, then
    // HOST_APP. RACK_APP belongs to RACK1.LS_1.
    ASSERT_EQ(host->applications.size(), 2u);
    EXPECT_EQ(host->applications[0]->name, "APP1");
    EXPECT_EQ(host->applications[1]->name, "HOST_APP");
    // hostCard points at the very card object held by the equipment, not at a copy.
    EXPECT_EQ(application(*system, "HOST_APP").hostCard, host);
    EXPECT_EQ(application(*system, "HOST_APP").type, mwr::Application::VXWORKS_IOS);
    const mwr::Application& rackApp = application(*system, "RACK_APP");
    EXPECT_EQ(rackApp.type, mwr::Application::EXTERN_APP);
    EXPECT_EQ(rackApp.hostCard, system->findEquipment("RACK1")->findCard("LS_1"));
}

// An overseer application is read with its given period of 0x123.
TEST(ApplicationReader, OverseerIgnoresItsPeriod) {
    const auto system =
        readBench(withApplications("<APPLICATION appName=\"SUPERVISOR\" hostCard=\"HOST1.PCI_1\" "
                                   "appType=\"overseer\" appPeriod=\"0x123\"/>"));
    const mwr::Application& overseer = application(*system, "SUPERVISOR");
    // The dynamic_cast checks that the reader built the Overseer subclass, not a plain
    // Application.
    EXPECT_NE(dynamic_cast<const mwr::Overseer*>(&overseer), nullptr);
    EXPECT_EQ(overseer.type, mwr::Application::OVERSEER);
    // The period is 0 even though the element gave 0x123.
    EXPECT_EQ(overseer.period, 0);
    EXPECT_EQ(overseer.hostCard, system->findEquipment("HOST1")->findCard("PCI_1"));
}
