#pragma once
// Collects every message of the validating parser, each with its line and column, so that one
// failed validation reports all the faults of the document at once.
#include <cstddef>
#include <string>

#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>

namespace mwr {

class ParserErrorHandler : public xercesc::ErrorHandler {
public:
    ~ParserErrorHandler() override = default;

    void warning(const xercesc::SAXParseException& exception) override;
    void error(const xercesc::SAXParseException& exception) override;
    void fatalError(const xercesc::SAXParseException& exception) override;
    void resetErrors() override {}

    // Appends one line of our own (for faults found outside the parser's messages).
    void addLine(const std::string& line);
    const std::string& text() const { return d_text; }

private:
    void collect(const xercesc::SAXParseException& exception);

    std::string d_text;
    std::size_t d_count = 0;
};

// The parser's UTF-16 text in the local code page.
std::string transcodeToLocal(const XMLCh* text);

} // namespace mwr
