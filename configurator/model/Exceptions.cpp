/*
 * Builds the printed text of each error kind from its title and detail. Read and route-propagation
 * errors put their own header line before "title - detail". Plain and generation errors have no
 * title and drop it.
 */
#include "model/Exceptions.h"

#include <utility>

namespace mwr {

namespace {
const char* const READ_HEADER = "There was an issue during the reading/parsing of the file :\n";
const char* const COMPILE_HEADER = "There was an issue during the route propagation of the file :\n";
const char* const GENERATE_HEADER = "There was an issue during the ktb generation :\n";
} // namespace

mwr_exception::mwr_exception(std::string detailText, std::string titleText)
    : detail(std::move(detailText)), title(std::move(titleText)) {}

// With title "T" and detail "D" this gives "T - D".
std::string mwr_exception::toString() const { return title + " - " + detail; }

mwr_text_exception::mwr_text_exception(std::string message)
    : mwr_exception(std::move(message), std::string()) {}

// The title is always empty here, so only the detail is printed, with no " - ".
std::string mwr_text_exception::toString() const { return detail; }

mwr_read_exception::mwr_read_exception(std::string detailText, std::string titleText)
    : mwr_exception(std::move(detailText), std::move(titleText)) {}

// The header ends with a line end, so the title starts on a line of its own.
std::string mwr_read_exception::toString() const { return READ_HEADER + title + " - " + detail; }

mwr_compile_exception::mwr_compile_exception(std::string detailText, std::string titleText)
    : mwr_exception(std::move(detailText), std::move(titleText)) {}

std::string mwr_compile_exception::toString() const { return COMPILE_HEADER + title + " - " + detail; }

mwr_generate_exception::mwr_generate_exception(std::string detailText)
    : mwr_exception(std::move(detailText), std::string()) {}

// There is no title, so the detail follows the header directly, with no " - ".
std::string mwr_generate_exception::toString() const { return GENERATE_HEADER + detail; }

} // namespace mwr
