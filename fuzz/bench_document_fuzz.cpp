// The bench document as korvan_meshwright reads it: schema validation, then a System (RAM,
// flash RAM initialisation or flash NVM) read, completed by the configuration pipeline and
// rendered as KTB text. Any input must end in a System or a thrown error.
#include "model/Exceptions.h"
#include "model/PathName.h"
#include "model/System.h"
#include "xml/SystemReader.h"
#include "xml/XmlValidator.h"

#include <tinyxml2.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The validator reads a file, as the program does.
std::string scratchPath() { return "/tmp/korvan_fuzz_bench_" + std::to_string(getpid()) + ".xml"; }

bool writeScratch(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(file);
}

bool validates(const std::string& path) {
    try {
        mwr::validateXMLBody(path);
        return true;
    } catch (...) {
        return false;
    }
}

// The first KorvanPCI card of the document sends the configuration, as on real benches.
mwr::PathName entryPoint(const tinyxml2::XMLDocument& document) {
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* physical = root ? root->FirstChildElement("PHYSICAL_ARCHITECTURE") : nullptr;
    const tinyxml2::XMLElement* list = physical ? physical->FirstChildElement("EQUIPMENTS_LIST") : nullptr;
    for (const tinyxml2::XMLElement* eqp = list ? list->FirstChildElement("EQUIPMENT") : nullptr; eqp;
         eqp = eqp->NextSiblingElement("EQUIPMENT")) {
        const tinyxml2::XMLElement* cards = eqp->FirstChildElement("CARDS_LIST");
        for (const tinyxml2::XMLElement* card = cards ? cards->FirstChildElement("CARD") : nullptr; card;
             card = card->NextSiblingElement("CARD")) {
            const char* type = card->Attribute("cardType");
            const char* eqpName = eqp->Attribute("eqpName");
            const char* cardName = card->Attribute("cardName");
            if (type && eqpName && cardName && std::strcmp(type, "KorvanPCI") == 0)
                return mwr::PathName(eqpName, cardName, "");
        }
    }
    return mwr::PathName();
}

void readAndRender(const tinyxml2::XMLDocument& document, mwr::TypeSystem type) {
    mwr::System system;
    try {
        mwr::fill_system(system, document, entryPoint(document), type);
        system.getKtb();
    } catch (const mwr::mwr_exception&) {
    }
    // Anything else reaches main as an "Unexpected error": a fault to find.
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    xercesc::XMLPlatformUtils::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = scratchPath();
    if (!writeScratch(path, data, size) || !validates(path))
        return 0;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.LoadFile(path.c_str());
    // One of the three configurations per input, so that each run stays short; the input's
    // size picks it, which mutations change often.
    readAndRender(document, static_cast<mwr::TypeSystem>(size % 3));
    return 0;
}
