/*
 * Builds each test bench as the regular run would. benchCases lists the example bench twice, with
 * and without an entry point, then every golden folder that holds an input.xml, sorted by path.
 * explore validates the XML, loads it, and fills three systems (RAM, flash RAM init, flash NVM)
 * from the same document. It assembles the configuration file only when an entry point is given.
 * It then renders the explorer files and parses the route map as JSON. The returned bench owns the
 * document and the systems the files were rendered from.
 */
#include "ExploredBench.h"

#include "driver/KtbAssembly.h"
#include "model/Exceptions.h"
#include "xml/SystemReader.h"
#include "xml/XmlValidator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace explore_test {

namespace {
// Bench inputs are given relative to this source folder, set by the build through
// KORVAN_SOURCE_DIR.
const std::string SOURCE_DIR = KORVAN_SOURCE_DIR;
const char* const GOLDEN_DIR = "tests/configurator/codegen_golden";

// The entry point of a golden bench, from its "args" file ("-e EQUIPMENT.CARD").
std::string entryOf(const std::filesystem::path& args) {
    // Reads whitespace-separated words and returns the word after the first "-e". It returns ""
    // when there is none, so that bench runs without an entry point.
    std::ifstream in(args);
    std::string word;
    while (in >> word)
        if (word == "-e" && in >> word)
            return word;
    return "";
}
// The configuration file's text; empty for a bench whose tables cannot be generated (the
// middleware golden bench has a port transmitting Ethernet and AFDX: only its sources are
// generated).
std::string configurationFile(const std::array<std::unique_ptr<mwr::System>, 3>& systems) {
    // When assembly throws, the empty text tells KtbLineMapTest to skip the bench.
    try {
        return mwr::assembleKtb(systems[0]->getKtb(), systems[1]->getKtb(), systems[2]->getKtb());
    } catch (const mwr::mwr_exception&) {
        return "";
    }
}
} // namespace

std::vector<BenchCase> benchCases() {
    std::vector<BenchCase> cases = {{"example", "examples/bench/korvanConfiguration.xml", "HOST1.PCI_1"},
                                    {"example_without_entry", "examples/bench/korvanConfiguration.xml", ""}};
    std::vector<std::filesystem::path> golden;
    for (const auto& entry : std::filesystem::directory_iterator(SOURCE_DIR + "/" + GOLDEN_DIR))
        if (std::filesystem::exists(entry.path() / "input.xml"))
            golden.push_back(entry.path());
    // directory_iterator gives no set order, so sorting keeps the cases, and the test names, in
    // the same order on every run.
    std::sort(golden.begin(), golden.end());
    for (const auto& folder : golden)
        cases.push_back({"golden_" + folder.filename().string(),
                         std::string(GOLDEN_DIR) + "/" + folder.filename().string() + "/input.xml",
                         entryOf(folder / "args")});
    return cases;
}

std::unique_ptr<ExploredBench> explore(const BenchCase& bench) {
    auto explored = std::make_unique<ExploredBench>();
    mwr::DriverSettings& settings = explored->settings;
    settings.inputPath = SOURCE_DIR + "/" + bench.input;
    settings.entryPoint = bench.entry;
    // This warning is the one the route map must repeat, checked by
    // NamesTheBenchEntryPointAndWarnings.
    settings.entryPointGiven = !bench.entry.empty();
    if (!settings.entryPointGiven)
        explored->warnings.push_back("no entry point");
    mwr::validateXML(settings.inputPath);
    explored->document.LoadFile(settings.inputPath.c_str());
    const mwr::PathName entry = settings.entryPointGiven ? mwr::PathName(bench.entry) : mwr::PathName();
    const mwr::TypeSystem types[] = {mwr::TypeSystem::RAM, mwr::TypeSystem::FLASH_RAM_INIT,
                                     mwr::TypeSystem::FLASH_NVM};
    for (size_t i = 0; i < 3; ++i) {
        explored->systems[i] = std::make_unique<mwr::System>();
        mwr::fill_system(*explored->systems[i], explored->document, entry, types[i], true);
    }
    if (settings.entryPointGiven)
        explored->ktb = configurationFile(explored->systems);
    explored->files = mwr::renderExplorer(
        {settings,
         explored->document,
         {explored->systems[0].get(), explored->systems[1].get(), explored->systems[2].get()},
         explored->ktb,
         explored->warnings});
    explored->map = nlohmann::json::parse(explored->files.routeMap);
    return explored;
}

const std::string& lineAt(const std::vector<std::string>& lines, int number) {
    // at throws std::out_of_range for any number outside 1..size. Zero or a negative number wraps
    // to a huge size_t and throws too.
    return lines.at(static_cast<size_t>(number - 1));
}

} // namespace explore_test
