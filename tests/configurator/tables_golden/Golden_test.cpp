// Whole-output tests: each folder beside this file is one run of korvan_meshwright with the
// arguments of its `args` file, in an empty working folder ("@FIXTURE@" in the arguments
// stands for the fixture's own folder, where its bench document lies). The run must produce
// exactly the files of its `expected/` folder and its subfolders, byte for byte, and nothing
// else; `expected_stdout`,
// `expected_stderr` and `expected_status` (default 0) are checked when present, "@FIXTURE@"
// in them standing for the fixture's folder too.
// regenerate.sh rewrites the expected files from the current program, on purpose only.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path FIXTURES = fs::path(KORVAN_SOURCE_DIR) / "tests/configurator/tables_golden";
const fs::path PROGRAM = fs::path(KORVAN_BINARY_DIR) / "configurator/korvan_meshwright";
const fs::path LOADER = fs::path(KORVAN_BINARY_DIR) / "loader/korvan_loader";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string firstLine(const fs::path& path) {
    std::string line;
    std::ifstream in(path);
    std::getline(in, line);
    return line;
}

// The text with "@FIXTURE@" standing for the fixture's own folder.
std::string inFixture(std::string text, const fs::path& fixture) {
    const std::string placeholder = "@FIXTURE@";
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
        text.replace(at, placeholder.size(), fixture.string());
    return text;
}

std::string fixtureArguments(const fs::path& fixture) {
    return inFixture(firstLine(fixture / "args"), fixture);
}

// Every regular file below the folder, by its path relative to the folder.
std::set<std::string> fileNames(const fs::path& folder) {
    std::set<std::string> names;
    if (fs::exists(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().filename() != ".keep")
                names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

ProgramRun runIn(const fs::path& workDir, const std::string& args) {
    const fs::path out = workDir.parent_path() / "stdout";
    const fs::path err = workDir.parent_path() / "stderr";
    const std::string command = "cd '" + workDir.string() + "' && '" + PROGRAM.string() + "' " + args +
                                " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
}

class GoldenRun : public testing::TestWithParam<std::string> {};

TEST_P(GoldenRun, MatchesExpectedFiles) {
    const fs::path fixture = FIXTURES / GetParam();
    const fs::path scratch =
        fs::temp_directory_path() / ("mwr_golden_" + GetParam() + "_" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    const fs::path workDir = scratch / "work";
    fs::create_directories(workDir);

    const ProgramRun run = runIn(workDir, fixtureArguments(fixture));

    const fs::path statusFile = fixture / "expected_status";
    const int status = fs::exists(statusFile) ? std::stoi(firstLine(statusFile)) : 0;
    EXPECT_EQ(run.status, status) << run.err;
    if (fs::exists(fixture / "expected_stdout")) {
        EXPECT_EQ(run.out, inFixture(readFile(fixture / "expected_stdout"), fixture));
    }
    if (fs::exists(fixture / "expected_stderr")) {
        EXPECT_EQ(run.err, inFixture(readFile(fixture / "expected_stderr"), fixture));
    }

    const std::set<std::string> expected = fileNames(fixture / "expected");
    EXPECT_EQ(fileNames(workDir), expected);
    for (const std::string& name : expected) {
        const std::string produced = readFile(workDir / name);
        // Compared as a flag: a full KTB in a failure message is unreadable; diff the files.
        EXPECT_TRUE(produced == readFile(fixture / "expected" / name))
            << name << " differs; produced file kept in " << workDir;
    }
    if (!HasFailure())
        fs::remove_all(scratch);
}

// The loader reads all three sections of every expected configuration file and checks
// their memory ranges, without any card.
TEST_P(GoldenRun, ConfigurationFilesAcceptedByTheLoader) {
    if (!fs::exists(LOADER))
        GTEST_SKIP() << "korvan_loader not built";
    for (const std::string& name : fileNames(FIXTURES / GetParam() / "expected")) {
        if (fs::path(name).extension() != ".ktb")
            continue;
        const fs::path file = FIXTURES / GetParam() / "expected" / name;
        const std::string command = "'" + LOADER.string() + "' -c '" + file.string() + "' >/dev/null 2>&1";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << name;
    }
}

// The bundled example bench: a regular run writes the same configuration file every time,
// three sections in the order RAM, FLASH RAM INIT, FLASH NVM, and the loader accepts it.
TEST(ExampleBench, ConfigurationFileIsStableAndAcceptedByTheLoader) {
    const fs::path bench = fs::path(KORVAN_SOURCE_DIR) / "examples/bench/korvanConfiguration.xml";
    const fs::path scratch = fs::temp_directory_path() / ("mwr_golden_example_" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    std::vector<std::string> files;
    for (const char* run : {"first", "second"}) {
        const fs::path workDir = scratch / run / "work";
        fs::create_directories(workDir);
        const ProgramRun result =
            runIn(workDir, "-i '" + bench.string() + "' -e HOST1.PCI_1 -o bench.ktb -m lynkware/");
        ASSERT_EQ(result.status, 0) << result.err;
        files.push_back(readFile(workDir / "bench.ktb"));
    }
    EXPECT_TRUE(files[0] == files[1]) << "two runs wrote different files";
    const std::string& text = files[0];
    const size_t flashRamInit = text.find("\n// FLASH RAM INIT\n");
    const size_t flashNvm = text.find("\n// FLASH NVM\n");
    EXPECT_EQ(text.rfind("// INIT BASE STATION ", 0), 0u);
    EXPECT_NE(flashRamInit, std::string::npos);
    EXPECT_NE(flashNvm, std::string::npos);
    EXPECT_LT(flashRamInit, flashNvm);
    if (fs::exists(LOADER)) {
        const std::string command = "'" + LOADER.string() + "' -c '" +
                                    (scratch / "first/work/bench.ktb").string() + "' >/dev/null 2>&1";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "the loader refused the file";
    }
    if (!HasFailure())
        fs::remove_all(scratch);
}

std::vector<std::string> fixtureNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FIXTURES))
        if (entry.is_directory() && fs::exists(entry.path() / "args"))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenRun, testing::ValuesIn(fixtureNames()),
                         [](const testing::TestParamInfo<std::string>& fixture) { return fixture.param; });

} // namespace
