#include "BenchReading.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "BenchDocuments.h"
#include "model/Exceptions.h"
#include "xml/SystemReader.h"

namespace mwr_test {

std::unique_ptr<mwr::System> readBench(const std::string& document, mwr::TypeSystem type,
                                       const mwr::PathName& entryPoint, mwr::RunContext* run) {
    tinyxml2::XMLDocument xml(true, tinyxml2::PRESERVE_WHITESPACE);
    xml.Parse(document.c_str(), document.size());
    auto system = run != nullptr ? std::make_unique<mwr::System>(*run) : std::make_unique<mwr::System>();
    mwr::fill_system(*system, xml, entryPoint, type);
    return system;
}

std::string readFailure(const std::string& document, mwr::TypeSystem type, mwr::RunContext* run) {
    try {
        readBench(document, type, mwr::PathName(), run);
    } catch (const mwr::mwr_text_exception& thrown) {
        const std::string text = thrown.toString();
        return text;
    } catch (const mwr::mwr_exception& error) {
        return error.toString();
    }
    return "";
}

std::string readError(const std::string& title, const std::string& detail) {
    return mwr::mwr_read_exception(detail, title).toString();
}

std::string editedBench(const std::vector<Edit>& edits) {
    std::string document = baseBench();
    for (const Edit& edit : edits) {
        document = replaceOnce(document, edit.find, edit.replace);
    }
    return document;
}

void expectReports(const std::vector<ReaderCase>& cases) {
    for (const ReaderCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(readFailure(editedBench(test.edits)), test.expected);
    }
}

mwr::Port& findPort(const mwr::System& system, const char* equipment, const char* card, const char* port) {
    mwr::Port* found = system.findEquipment(equipment)->findCard(card)->findPort(port);
    if (found == nullptr) {
        throw std::logic_error(std::string("no port ") + port);
    }
    return *found;
}

} // namespace mwr_test
