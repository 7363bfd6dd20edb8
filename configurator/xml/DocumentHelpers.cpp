/*
 * Wraps tinyxml2 element access so that the readers turn a wrong tag or a missing attribute into
 * an mwr_text_exception naming that tag or attribute, while optional attributes fall back to a
 * given value. Hex attributes are converted by hexStrToUInt64 as whole 64-bit values, and callers
 * narrow them afterwards.
 */
#include "xml/DocumentHelpers.h"

#include <cstring>

#include <tinyxml2.h>

#include "model/Conversions.h"
#include "model/Exceptions.h"

namespace mwr {

namespace {

const char* const NULL_TAG = "cannot check tag name : NULL ptr";
const char* const BAD_TAG = "bad tag : expected ";
const char* const BAD_TAG_GOT = "but got ";
const char* const MISSING_ATTRIBUTE = "Error - Missing attribute ";
const uint64_t MASK_48_BITS = 0xFFFFFFFFFFFFull;

} // namespace

void check_tag_name(const tinyxml2::XMLElement* element, const char* name) {
    if (element == nullptr || name == nullptr) {
        throw mwr_text_exception(NULL_TAG);
    }
    // The null check above must run first, because isTag dereferences the element.
    if (!isTag(*element, name)) {
        throw mwr_text_exception(std::string(BAD_TAG) + name + BAD_TAG_GOT + element->Name());
    }
}

bool isTag(const tinyxml2::XMLElement& element, const char* name) {
    return std::strcmp(element.Name(), name) == 0;
}

std::string attributeOr(const tinyxml2::XMLElement& element, const char* name, const std::string& fallback) {
    const char* text = element.Attribute(name);
    return text != nullptr ? std::string(text) : fallback;
}

std::string requiredAttribute(const tinyxml2::XMLElement& element, const char* name) {
    const char* text = element.Attribute(name);
    if (text == nullptr) {
        throw mwr_text_exception(std::string(MISSING_ATTRIBUTE) + name + " in " + element.Name());
    }
    return text;
}

uint64_t hexAttribute(const tinyxml2::XMLElement& element, const char* name) {
    return hexStrToUInt64(element.Attribute(name));
}

uint64_t hex48Attribute(const tinyxml2::XMLElement& element, const char* name) {
    // Keeps the low 48 bits, so 0x1000000000001 becomes 0x1.
    return hexStrToUInt64(element.Attribute(name)) & MASK_48_BITS;
}

} // namespace mwr
