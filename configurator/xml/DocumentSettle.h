#pragma once
// tinyxml2 finishes a name or a value (entities, line ends) the first time it is asked for
// it, writing into the document's buffer. Asking for every one of them once leaves later
// readers nothing to write, so several threads may then read the document at a time.
namespace tinyxml2 {
class XMLDocument;
}

namespace mwr {

void settleDocumentText(const tinyxml2::XMLDocument& document);

} // namespace mwr
