#pragma once
// Bench documents for the reader and validator tests: the base bench of data/ and the small
// text edits that turn it into one faulty document per case.
#include "support/SourceFiles.h"
#include "support/TempFolder.h"

#include <string>

namespace mwr_test {

// The valid base bench every case starts from.
std::string baseBench();

// `text` with the first occurrence of `find` replaced; throws std::logic_error when `find`
// is absent, so that a stale case fails loudly instead of testing the base bench.
std::string replaceOnce(const std::string& text, const std::string& find, const std::string& replace);

} // namespace mwr_test
