/*
 * Makes each case's document by applying its edits in order to the base bench, then compares
 * readFailure's report with the expected text. SCOPED_TRACE names the failing case.
 */
#include "BenchReading.h"

#include <gtest/gtest.h>

#include "BenchDocuments.h"
#include "model/Exceptions.h"

namespace mwr_test {

std::string readError(const std::string& title, const std::string& detail) {
    // Expected read errors are built by the same exception type's toString, so their layout always
    // matches. Note the argument order: the detail comes first, then the title.
    return mwr::mwr_read_exception(detail, title).toString();
}

std::string editedBench(const std::vector<Edit>& edits) {
    std::string document = baseBench();
    for (const Edit& edit : edits) {
        // Each edit applies to the already edited text, so a later find must still match after the
        // earlier replacements.
        document = replaceOnce(document, edit.find, edit.replace);
    }
    return document;
}

void expectReports(const std::vector<ReaderCase>& cases) {
    for (const ReaderCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(readFailure(editedBench(test.edits)), test.expected);
    }
}

} // namespace mwr_test
