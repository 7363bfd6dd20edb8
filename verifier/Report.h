// The checker's output: one line per fault, the routes it does not model, then the
// summary; or the same as one JSON document.
#pragma once

#include "Verdict.h"

#include <string>

namespace korvan::verify {

struct Summary {
    std::size_t routes = 0, ok = 0, lost = 0, leaked = 0, looped = 0, notModelled = 0;
    std::size_t loadOrder = 0, reportsDropped = 0, twice = 0; // routes with such findings
    std::size_t faults = 0;                                   // fault lines, table faults included
    std::size_t warnings = 0; // warning lines (`twice`): they leave the exit status as it is
};

Summary summarize(const Verdicts& verdicts);
std::string renderText(const Verdicts& verdicts);
std::string renderJson(const Verdicts& verdicts);

} // namespace korvan::verify
