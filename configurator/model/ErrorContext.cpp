/*
 * Builds the two lines printed after an error message: where the bench element is, and what caused
 * it.
 */
#include "model/ErrorContext.h"

namespace mwr {

namespace {
const char* const AT = "  at ";
const char* const LINE = ", line ";
const char* const ELEMENT = ": ";
const char* const CAUSE = "  cause: ";
} // namespace

std::string contextLine(const std::string& benchFile, const ErrorContext& context) {
    std::string text = AT + benchFile;
    if (context.line > 0)
        text += LINE + std::to_string(context.line);
    return text + ELEMENT + context.element;
}

std::string causeLine(const std::string& cause) { return CAUSE + cause; }

} // namespace mwr
