/*
 * Wraps the Graphviz calls the bench picture needs: setting and reading attributes, escaping
 * labels, layout, and rendering to SVG. A failed layout or render becomes an mwr_text_exception.
 * The rendered text is cut down to its svg element and passed through inClusterOrder.
 */
#include "explore/GraphvizGraph.h"

#include "explore/SvgClusterOrder.h"
#include "model/Exceptions.h"

namespace mwr {

namespace {

const char* const LAYOUT_FAILED = "Error - the bench picture could not be laid out";
const char* const RENDER_FAILED = "Error - the bench picture could not be rendered";

// Graphviz writes an XML prologue and comments before the picture; the page inlines the
// picture itself.
std::string fromSvgElement(const char* data, unsigned int length) {
    std::string svg(data, length);
    const size_t start = svg.find("<svg");
    // When no "<svg" is found, the whole rendered text is kept.
    return inClusterOrder(start == std::string::npos ? svg : svg.substr(start));
}

} // namespace

void setAttribute(void* object, const char* name, const std::string& value) {
    // The empty default lets agsafeset declare the attribute on first use, with an empty value for
    // the objects that do not set it.
    agsafeset(object, const_cast<char*>(name), graphText(value), const_cast<char*>(""));
}

std::string attributeOf(void* object, const char* name) {
    const char* value = agget(object, const_cast<char*>(name));
    // agget gives null for an attribute that was never declared, and that reads as an empty text.
    return value != nullptr ? value : "";
}

std::string labelText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        // Each backslash is doubled and every other character passes unchanged. Example: a\b
        // becomes a\\b.
        if (c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

void layOut(GVC_t* context, Agraph_t* graph, const char* engine) {
    if (gvLayout(context, graph, engine) != 0)
        throw mwr_text_exception(LAYOUT_FAILED);
}

std::string renderSvgElement(GVC_t* context, Agraph_t* graph) {
    char* data = nullptr;
    unsigned int length = 0;
    const int rendered = gvRenderData(context, graph, "svg", &data, &length);
    std::string svg = rendered == 0 && data != nullptr ? fromSvgElement(data, length) : "";
    // The buffer is freed before any throw, so a failed render does not keep it.
    gvFreeRenderData(data);
    // An empty text covers three failures: a nonzero return, no buffer, or output with nothing in
    // it.
    if (svg.empty())
        throw mwr_text_exception(RENDER_FAILED);
    return svg;
}

} // namespace mwr
