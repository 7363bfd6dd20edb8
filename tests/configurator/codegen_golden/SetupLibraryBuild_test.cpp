// Every generated middleware setup library of the golden fixtures builds with its own
// Makefile against the project's headers and exports what runvex looks up by name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path SOURCE = fs::path(KORVAN_SOURCE_DIR);
const fs::path FIXTURES = SOURCE / "tests/configurator/codegen_golden";

// These are the eight names each built library must export as defined dynamic symbols.
const std::array<const char*, 8> SETUP_SYMBOLS = {"configInit",        "getNbBufferIn", "getNbBufferOut",
                                                  "getNbBufferSystem", "getTableIn",    "getTableOut",
                                                  "getTableSys",       "getTimerKorvan"};

// Expected application folders holding a middleware setup library.
std::vector<fs::path> setupFolders() {
    // The search is recursive, so it finds every expected/ application folder that holds
    // lynkwrSetup.c, at any depth.
    std::vector<fs::path> folders;
    for (const auto& entry : fs::recursive_directory_iterator(FIXTURES))
        if (entry.path().filename() == "lynkwrSetup.c")
            folders.push_back(entry.path().parent_path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

// If popen fails, this returns an empty string. The command's exit status is ignored; only its
// output is returned.
std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t read;
        while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, read);
        pclose(pipe);
    }
    return output;
}

// An nm line such as "0000000000001139 T configInit" gives the text after its last space, here
// configInit. A line with no space is skipped.
std::set<std::string> definedDynamicSymbols(const fs::path& library) {
    std::set<std::string> symbols;
    const std::string listing = commandOutput("nm -D --defined-only '" + library.string() + "'");
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        // The last line may have no newline, so it runs to the end of the listing.
        if (end == std::string::npos)
            end = listing.size();
        const std::string line = listing.substr(start, end - start);
        const size_t blank = line.rfind(' ');
        if (blank != std::string::npos)
            symbols.insert(line.substr(blank + 1));
        start = end + 1;
    }
    return symbols;
}

TEST(SetupLibraryBuild, EveryGeneratedSetupLibraryBuildsAndExportsTheRuntimeSymbols) {
    const std::vector<fs::path> folders = setupFolders();
    ASSERT_FALSE(folders.empty());
    // One work folder is reused for every library; it is emptied before each copy so no build
    // output carries over.
    const fs::path work = fs::temp_directory_path() / ("mwr_setup_build_" + std::to_string(getpid()));
    for (const fs::path& folder : folders) {
        SCOPED_TRACE(folder.string());
        fs::remove_all(work);
        fs::copy(folder, work, fs::copy_options::recursive);
        // The no-hardware source includes the card driver's virtual-mode header, which the
        // project installs beside the lynkwr headers.
        const std::string make = "make -s -C '" + work.string() + "' INCLUDE_PATH='" +
                                 (SOURCE / "include").string() + "' GCCDEFINES='-I" +
                                 (SOURCE / "include/korvan").string() + "' 2>&1";
        const std::string makeOutput = commandOutput(make);
        // The library is named after the application folder: folder APP1 gives libsetup_APP1.so.
        const fs::path library = work / ("libsetup_" + folder.filename().string() + ".so");
        // A missing library stops the whole test, so later folders are not checked once one build
        // fails.
        ASSERT_TRUE(fs::exists(library)) << makeOutput;
        const std::set<std::string> symbols = definedDynamicSymbols(library);
        for (const char* symbol : SETUP_SYMBOLS)
            EXPECT_EQ(symbols.count(symbol), 1u) << symbol;
    }
    fs::remove_all(work);
}

} // namespace
