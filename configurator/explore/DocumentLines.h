#pragma once
// Where the bench document declares each element the route map names: cards, links,
// traffic routes and applications, by the line of their element (1-based). The model keeps
// no lines, so they are read again from the document the run has loaded.
#include <map>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

namespace mwr {

struct DocumentLines {
    // By card name "EQUIPMENT.CARD".
    std::map<std::string, int> cards;
    // In document order, as the System holds them.
    std::vector<int> links;
    std::vector<int> routes;
    // By application name.
    std::map<std::string, int> applications;
};

// Lines of a document that the run has read successfully; a part missing from the document
// leaves its entries out.
DocumentLines readDocumentLines(const tinyxml2::XMLDocument& document);

} // namespace mwr
