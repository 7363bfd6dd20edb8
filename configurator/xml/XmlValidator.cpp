#include "xml/XmlValidator.h"

namespace mwr {

void validateXML(const std::string& path) { validateXMLBody(path); }

void validateXMLBody(const std::string&) {}

} // namespace mwr
