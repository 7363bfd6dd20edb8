#include "xml/ParserErrorHandler.h"

#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/XMLString.hpp>

namespace mwr {

namespace {

// A broken document can make the parser report the same fault thousands of times; past this
// many lines the listing stops and the parse is abandoned.
const std::size_t MAX_LISTED_FAULTS = 100;
const char* const TOO_MANY_FAULTS = "too many faults, the rest of the document is not checked";

} // namespace

std::string transcodeToLocal(const XMLCh* text) {
    if (text == nullptr) {
        return std::string();
    }
    char* local = xercesc::XMLString::transcode(text);
    std::string result = local != nullptr ? local : "";
    xercesc::XMLString::release(&local);
    return result;
}

void ParserErrorHandler::warning(const xercesc::SAXParseException& exception) { collect(exception); }

void ParserErrorHandler::error(const xercesc::SAXParseException& exception) { collect(exception); }

void ParserErrorHandler::fatalError(const xercesc::SAXParseException& exception) { collect(exception); }

void ParserErrorHandler::addLine(const std::string& line) { d_text += line + "\n"; }

void ParserErrorHandler::collect(const xercesc::SAXParseException& exception) {
    if (++d_count > MAX_LISTED_FAULTS) {
        throw xercesc::SAXException(TOO_MANY_FAULTS);
    }
    addLine(transcodeToLocal(exception.getMessage()) + " line " + std::to_string(exception.getLineNumber()) +
            " col " + std::to_string(exception.getColumnNumber()));
}

} // namespace mwr
