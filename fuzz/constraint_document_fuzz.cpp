// The constraint document of the policing check: any text must give the policing report
// or a thrown error text. The bench is the bundled example, read once.
#include "model/Exceptions.h"
#include "model/PathName.h"
#include "model/System.h"
#include "tables/PolicingCheck.h"
#include "xml/SystemReader.h"

#include <tinyxml2.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const char* const BENCH = KORVAN_SOURCE_DIR "/examples/bench/korvanConfiguration.xml";

tinyxml2::XMLDocument& benchDocument() {
    static tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    return document;
}

std::string reportPath() { return "/tmp/korvan_fuzz_policing_" + std::to_string(getpid()) + ".pol"; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (benchDocument().LoadFile(BENCH) != tinyxml2::XML_SUCCESS) {
        std::fprintf(stderr, "cannot read %s\n", BENCH);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tinyxml2::XMLDocument constraints(true, tinyxml2::PRESERVE_WHITESPACE);
    constraints.Parse(reinterpret_cast<const char*>(data), size);
    // A fresh System each time: the check gives the switch ports their routes.
    mwr::System system;
    mwr::fill_system(system, benchDocument(), mwr::PathName("HOST1", "PCI_1", ""), mwr::TypeSystem::RAM);
    try {
        mwr::check_system(system, constraints, reportPath());
    } catch (const mwr::mwr_exception&) {
    }
    return 0;
}
