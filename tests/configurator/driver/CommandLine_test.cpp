// Options, usage, version and exit statuses of korvan_meshwright that need no bench document.
#include "CliRun.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace cli;

namespace {
// The exact line that -v and -version print. The long --version option prints a different line,
// checked further down.
const std::string VERSION_LINE = "Korvan meshwright version 03.05.001\n";
// The first two lines of the refusal of an -e value, with the trailing space before the newline
// kept byte for byte. The entry point test adds a cause and a reason after them.
const std::string ENTRY_POINT_ERROR =
    "Entry Point must be : Equipement name and cardname of the emitter of the configuration.\n"
    "Exemple : EQP1.CARD_1 \n";
} // namespace

// Help acts the moment it is met, so anything after it is never checked: the unknown -q and the
// stray word would each fail on their own with status 3. A -z placed before it does not stop it
// either.
TEST(CommandLine, HelpPrintsTheUsageAndSucceeds) {
    TempFolder folder;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-h"}, {"-help"}, {"-h", "-q"}, {"-z", "-h", "stray"}}) {
        ProgramRun run = runMeshwright(arguments, folder.path());
        // The first argument is streamed so that a failure names the case.
        EXPECT_EQ(run.status, 0) << arguments[0];
        EXPECT_EQ(run.out, USAGE_TEXT);
        EXPECT_EQ(run.err, "");
    }
}

// The last case shows that reading stops at -v: the -d after it has no value, which would
// otherwise be a "missing value" error.
TEST(CommandLine, VersionIsPrintedTheMomentItIsMet) {
    TempFolder folder;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-v"}, {"-version"}, {"-v", "-q"}, {"-V", "-v", "-d"}}) {
        ProgramRun run = runMeshwright(arguments, folder.path());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, VERSION_LINE);
        EXPECT_EQ(run.err, "");
    }
}

// Each bad argument gives status 3, the full usage on standard output, and exactly one error line
// on standard error.
TEST(CommandLine, BadArgumentsAreNamedThenTheUsageIsPrintedWithStatus3) {
    TempFolder folder;
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // An empty string and a lone "-" count as stray arguments, not options. "--" does not end
    // option reading, so the -h after it is never reached. -M and -c refuse values that begin with
    // '-'. --timing-latency takes only a whole number, 0 or more, with no unit.
    const std::vector<Case> cases = {
        {{"-q"}, "unknown option -q"},
        {{"input.xml"}, "unexpected argument input.xml"},
        {{"-"}, "unexpected argument -"},
        {{""}, "unexpected argument "},
        {{"-q", "-v"}, "unknown option -q"}, // the bad option stops the reading before -v
        {{"-i"}, "missing value for option -i"},
        {{"-o"}, "missing value for option -o"},
        {{"-m"}, "missing value for option -m"},
        {{"-e"}, "missing value for option -e"},
        {{"-x"}, "missing value for option -x"},
        {{"-d"}, "missing value for option -d"},
        {{"-cc"}, "missing value for option -cc"},
        {{"-M"}, "missing value for option -M"},
        {{"-c"}, "missing value for option -c"},
        {{"-M", "-report.vlmi"}, "a value beginning with '-' is not accepted by option -M : -report.vlmi"},
        {{"-c", "-report.pol"}, "a value beginning with '-' is not accepted by option -c : -report.pol"},
        {{"-c", "report.pol", "-M", "-x"}, "a value beginning with '-' is not accepted by option -M : -x"},
        {{"--q"}, "unknown option --q"},
        {{"--", "-h"}, "unknown option --"},
        {{"--helpme"}, "unknown option --helpme"},
        {{"-i", "bench.xml", "--explore"}, "missing value for option --explore"},
        {{"--timing"}, "missing value for option --timing"},
        {{"--wopanets"}, "missing value for option --wopanets"},
        {{"--timing-latency", "16us"},
         "a latency in microseconds, 0 or more, is expected by option --timing-latency : 16us"},
        {{"--timing-latency", "-1"},
         "a latency in microseconds, 0 or more, is expected by option --timing-latency : -1"},
        {{"--timing-latency", ""},
         "a latency in microseconds, 0 or more, is expected by option --timing-latency : "},
    };
    // back() labels the failure. For {"-q", "-v"} that label is "-v", not the option at fault.
    for (const Case& c : cases) {
        ProgramRun run = runMeshwright(c.arguments, folder.path());
        EXPECT_EQ(run.status, 3) << c.arguments.back();
        EXPECT_EQ(run.out, USAGE_TEXT);
        EXPECT_EQ(run.err, c.error + "\n");
    }
}

