#pragma once
// Text put into XML or HTML, in element content or in a double-quoted attribute.
#include <string>

namespace mwr {

// The text with '&', '<', '>' and '"' written as character entities.
std::string markupEscaped(const std::string& text);

} // namespace mwr
