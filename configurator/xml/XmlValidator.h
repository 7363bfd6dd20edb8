#pragma once
// Validation of a bench document against the embedded schema.
#include <string>

namespace mwr {

// Initialises the XML platform, validates the document at `path` and terminates the platform,
// also when validation fails. Throws mwr_read_exception (title "XSD validation") listing every
// error with its line and column.
void validateXML(const std::string& path);

// The validation itself; the XML platform must be initialised.
void validateXMLBody(const std::string& path);

} // namespace mwr
