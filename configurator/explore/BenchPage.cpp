#include "explore/BenchPage.h"

#include "model/MarkupText.h"

namespace mwr {

namespace {

// Replaces every "{{NAME}}" of the template, in one pass, so that no inserted part is read
// again as template text.
std::string fillTemplate(const std::string& page, const std::string& name, const std::string& value) {
    const std::string mark = "{{" + name + "}}";
    std::string filled;
    size_t from = 0;
    for (size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, from)) {
        filled.append(page, from, at - from);
        filled += value;
        from = at + mark.size();
    }
    filled.append(page, from, std::string::npos);
    return filled;
}

} // namespace

std::string renderBenchPage(const std::string& title, const std::string& svg, const std::string& routeMap) {
    // The small parts first: the large ones are inserted last and never scanned.
    std::string page = fillTemplate(PAGE_TEMPLATE, "TITLE", markupEscaped(title));
    page = fillTemplate(page, "STYLE", PAGE_STYLE);
    page = fillTemplate(page, "SCRIPT", PAGE_SCRIPT);
    page = fillTemplate(page, "DATA", routeMap);
    return fillTemplate(page, "SVG", svg);
}

} // namespace mwr
