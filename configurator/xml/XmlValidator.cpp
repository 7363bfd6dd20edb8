#include "xml/XmlValidator.h"

#include <filesystem>
#include <memory>
#include <set>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLGrammarPool.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include "model/Exceptions.h"
#include "xml/ParserErrorHandler.h"
#include "xml/XsdSchema.h"

namespace mwr {

namespace {

const char* const VALIDATION_TITLE = "XSD validation";
const char* const SCHEMA_SYSTEM_ID = "myxml (in memory)";
const char* const EXTERNAL_REFUSED =
    "External resource refused (the bench document must be self-contained): ";
const char* const PARSER_FAILURE = "Validation stopped: ";
const char* const NOT_A_FILE = "The bench document is a folder, not a file: ";

// Entity expansions allowed in one document; the bench document needs none beyond the
// predefined ones, the limit only stops documents built to exhaust memory.
const XMLSize_t ENTITY_EXPANSION_LIMIT = 10000;

// Bench documents nest their elements about ten deep. The parser looks each element's
// namespace up through the whole stack of open elements, so a document nested tens of
// thousands deep would keep it busy for minutes: parsing stops past this depth.
const unsigned MAX_ELEMENT_DEPTH = 256;
const char* const TOO_DEEP = "elements nested deeper than 256 levels";

class DepthGuard : public xercesc::DefaultHandler {
public:
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                      const xercesc::Attributes&) override {
        if (++d_depth > MAX_ELEMENT_DEPTH)
            throw xercesc::SAXException(TOO_DEEP);
    }
    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override { --d_depth; }

private:
    unsigned d_depth = 0;
};

// The bench document comes from outside: it may name an external DTD or entity, which would
// make the validator open other files or reach the network. Every such request is refused
// and reported; the parser then fails on the unresolved resource.
class RefusingEntityResolver : public xercesc::EntityResolver {
public:
    explicit RefusingEntityResolver(ParserErrorHandler& errors) : d_errors(errors) {}

    xercesc::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const systemId) override {
        const std::string name = transcodeToLocal(systemId);
        if (d_refusedNames.insert(name).second) {
            d_errors.addLine(EXTERNAL_REFUSED + name);
        }
        return nullptr;
    }

    bool refused() const { return !d_refusedNames.empty(); }

private:
    ParserErrorHandler& d_errors;
    std::set<std::string> d_refusedNames;
};

// RAII owner of an XMLCh text made by XMLString::transcode.
class XmlText {
public:
    explicit XmlText(const char* text) : d_text(xercesc::XMLString::transcode(text)) {}
    ~XmlText() { xercesc::XMLString::release(&d_text); }
    XmlText(const XmlText&) = delete;
    XmlText& operator=(const XmlText&) = delete;
    const XMLCh* get() const { return d_text; }

private:
    XMLCh* d_text;
};

void loadEmbeddedSchema(xercesc::SAX2XMLReader& reader, const std::string& schema) {
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(schema.data()), schema.size(),
                                      SCHEMA_SYSTEM_ID);
    reader.loadGrammar(source, xercesc::Grammar::SchemaGrammarType, true);
}

void configureReader(xercesc::SAX2XMLReader& reader, xercesc::SecurityManager& security) {
    using xercesc::XMLUni;
    reader.setFeature(XMLUni::fgXercesUseCachedGrammarInParse, true);
    reader.setFeature(XMLUni::fgSAX2CoreValidation, true);
    reader.setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
    reader.setFeature(XMLUni::fgXercesSchema, true);
    reader.setFeature(XMLUni::fgXercesValidationErrorAsFatal, true);
    // Keep going after the first fault so that one run lists every fault of the document.
    reader.setFeature(XMLUni::fgXercesContinueAfterFatalError, true);
    // Only the embedded schema counts: schema location hints of the document are ignored.
    reader.setFeature(XMLUni::fgXercesLoadSchema, false);
    XMLCh empty[] = {0};
    reader.setProperty(XMLUni::fgXercesSchemaExternalNoNameSpaceSchemaLocation, empty);
    // An external DTD is asked of the entity resolver (which refuses it) instead of being
    // silently skipped, and nothing is fetched by the parser's own means.
    reader.setFeature(XMLUni::fgXercesLoadExternalDTD, true);
    reader.setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    security.setEntityExpansionLimit(ENTITY_EXPANSION_LIMIT);
    reader.setProperty(XMLUni::fgXercesSecurityManager, &security);
}

} // namespace

void validateXMLBody(const std::string& path) {
    std::unique_ptr<xercesc::SAX2XMLReader> reader(
        xercesc::XMLReaderFactory::createXMLReader(xercesc::XMLPlatformUtils::fgMemoryManager));
    ParserErrorHandler errors;
    // The parser would fail on a folder too, but leaks memory doing so.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        errors.addLine(NOT_A_FILE + path);
        throw mwr_read_exception(errors.text(), VALIDATION_TITLE);
    }
    RefusingEntityResolver resolver(errors);
    DepthGuard depthGuard;
    xercesc::SecurityManager security;
    bool stopped = false;
    try {
        loadEmbeddedSchema(*reader, getXsdString());
        reader->setErrorHandler(&errors);
        reader->setEntityResolver(&resolver);
        reader->setContentHandler(&depthGuard);
        configureReader(*reader, security);
        // Always a local file: a path that looks like a URL is not fetched.
        XmlText localPath(path.c_str());
        xercesc::LocalFileInputSource document(localPath.get());
        reader->parse(document);
    } catch (const xercesc::XMLException& exception) {
        errors.addLine(PARSER_FAILURE + transcodeToLocal(exception.getMessage()));
        stopped = true;
    } catch (const xercesc::SAXException& exception) {
        errors.addLine(PARSER_FAILURE + transcodeToLocal(exception.getMessage()));
        stopped = true;
    } catch (const xercesc::OutOfMemoryException&) {
        errors.addLine(std::string(PARSER_FAILURE) + "out of memory");
        stopped = true;
    }
    // Warnings are kept in the text but alone never make the document fail.
    if (reader->getErrorCount() != 0 || resolver.refused() || stopped) {
        throw mwr_read_exception(errors.text(), VALIDATION_TITLE);
    }
}

void validateXML(const std::string& path) {
    xercesc::XMLPlatformUtils::Initialize();
    try {
        validateXMLBody(path);
    } catch (...) {
        xercesc::XMLPlatformUtils::Terminate();
        throw;
    }
    xercesc::XMLPlatformUtils::Terminate();
}

} // namespace mwr
