/*
 * Drives the command-line parser in-process: parse prepends a program name and passes the
 * arguments to xld_parse_opt. The outcome says whether to run and carries the stdout text, the
 * stderr text and the exit status. The tests check the options filled for accepted command lines,
 * the exact texts for each stopping one, and the usage and help texts built from a program name.
 */
#include "xld_opt_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// args is taken by value, so the caller's vector never gets the prepended name.
xld_opt_outcome parse(xld_itf *options, std::vector<const char *> args) {
    args.insert(args.begin(), "korvan_loader");
    return xld_parse_opt(options, static_cast<int>(args.size()), args.data());
}

// Printed on stderr when no file is named, including when only options were given.
const char kNoInputFile[] =
    "No ktb input file\nYou can get more help by using the -h option or by reading the "
    "documentation.\n";

// Each check reads the filled options. -NF is one option, separate from -N and -F: it sets
// noSwitchReset without flash, while -A sets both aes and noSwitchReset. -dx and -Nx are accepted.
// -e implies a dry run in ktb form over Ethernet until a later -t kor sets the type back, and a
// lone "-" is taken as the file name.
TEST(OptParse, FlagsAndValues) {
    struct Case {
        std::vector<const char *> args;
        bool (*check)(const xld_itf &);
    };
    const std::vector<Case> cases = {
        {{"a.ktb"},
         [](const xld_itf &o) {
             return o.file == "a.ktb" && o.fileNamed && o.interfaceName == "/dev/korvan0" &&
                    o.interfaceType == XLD_ITF_KORVAN && !o.dryRun;
         }},
        {{"-d", "a.ktb"}, [](const xld_itf &o) { return o.dryRun && !o.ktbForm; }},
        {{"-dx", "a.ktb"}, [](const xld_itf &o) { return o.dryRun; }},
        {{"-e", "a.ktb"},
         [](const xld_itf &o) { return o.dryRun && o.ktbForm && o.interfaceType == XLD_ITF_ETHERNET; }},
        {{"-NF", "a.ktb"}, [](const xld_itf &o) { return o.noSwitchReset && !o.flash; }},
        {{"-N", "a.ktb"}, [](const xld_itf &o) { return o.flash && o.flashNvm && !o.noSwitchReset; }},
        {{"-Nx", "a.ktb"}, [](const xld_itf &o) { return o.flashNvm && !o.noSwitchReset; }},
        {{"-n", "a.ktb"}, [](const xld_itf &o) { return o.flash && !o.flashNvm; }},
        {{"-A", "a.ktb"}, [](const xld_itf &o) { return o.aes && o.noSwitchReset; }},
        {{"-VV"}, [](const xld_itf &o) { return o.minimalConfig && o.hardwareVersion; }},
        {{"-V"}, [](const xld_itf &o) { return o.hardwareVersion && !o.minimalConfig; }},
        {{"-l"}, [](const xld_itf &o) { return o.listInterfaces && !o.fileNamed; }},
        {{"-f", "a.ktb"}, [](const xld_itf &o) { return o.flush && !o.flushState; }},
        {{"-F", "a.ktb"}, [](const xld_itf &o) { return o.flushState && !o.flush; }},
        {{"-r", "-w", "-z", "-c", "a.ktb"},
         [](const xld_itf &o) { return o.rawSocket && o.waitUser && o.skipStateCheck && o.checkOnly; }},
        {{"-i", "eth0", "-t", "eth", "a.ktb"},
         [](const xld_itf &o) { return o.interfaceName == "eth0" && o.interfaceType == XLD_ITF_ETHERNET; }},
        {{"-e", "-t", "kor", "a.ktb"}, [](const xld_itf &o) { return o.interfaceType == XLD_ITF_KORVAN; }},
        {{"-K", "key.bin", "a.ktb"}, [](const xld_itf &o) { return o.keyFile == "key.bin"; }},
        {{
             "-",
         },
         [](const xld_itf &o) { return o.file == "-" && o.fileNamed; }},
    };
    // Each case gets a new xld_itf, so a flag set by one case cannot satisfy the next.
    for (const Case &c : cases) {
        xld_itf options;
        xld_opt_outcome outcome = parse(&options, c.args);
        EXPECT_TRUE(outcome.run) << c.args.front();
        EXPECT_TRUE(c.check(options)) << c.args.front();
    }
}

