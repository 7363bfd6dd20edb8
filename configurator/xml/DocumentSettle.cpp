/*
 * Walks every node of a parsed tinyxml2 document in document order. For each node it asks once for
 * the value and, on elements, for every attribute's name and value, and it throws away the
 * results.
 */
#include "xml/DocumentSettle.h"

#include <tinyxml2.h>

namespace mwr {

namespace {
void settleNode(const tinyxml2::XMLNode& node) {
    node.Value();
    if (const tinyxml2::XMLElement* element = node.ToElement()) {
        for (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next()) {
            attribute->Name();
            attribute->Value();
        }
    }
}

// The next node in document order, without recursion: a deep document costs no stack.
const tinyxml2::XMLNode* nextInDocumentOrder(const tinyxml2::XMLNode* node) {
    if (node->FirstChild() != nullptr)
        return node->FirstChild();
    // A node with no child climbs through its parents until one has a next sibling: in
    // <a><b/></a><c/>, b has none, so a yields c. The document node has no parent, so the walk
    // ends there.
    for (; node != nullptr; node = node->Parent())
        if (node->NextSibling() != nullptr)
            return node->NextSibling();
    return nullptr;
}
} // namespace

void settleDocumentText(const tinyxml2::XMLDocument& document) {
    for (const tinyxml2::XMLNode* node = document.FirstChild(); node != nullptr;
         node = nextInDocumentOrder(node))
        settleNode(*node);
}

} // namespace mwr
