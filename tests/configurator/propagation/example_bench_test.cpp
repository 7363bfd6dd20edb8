// The bundled example bench configures from its entry point for the three configurations.
#include "support/ThrownText.h"
#include "model/System.h"
#include "propagation/RouteRecordsView.h"
#include "xml/SystemReader.h"
#include "model/Exceptions.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace mwr::test {
namespace {

TEST(ExampleBench, ConfiguresFromItsEntryPoint) {
    // The example file is parsed with whitespace preserved.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    ASSERT_EQ(document.LoadFile(KORVAN_SOURCE_DIR "/examples/bench/korvanConfiguration.xml"),
              tinyxml2::XML_SUCCESS);
    // The one parsed document is configured once per type system, each time into a fresh System.
    for (TypeSystem typeSystem : {TypeSystem::RAM, TypeSystem::FLASH_RAM_INIT, TypeSystem::FLASH_NVM}) {
        SCOPED_TRACE(static_cast<int>(typeSystem));
        System system;
        // thrownText returns "" when fill_system throws nothing. ASSERT ends this type system's
        // check before the view of a failed System is read.
        ASSERT_EQ(mwr_test::thrownText([&] {
                      fill_system(system, document, PathName(std::string("HOST1.PCI_1")), typeSystem, true);
                  }),
                  "");
        const std::string view = describeRouteRecords(system);
        EXPECT_NE(view.find("HOST1/PCI_1 id=0x500\n"), std::string::npos);
        EXPECT_NE(view.find("  PCI_0 0x500 KORVAN [config] -> stop\n"), std::string::npos);
    }
}

} // namespace
} // namespace mwr::test