// Every case stops the run. Bad or misplaced arguments print the usage on stdout with the reason
// on stderr. A missing file, the -f/-F conflict and a bad -t value print only stderr text (the -t
// message has no final newline), and -v prints the version on stdout.
TEST(OptParse, StopsWithTheirTexts) {
    const std::string usage = xld_display_opt("korvan_loader");
    struct Case {
        std::vector<const char *> args;
        std::string out;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{}, "", kNoInputFile},
        {{"-d"}, "", kNoInputFile},
        {{"-h"}, usage, ""},
        {{"-q", "a.ktb"}, usage, "unknown option -q\n"},
        {{"-dddd", "a.ktb"}, usage, "unknown option -dddd\n"},
        {{"a.ktb", "-d"}, usage, "unexpected argument -d after the file\n"},
        {{"a.ktb", "b.ktb"}, usage, "unexpected argument b.ktb after the file\n"},
        {{"-i"}, usage, "option -i needs a value\n"},
        {{"-t"}, usage, "option -t needs a value\n"},
        {{"-K"}, usage, "option -K needs a value\n"},
        {{"--verbose", "a.ktb"}, usage, "unknown option --verbose\n"},
        {{"-v"}, "\nKorvan loader version 03.05.001\n", ""},
        {{"-f", "-F", "a.ktb"}, "", "Only -f or -F at the same time can be set.\n"},
        {{"-t", "pci", "a.ktb"},
         "",
         "An error appeared using the -t option with \"pci\" argument.\nThe arguments allowed "
         "are |kor|eth|\nYou can get more help by using the -h option or by reading the "
         "documentation."},
    };
    for (const Case &c : cases) {
        xld_itf options;
        xld_opt_outcome outcome = parse(&options, c.args);
        std::string name = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_FALSE(outcome.run) << name;
        EXPECT_EQ(outcome.out, c.out) << name;
        EXPECT_EQ(outcome.err, c.err) << name;
    }
}

// --help and --version stop with status 0, even after another option, unlike -h and -v, which the
// loader runs see exit with 1.
TEST(OptParse, LongOptionsStopWithStatusZero) {
    struct Case {
        std::vector<const char *> args;
        std::string out;
    };
    const std::vector<Case> cases = {
        {{"--help"}, xld_display_help("korvan_loader")},
        {{"-d", "--help"}, xld_display_help("korvan_loader")},
        {{"--version"}, std::string("korvan_loader ") + XLD_TEST_PROJECT_VERSION + "\n"},
    };
    for (const Case &c : cases) {
        xld_itf options;
        xld_opt_outcome outcome = parse(&options, c.args);
        EXPECT_FALSE(outcome.run) << c.args.back();
        EXPECT_EQ(outcome.status, 0) << c.args.back();
        EXPECT_EQ(outcome.out, c.out) << c.args.back();
        EXPECT_EQ(outcome.err, "") << c.args.back();
    }
    // The help text is the usage text followed by more, including the --version line and the exit
    // statuses.
    const std::string help = xld_display_help("korvan_loader");
    EXPECT_EQ(help.rfind(xld_display_opt("korvan_loader"), 0), 0u);
    EXPECT_NE(help.find(" --version : "), std::string::npos);
    EXPECT_NE(help.find("Exit statuses: 0 done; 1 bad command line"), std::string::npos);
}

// The program name is printed as given, path included. The checked fragments match the usage text
// exactly, spacing and wording alike, so any edit to that text breaks them.
TEST(OptParse, UsageNamesTheProgramAndDefaults) {
    const std::string usage = xld_display_opt("/opt/bin/loader");
    EXPECT_EQ(usage.rfind("\nusage: /opt/bin/loader [options] <file>\n -d     : dry run, just "
                          "print the frame to be send\n",
                          0),
              0u);
    EXPECT_NE(usage.find(" -i STR : the interface to be used, , must be followed by the "
                         "interface, if -i option is not used,the default interface will be "
                         "set to /dev/korvan0\n -t STR : the interface type, must be followed "
                         "by eth or kor, if -t option is not used, the default option will be "
                         "kor\n -n     : flash the NIOS (old tandrel)\n"),
              std::string::npos);
    EXPECT_NE(usage.find(" -v     : display the version of the software\n <file> : the data "
                         "file to be loaded\n"),
              std::string::npos);
}

} // namespace
