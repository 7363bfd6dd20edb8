/*
 * Writes the embedded schema text to the schema path in one call, then prints the path it went to.
 */
#include "driver/RunModes.h"

#include "model/FileHelpers.h"
#include "xml/XsdSchema.h"

namespace mwr {

namespace {
const char* const SCHEMA_WRITTEN = "Xsd file has been generated : ";
} // namespace

int runSchemaMode(const DriverSettings& settings, std::ostream& out) {
    writeFullFile(settings.schemaPath, getXsdString());
    out << SCHEMA_WRITTEN << settings.schemaPath << '\n';
    return 0;
}

} // namespace mwr
