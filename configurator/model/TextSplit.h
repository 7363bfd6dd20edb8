#pragma once
#include <string>
#include <vector>

namespace mwr {

// Cuts a text at every separator. Empty pieces between separators are kept, but a trailing
// separator adds no empty piece ("A.B." gives A and B), which is how dotted names are read.
std::vector<std::string> splitText(const std::string& text, char separator);

} // namespace mwr
