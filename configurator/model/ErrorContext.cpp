#include "model/ErrorContext.h"

namespace mwr {

namespace {
const char* const AT = "  at ";
const char* const LINE = ", line ";
const char* const ELEMENT = ": ";
} // namespace

std::string contextLine(const std::string& benchFile, const ErrorContext& context) {
    std::string text = AT + benchFile;
    if (context.line > 0)
        text += LINE + std::to_string(context.line);
    return text + ELEMENT + context.element;
}

} // namespace mwr
