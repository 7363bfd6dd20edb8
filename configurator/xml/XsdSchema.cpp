#include "xml/XsdSchema.h"

namespace mwr {

std::string getXsdString() { return std::string(); }

} // namespace mwr