// --help behaves as help does even after -z and before the unknown -q. It prints the usage with
// one extra line, followed by a long-options section.
TEST(CommandLine, LongHelpDescribesEveryOptionAndLongVersionNamesTheProject) {
    TempFolder folder;
    ProgramRun help = runMeshwright({"-z", "--help", "-q"}, folder.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // The usage, with one line more under -e: what a run without it writes.
    std::string usage = USAGE_TEXT;
    // The extra line goes straight after this example line under -e, so the expected start is the
    // usage with that one line spliced in.
    const std::string example = "\t            Exemple : EQP1.CARD_1\n";
    usage.insert(
        usage.find(example) + example.size(),
        "\t            Without -e the run writes no KTB file and no setup source (a warning says so).\n");
    // compare(0, size, usage) == 0 means the output begins with the whole expected usage. The rest
    // is only searched, so an ASSERT stops here before substr runs on a shorter text.
    ASSERT_EQ(help.out.compare(0, usage.size(), usage), 0) << help.out;
    const std::string longPart = help.out.substr(usage.size());
    // rfind with position 0 can only match at the start, so this checks that the text starts with
    // "Long options:".
    EXPECT_EQ(longPart.rfind("Long options:\n", 0), 0) << longPart;
    // Only the presence of each option's heading is checked, not the description after ": ".
    for (const char* option :
         {"\t      --help : ", "\t      --version : ", "\t      --explore DIR : ",
          "\t      --timing FILE.csv : ", "\t      --wopanets FILE.xml : ", "\t      --timing-latency US : "})
        EXPECT_NE(longPart.find(option), std::string::npos) << option;

    ProgramRun version = runMeshwright({"--version"}, folder.path());
    EXPECT_EQ(version.status, 0);
    // The macro is pasted next to string literals, so it must expand to a string literal supplied
    // by the build.
    EXPECT_EQ(version.out, "korvan_meshwright " KORVAN_PROJECT_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

// Unlike -M and -c, -x takes "-schema.xsd" as its file name, even though it begins with '-'.
TEST(CommandLine, ValuesThatLookLikeOptionsAreTakenByOtherOptions) {
    TempFolder folder;
    ProgramRun run = runMeshwright({"-x", "-schema.xsd"}, folder.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Xsd file has been generated : -schema.xsd\n");
    EXPECT_TRUE(fileExists(folder.file("-schema.xsd")));
}

// -x wins over -i and -cc: the missing document and the missing constraints file are never opened,
// so the run succeeds with nothing on standard error.
TEST(CommandLine, SchemaModeWritesTheSchemaAndReadsNoDocument) {
    TempFolder folder;
    ProgramRun run = runMeshwright({"-i", "missing.xml", "-x", "out.xsd", "-cc", "none.xml"}, folder.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Xsd file has been generated : out.xsd\n");
    EXPECT_EQ(run.err, "");
    const std::string schema = readFile(folder.file("out.xsd"));
    // Only one marker of the schema is checked here. The whole text is compared in the second run
    // below.
    EXPECT_NE(schema.find("KORVAN_CONFIGURATION"), std::string::npos);

    // A later -x replaces an earlier one; the older file is replaced whole.
    writeText(folder.file("second.xsd"), std::string(200000, 'x'));
    // The file already there is far longer than the output. An equal comparison with the first
    // schema shows that no tail of the old content survives.
    run = runMeshwright({"-x", "first.xsd", "-x", "second.xsd"}, folder.path());
    EXPECT_EQ(run.out, "Xsd file has been generated : second.xsd\n");
    // Only the last -x is written; the first name is never created.
    EXPECT_FALSE(fileExists(folder.file("first.xsd")));
    EXPECT_EQ(readFile(folder.file("second.xsd")), schema);
}

TEST(CommandLine, AnOutputThatCannotBeWrittenIsAnError) {
    TempFolder folder;
    // The parent folders do not exist. The run ends with status 254 and nothing on standard
    // output, and the error shows the path as it was given.
    ProgramRun run = runMeshwright({"-x", "no/such/dir/out.xsd"}, folder.path());
    EXPECT_EQ(run.status, 254);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Error - cannot write the file no/such/dir/out.xsd\n");
}

TEST(CommandLine, EntryPointNeedsEquipmentAndCardOnly) {
    TempFolder folder;
    // The message is followed by what the value names instead of a card.
    const std::string needs = "; -e needs EQUIPMENT.CARD of a KorvanPCI or Extern card\n";
    // Only two parts separated by a dot are accepted. One part, three parts, empty parts, an empty
    // value and a lone dot are all refused with status 254.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"EQP1", "  cause: -e names no card, \"EQP1\""},
        {"EQP1.CARD_1.PORT_A", "  cause: -e names a port, \"EQP1.CARD_1.PORT_A\""},
        {"", "  cause: -e names no card, \"\""},
        {"EQP1..CARD.", "  cause: -e names no card, \"EQP1..CARD.\""},
        {".", "  cause: -e names no card, \".\""},
    };
    for (const auto& [value, cause] : cases) {
        ProgramRun run = runMeshwright({"-e", value}, folder.path());
        EXPECT_EQ(run.status, 254) << value;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, ENTRY_POINT_ERROR + cause + needs);
    }
}

TEST(CommandLine, NoArgumentsIsARegularRunOnTheDefaultDocument) {
    TempFolder folder;
    // With no -e, the warning goes to standard output before reading. The unreadable document then
    // gives status 255, which differs from the 254 of write and entry point errors.
    ProgramRun run = runMeshwright({}, folder.path());
    // ./xml/korvanConfiguration.xml does not exist here: the validation refuses it.
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.out, NO_ENTRY_WARNING);
    // Only the header is checked, because the text after it comes from the validation.
    EXPECT_EQ(run.err.rfind(READ_ERROR_HEADER, 0), 0u) << run.err;
    EXPECT_FALSE(fileExists(folder.file("korvanConfiguration.ktb")));
}

TEST(CommandLine, AnEntryPointEndingInADotIsAccepted) {
    TempFolder folder;
    // "EQP1.CARD_1." is accepted although "EQP1..CARD." is refused, so a trailing dot is not taken
    // as a port. No warning is printed, because -e is given.
    ProgramRun run = runMeshwright({"-e", "EQP1.CARD_1.", "-i", "missing.xml"}, folder.path());
    // The entry point passes; the missing document is what stops the run.
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(READ_ERROR_HEADER, 0), 0u) << run.err;
}
