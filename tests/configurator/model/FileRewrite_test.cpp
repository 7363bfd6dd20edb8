// A file is rewritten only where its new text differs from what it holds: an unchanged file
// keeps its inode and time, a changed one gets exactly the new text, and a writer that fails
// leaves the file as it was with no temporary beside it.
#include "model/FileHelpers.h"
#include "support/SourceFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace mwr;

namespace {

ino_t inodeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Text long enough to span several of the pieces the present file is read back in.
std::string longText(char last) {
    std::string text;
    for (int i = 0; text.size() < 200000; ++i)
        text += "line " + std::to_string(i) + "\n";
    text.back() = last;
    return text;
}

// Hands the text on in pieces of `piece` bytes, the last byte on its own.
void writeInPieces(std::ostream& out, const std::string& text, size_t piece) {
    if (text.empty())
        return;
    for (size_t at = 0; at + 1 < text.size(); at += piece)
        out << text.substr(at, std::min(piece, text.size() - 1 - at));
    out.put(text.back());
}

} // namespace

TEST(FileRewrite, OnlyAChangedTextReplacesTheFile) {
    const mwr_test::TempFolder folder;
    const std::string big = longText('\n');
    struct Case {
        std::string name;
        std::optional<std::string> present; // none: no file yet
        std::string text;
        size_t piece;
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"no file yet", std::nullopt, "new\n", 2, true},
        {"same text", std::string("same\ntext\n"), "same\ntext\n", 3, false},
        {"same long text", big, big, 70000, false},
        {"differs at the start", std::string("old\n"), "new\n", 1, true},
        {"differs far into a long text", big, longText('!'), 4096, true},
        {"differs inside one long piece", big, longText('!'), 1 << 20, true},
        {"new text shorter", std::string("words and more\n"), "words", 2, true},
        {"new text longer", std::string("words"), "words and more\n", 2, true},
        {"empty text, empty file", std::string(), "", 1, false},
        {"empty text, full file", std::string("x"), "", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("out.txt");
        std::remove(path.c_str());
        if (c.present)
            std::ofstream(path, std::ios::binary) << *c.present;
        const ino_t before = inodeOf(path);
        const std::string temporary =
            writeTemporaryFile(path, [&](std::ostream& out) { writeInPieces(out, c.text, c.piece); });
        EXPECT_EQ(!temporary.empty(), c.replaced);
        if (!temporary.empty())
            moveIntoPlace(temporary, path);
        EXPECT_EQ(readFullFile(path), c.text);
        EXPECT_EQ(inodeOf(path) != before, c.replaced);
        EXPECT_EQ(mwr_test::writersLeftovers(folder.path()), std::vector<std::string>());
    }
}

TEST(FileRewrite, AFailingWriterLeavesTheFileAsItWas) {
    const mwr_test::TempFolder folder;
    const std::string big = longText('\n');
    const std::vector<std::pair<std::string, std::string>> written = {
        {"all of the present text", big},
        {"a prefix of the present text", big.substr(0, 100000)},
        {"a text that already differs", "other\n" + big},
    };
    for (const auto& [name, text] : written) {
        SCOPED_TRACE(name);
        const std::string path = folder.file("out.txt");
        writeFullFile(path, big);
        const ino_t before = inodeOf(path);
        EXPECT_THROW(writeTemporaryFile(path,
                                        [&](std::ostream& out) {
                                            out << text;
                                            throw std::string("no path found");
                                        }),
                     std::string);
        EXPECT_EQ(readFullFile(path), big);
        EXPECT_EQ(inodeOf(path), before);
        EXPECT_EQ(mwr_test::writersLeftovers(folder.path()), std::vector<std::string>());
    }
}
