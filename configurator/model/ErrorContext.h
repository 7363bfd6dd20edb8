#pragma once
// The bench element an error or a warning is about, so that the message that names an
// internal thing (an identifier, a slash-separated name) is followed by a line that leads the
// user to the place to change: "  at bench.xml, line 42: TRAFFIC_ROUTE #3 from ... to ...".
#include <string>

namespace mwr {

struct ErrorContext {
    // The element's line in the bench document; 0 when it has none.
    int line = 0;
    // The element in the user's words.
    std::string element;
};

// The context line, without its line end: "  at FILE, line N: ELEMENT".
std::string contextLine(const std::string& benchFile, const ErrorContext& context);
// The line that gives an error's cause, without its line end: "  cause: CAUSE".
std::string causeLine(const std::string& cause);

} // namespace mwr
