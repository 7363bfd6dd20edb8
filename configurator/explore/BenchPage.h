#pragma once
// The bench explorer page (bench.html): one self-contained file holding the picture, the
// route map and the page's own style and script; it fetches nothing.
#include <string>

namespace mwr {

// `title` names the bench; `svg` is the picture, `routeMap` the route map's JSON text.
std::string renderBenchPage(const std::string& title, const std::string& svg, const std::string& routeMap);

// The page's parts, kept as files beside the sources and compiled in (PageAssets.cpp.in).
extern const char* const PAGE_TEMPLATE;
extern const char* const PAGE_STYLE;
extern const char* const PAGE_SCRIPT;

} // namespace mwr
