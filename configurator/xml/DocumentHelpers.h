#pragma once
// Small helpers shared by the readers of the bench document.
#include <cstdint>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace mwr {

// Returns normally when the element's tag is `name`; a missing element or name throws
// "cannot check tag name : NULL ptr", another tag "bad tag : expected <name>but got <tag>".
void check_tag_name(const tinyxml2::XMLElement* element, const char* name);

bool isTag(const tinyxml2::XMLElement& element, const char* name);

// The attribute's text, or `fallback` when the element does not carry it.
std::string attributeOr(const tinyxml2::XMLElement& element, const char* name, const std::string& fallback);

// The attribute's text. A document that skipped validation may lack it: that stops the read
// with "Error - Missing attribute <name> in <element>" instead of reading nothing.
std::string requiredAttribute(const tinyxml2::XMLElement& element, const char* name);

// Hexadecimal attribute, the whole value read: range checks see it before a caller keeps the
// bits its field holds. A missing attribute throws "Error - Null string conversion".
uint64_t hexAttribute(const tinyxml2::XMLElement& element, const char* name);
// For the attributes documented as 48-bit values.
uint64_t hex48Attribute(const tinyxml2::XMLElement& element, const char* name);

// Runs `read` on the attribute's text when the element carries it.
template <typename Read> void ifAttribute(const tinyxml2::XMLElement& element, const char* name, Read read);

} // namespace mwr

#include <tinyxml2.h>

namespace mwr {

template <typename Read> void ifAttribute(const tinyxml2::XMLElement& element, const char* name, Read read) {
    if (const char* text = element.Attribute(name)) {
        read(text);
    }
}

} // namespace mwr
