#pragma once
// Faulty documents made from the base bench by small edits, and the reports reading them
// gives, checked table by table.
#include "support/DocumentBench.h"

#include <string>
#include <vector>

namespace mwr_test {

// A text replacement: the first occurrence of `find` becomes `replace`.
struct Edit {
    std::string find;
    std::string replace;
};

// One faulty document: the base bench with its edits, and the exact report ("" when read).
struct ReaderCase {
    const char* name;
    std::vector<Edit> edits;
    std::string expected;
};

std::string editedBench(const std::vector<Edit>& edits);

// Expected report of a read exception.
std::string readError(const std::string& title, const std::string& detail);

// Runs every case of the table against the base bench.
void expectReports(const std::vector<ReaderCase>& cases);

} // namespace mwr_test
