/*
 * Reads the pieces with std::getline on a string stream, so an empty text gives no piece at all.
 */
#include "model/TextSplit.h"

#include <sstream>

namespace mwr {

std::vector<std::string> splitText(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, separator))
        pieces.push_back(piece);
    return pieces;
}

} // namespace mwr
