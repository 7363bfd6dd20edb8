// End-to-end runs of korvan_loader: through the PCI path against korvan_vcard, and the
// runs that need no card (memory check, dry runs, a missing card).
#include "xld_process_helpers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

namespace {

// XLD_FIXTURES and the other XLD_ macros come from the build; two_cards.ktb holds the blocks for
// cards 0x500 and 0x501 seen in the expected output.
const std::string kFixtures = XLD_FIXTURES;
const std::string kTwoCards = kFixtures + "/two_cards.ktb";
// Every fatal error the loader reports on stderr starts with this prefix, and those runs exit with
// 255.
const char kErrorPrefix[] = "Error - korvanSystemInit() : ";

// Each call starts a new loader process and returns its exit code with stdout and stderr captured
// separately.
ProgramRun loader(const std::vector<std::string> &args) { return runProgram(XLD_LOADER_PATH, args); }

class LoaderWithCard : public testing::Test {
protected:
    // An empty XLD_VCARD_PATH means the virtual card was not built, so every test of this fixture
    // is skipped rather than failed; otherwise the card must start before the test body runs.
    void SetUp() override {
        if (std::string(XLD_VCARD_PATH).empty()) {
            GTEST_SKIP() << "korvan_vcard is not built";
        }
        ASSERT_TRUE(card_.start());
    }
    // gtest builds a new fixture for each test, so every test gets its own card and state.
    VirtualCard card_;
};

// A plain load sends two blocks to 0x500, then resets the switch and sends three blocks to 0x501,
// each group followed by a state read whose answer is printed as hex. The state checks afterwards
// expect each card's counter to equal its block count, and only 0x501 to record a reset.
TEST_F(LoaderWithCard, RamLoadOverPci) {
    ProgramRun run = loader({kTwoCards});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "> System init started\n"
                       "> Load Ram\n"
                       "No speed check realized on KorvaN\n"
                       "Sending block id : 0x500 comset : 0x0 \n"
                       "Sending block id : 0x500 comset : 0x4 \n"
                       "Wait for MM_RESPONSE...\n"
                       "...MM_RESPONSE received.\n"
                       "0000000000000011000200000000000200010000000000000000000000000000\n"
                       "... State reading over.\n"
                       "Reset the switch before initialisation\n"
                       "Sending block id : 0x501 comset : 0x0 \n"
                       "Sending block id : 0x501 comset : 0x4 \n"
                       "Sending block id : 0x501 comset : 0x5 \n"
                       "Wait for MM_RESPONSE...\n"
                       "...MM_RESPONSE received.\n"
                       "0000000000000031000100000000000300010000000000000000000000000000\n"
                       "... State reading over.\n"
                       "RAM Flash success\n");
    // state() returns what the virtual card recorded, and stateField picks one number for one card
    // out of it.
    const std::string state = card_.state();
    struct Expected {
        const char *card;
        long blocks, vector, equipment, cardNumber, lastReset;
    };
    // The vectors 0x11 and 0x31 and equipments 2 and 1 match the two state lines printed above.
    for (const Expected &e : {Expected{"0x500", 2, 0x11, 2, 1, 0}, Expected{"0x501", 3, 0x31, 1, 1, 1}}) {
        EXPECT_EQ(stateField(state, e.card, "blocks"), e.blocks) << e.card;
        EXPECT_EQ(stateField(state, e.card, "counter"), e.blocks) << e.card;
        EXPECT_EQ(stateField(state, e.card, "vector"), e.vector) << e.card;
        EXPECT_EQ(stateField(state, e.card, "equipment"), e.equipment) << e.card;
        EXPECT_EQ(stateField(state, e.card, "card"), e.cardNumber) << e.card;
        EXPECT_EQ(stateField(state, e.card, "lastReset"), e.lastReset) << e.card;
    }
}

// Each option runs after a new load so there is state to clear. The reset sends to 0x501 before
// 0x500, and both cards then show zero blocks and zero vector, with the reset kind of the option:
// 1 for -f, 3 for -F.
TEST_F(LoaderWithCard, ResetInReverseCardOrder) {
    struct Case {
        const char *option;
        long kind;
    };
    for (const Case &c : {Case{"-f", 1}, Case{"-F", 3}}) {
        // -NF -z loads without a switch reset or state reads, leaving both cards with blocks and a
        // vector for the reset to clear.
        ASSERT_EQ(loader({"-NF", "-z", kTwoCards}).exitCode, 0);
        ProgramRun run = loader({c.option, kTwoCards});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "> System reset started\n"
                           "No speed check realized on KorvaN\n"
                           "Sending block id : 0x501\n"
                           "Sending block id : 0x500\n"
                           "Reset success\n")
            << c.option;
        const std::string state = card_.state();
        for (const char *id : {"0x500", "0x501"}) {
            EXPECT_EQ(stateField(state, id, "lastReset"), c.kind) << c.option << id;
            EXPECT_EQ(stateField(state, id, "blocks"), 0) << c.option << id;
            EXPECT_EQ(stateField(state, id, "vector"), 0) << c.option << id;
        }
    }
}

// -z skips the memory reads, so no MM_RESPONSE wait is printed, and -NF skips the switch reset;
// the counter of 3 on 0x501 shows its three blocks still arrived.
TEST_F(LoaderWithCard, SkippedStateCheckSendsNoMemoryRead) {
    ProgramRun run = loader({"-NF", "-z", kTwoCards});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("MM_RESPONSE"), std::string::npos);
    EXPECT_EQ(run.out.find("Reset the switch"), std::string::npos);
    EXPECT_EQ(stateField(card_.state(), "0x501", "counter"), 3);
}

// -A also sets noSwitchReset (see the option parsing tests), which is why no switch reset appears
// while both cards still end authenticated with the usual counter and vector.
TEST_F(LoaderWithCard, AuthenticatedLoad) {
    ProgramRun run = loader({"-A", kTwoCards});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("RAM Flash success\n"), std::string::npos);
    EXPECT_EQ(run.out.find("Reset the switch"), std::string::npos);
    const std::string state = card_.state();
    for (const char *id : {"0x500", "0x501"}) {
        EXPECT_EQ(stateField(state, id, "authenticated"), 1) << id;
    }
    EXPECT_EQ(stateField(state, "0x501", "counter"), 3);
    EXPECT_EQ(stateField(state, "0x501", "vector"), 0x31);
}

// A key of 64 '7' characters, written into the card's folder, differs from the one the card
// accepts, so authentication fails with status 255; the key text must not appear in stdout.
TEST_F(LoaderWithCard, AuthenticationWithAnotherKeyFails) {
    const std::string keyPath = card_.dir() + "/other.key";
    std::ofstream(keyPath) << std::string(64, '7') << "\n";
    ProgramRun run = loader({"-A", "-K", keyPath, kTwoCards});
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.err, std::string(kErrorPrefix) + "Error during the authentication with the hardware\n");
    EXPECT_EQ(run.out.find(std::string(64, '7')), std::string::npos);
}

// -N with -NF flashes NVM after the RAM load. The flash frames go to 0x502, the output ends with
// the success line (18 characters with its newline), and 0x501 then reports flash stamp 4.
TEST_F(LoaderWithCard, NvmFlash) {
    ProgramRun run = loader({"-N", "-NF", kTwoCards});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("> Flash NVM\n>> Parse ktb\n>> Check Memory\n>> Load NVM\n"), std::string::npos);
    EXPECT_NE(run.out.find("Sending block for flash id : 0x502 SES BLOCK\n"), std::string::npos);
    EXPECT_EQ(run.out.find("flash id : 0x501"), std::string::npos); // the PCI card is not flashed
    EXPECT_EQ(run.out.substr(run.out.size() - 18), "NVM Flash success\n");
    EXPECT_EQ(stateField(card_.state(), "0x501", "flashStamp"), 4);
}

// -VV loads a minimal default configuration before reading the versions, so the recovery-mode
// prompt appears in stdout and 0x501 ends with counter 4.
TEST_F(LoaderWithCard, HardwareVersionAfterMinimalConfiguration) {
    ProgramRun run = loader({"-VV"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = messageLines(run.out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "No speed check realized on KorvaN");
    EXPECT_EQ(lines[1], "> System hardware version verification");
    EXPECT_NE(run.out.find("> Loading a default set of data for hardware version verification\n"
                           "You need to put your device in recovery mode\n(press enter when it "
                           "is done)\n"),
              std::string::npos);
    EXPECT_NE(run.out.find("> Retrieve hardware version\n"), std::string::npos);
    EXPECT_NE(run.out.find("Version HARDWARE 0x500 : "), std::string::npos);
    EXPECT_NE(run.out.find("Version HARDWARE 0x501 : "), std::string::npos);
    EXPECT_EQ(stateField(card_.state(), "0x501", "counter"), 4);
}

// After an earlier load, -V reads the versions with no default configuration step, so exactly nine
// message lines come out and the version lines for 0x500 and 0x501 sit at indices 5 and 8.
TEST_F(LoaderWithCard, HardwareVersionAfterALoad) {
    ASSERT_EQ(loader({"-NF", "-z", kTwoCards}).exitCode, 0);
    ProgramRun run = loader({"-V"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = messageLines(run.out);
    ASSERT_EQ(lines.size(), 9u) << run.out;
    EXPECT_EQ(lines[0], "No speed check realized on KorvaN");
    EXPECT_EQ(lines[1], "> System hardware version verification");
    EXPECT_EQ(lines[2], "> Retrieve hardware version");
    // rfind from position 0 can only match at the start, so this is a prefix check.
    EXPECT_EQ(lines[5].rfind("Version HARDWARE 0x500 : ", 0), 0u);
    EXPECT_EQ(lines[8].rfind("Version HARDWARE 0x501 : ", 0), 0u);
}

// -c only parses and checks the file. The valid file succeeds, overlap.ktb fails the ktb check,
// and a missing file reports its path with the system error text. None of these cases starts a
// card.
TEST(LoaderAlone, MemoryCheck) {
    struct Case {
        std::string file;
        int exitCode;
        std::string out;
        std::string err;
    };
    const std::vector<Case> cases = {
        {kTwoCards, 0, "> System memory check only started\nMemory check success\n", ""},
        {kFixtures + "/overlap.ktb", 255, "> System memory check only started\n",
         std::string(kErrorPrefix) + "Error during the check of the ktb\n"},
        {kFixtures + "/absent.ktb", 255, "> System memory check only started\n",
         std::string(kErrorPrefix) + "Cannot open file\n  " + kFixtures +
             "/absent.ktb: No such file or directory\n"},
    };
    for (const Case &c : cases) {
        ProgramRun run = loader({"-c", c.file});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.file;
        EXPECT_EQ(run.out, c.out) << c.file;
        EXPECT_EQ(run.err, c.err) << c.file;
    }
}

// -h and -v stop with status 1, while --help and --version stop with 0. An empty errStart accepts
// any stderr, since every string starts with the empty string.
TEST(LoaderAlone, CommandLineStops) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string errStart;
    };
    const std::vector<Case> cases = {
        {{}, 1, "No ktb input file\n"},
        {{"-h"}, 1, ""},
        {{"-v"}, 1, ""},
        {{"x.ktb", "-d"}, 1, "unexpected argument -d after the file\n"},
        {{"-q", "x.ktb"}, 1, "unknown option -q\n"},
        {{"--help"}, 0, ""},
        {{"--version"}, 0, ""},
        {{"--frobnicate"}, 1, "unknown option --frobnicate\n"},
    };
    for (const Case &c : cases) {
        ProgramRun run = loader(c.args);
        std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(run.exitCode, c.exitCode) << what;
        EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << what << run.err;
    }
    // --help prints to stdout, and its text must describe the -K option.
    EXPECT_NE(loader({"--help"}).out.find(" -K FILE:"), std::string::npos);
}

TEST(LoaderAlone, BadlyFormattedFileNamesItsLine) {
    // The VirtualCard is used only for its folder; it is never started.
    VirtualCard folder;
    const std::string path = folder.dir() + "/bad.ktb";
    std::ofstream(path) << "// INIT BASE STATION 0x500 KorvanPCI\n0001000000000100\n"
                           "00010000000001G0\n0000000000000002\n";
    // -d keeps the run away from any device, so the parse error is the only failure.
    ProgramRun run = loader({"-d", path});
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.err, std::string(kErrorPrefix) + "Badly formated file\n  at " + path +
                           ", line 3: 00010000000001G0\n");
}

TEST(LoaderAlone, MissingPciCard) {
    VirtualCard noCard; // an empty folder: no card socket
    // -z with no socket in the folder. stderr may hold other text before the prefix, so only the
    // part from the prefix on is compared; it must say the device file is missing and how to point
    // the loader at a virtual card.
    ProgramRun run = loader({"-z", kTwoCards});
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.err.substr(run.err.find(kErrorPrefix)),
              std::string(kErrorPrefix) +
                  "Cannot init Norvik PCI card\n"
                  "  device: /dev/korvan0\n"
                  "  there is no device file /dev/korvan0: for a virtual card, start "
                  "korvan_vcard and check that KORVAN_VCARD_DIR is the folder it was started "
                  "with\n");
    // stdout must begin with the init messages followed by the open error code, whose digits are
    // left unchecked.
    EXPECT_EQ(run.out.rfind("> System init started\n> Load Ram\nNo speed check realized on "
                            "KorvaN\nkorvanOpen - korvanError : 0x",
                            0),
              0u);
}

// A card whose socket is in place but which does not answer is not a missing device file.
TEST(LoaderAlone, StoppedPciCardDoesNotAnswer) {
    VirtualCard card;
    ASSERT_TRUE(card.start());
    // SIGSTOP freezes the card process with its socket still in place, so the open gets no answer
    // and times out; SIGCONT lets the card run again once the loader has exited.
    card.signal(SIGSTOP);
    ProgramRun run = loader({"-z", kTwoCards});
    card.signal(SIGCONT);
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(
        run.err.substr(run.err.find(kErrorPrefix)),
        std::string(kErrorPrefix) +
            "Cannot init Norvik PCI card\n"
            "  device: /dev/korvan0\n"
            "  the card does not answer: /dev/korvan0 is there but nothing answered the open in time\n");
}

// Dry runs use no card. frames is the number of hex frame lines expected; -1 leaves it unchecked
// for the -e runs, which print ktb comment lines instead.
TEST(LoaderAlone, DryRuns) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> messages;
        int frames;
    };
    // With -t eth the 0x500 blocks and its state read are not sent, which takes three frames off
    // the eight of the PCI run. -e -f shows only a reset of 0x501, and -e -N adds a memory read
    // after each NVM step.
    const std::vector<Case> cases = {
        {{"-d", kTwoCards},
         {"> System init started", "> Load Ram", "No speed check realized on dry mode",
          "Sending block id : 0x500 comset : 0x0 ", "Sending block id : 0x500 comset : 0x4 ",
          "Reset the switch before initialisation", "Sending block id : 0x501 comset : 0x0 ",
          "Sending block id : 0x501 comset : 0x4 ", "Sending block id : 0x501 comset : 0x5 ",
          "RAM Flash success"},
         // five blocks, one switch reset, two memory reads
         8},
        {{"-d", "-t", "eth", kTwoCards},
         {"> System init started", "> Load Ram", "No speed check realized on dry mode",
          "Reset the switch before initialisation", "Sending block id : 0x501 comset : 0x0 ",
          "Sending block id : 0x501 comset : 0x4 ", "Sending block id : 0x501 comset : 0x5 ",
          "RAM Flash success"},
         5},
        {{"-e", kTwoCards},
         {"//INIT BASE STATION 0x500", "//INIT COMSET 0x04 0x500", "//MM_READ 0x500",
          "//INIT BASE STATION 0x501", "//INIT COMSET 0x04 0x501", "//INIT COMSET 0x05 0x501",
          "//MM_READ 0x501"},
         -1},
        {{"-e", "-f", kTwoCards}, {"//RESET 0x501"}, -1},
        {{"-e", "-N", kTwoCards},
         {"//INIT BASE STATION 0x500", "//INIT COMSET 0x04 0x500", "//MM_READ 0x500",
          "//INIT BASE STATION 0x501", "//INIT COMSET 0x04 0x501", "//INIT COMSET 0x05 0x501",
          "//MM_READ 0x501", "//FLASH NVM", "//SES BLOCK FORMAT FLASH 0x501", "//MM_READ 0x501",
          "//INIT BASE STATION 0x501", "//MM_READ 0x501", "//INIT COMSET 0x4 0x501", "//MM_READ 0x501",
          "//INIT COMSET 0x5 0x501", "//MM_READ 0x501"},
         -1},
        {{"-d", "-F", kTwoCards},
         {"> System reset started", "No speed check realized on dry mode", "Sending block id : 0x501",
          "Sending block id : 0x500", "Reset success"},
         2},
    };
    for (const Case &c : cases) {
        ProgramRun run = loader(c.args);
        // Every case has at least two arguments, so c.args[1] is always valid.
        EXPECT_EQ(run.exitCode, 0) << c.args[0] << run.err;
        EXPECT_EQ(messageLines(run.out), c.messages) << c.args[0] << " " << c.args[1];
        if (c.frames >= 0) {
            EXPECT_EQ(frameLineCount(run.out), c.frames) << c.args[0] << " " << c.args[1];
        }
    }
}

} // namespace

namespace {

// Runs the loader over a veth pair in a private network namespace; with a card, the
// virtual card answers on the other end. Skips when no namespace can be made here.
class LoaderOverEthernet : public testing::Test {
protected:
    // The script gets the mode ("card" with an answering virtual card, "silent" with none), the
    // loader and vcard paths, then the loader's own arguments, and runs under /bin/sh.
    ProgramRun run(bool withCard, const std::vector<std::string> &loaderArgs) {
        std::vector<std::string> args = {XLD_ETH_SCRIPT, withCard ? "card" : "silent", XLD_LOADER_PATH,
                                         XLD_VCARD_PATH};
        args.insert(args.end(), loaderArgs.begin(), loaderArgs.end());
        return runProgram("/bin/sh", args);
    }
    // The script starts the card with this folder, so its state file is read from here after each
    // run.
    std::string state() const { return readText(folder_.dir() + "/korvan0.state.json"); }
    VirtualCard folder_; // not started here: the script starts it inside the namespace
};

// The status the script returns when it cannot make the namespace; each test turns it into a skip.
const int kNoNamespace = 77;

// Runs a default load, a raw-socket load with -NF, and an authenticated load over Ethernet. Only
// the default run resets the switch (lastReset 1), and in none of them is 0x500 loaded.
TEST_F(LoaderOverEthernet, LoadsThroughBothTransports) {
    struct Case {
        std::vector<std::string> args;
        long authenticated;
        long lastReset;
    };
    const std::vector<Case> cases = {
        {{kTwoCards}, 0, 1},
        {{"-r", "-NF", kTwoCards}, 0, 0},
        {{"-A", kTwoCards}, 1, 0},
    };
    for (const Case &c : cases) {
        ProgramRun result = run(true, c.args);
        // The skip comes on the first run, before any expectation, so a host without namespaces
        // reports a skip, not a failure.
        if (result.exitCode == kNoNamespace) {
            GTEST_SKIP() << "no network namespace can be made here";
        }
        EXPECT_EQ(result.exitCode, 0) << c.args[0] << result.err;
        EXPECT_NE(result.out.find("RAM Flash success\n"), std::string::npos) << c.args[0];
        const std::string s = state();
        EXPECT_EQ(stateField(s, "0x500", "blocks"), -1) << c.args[0]; // the host card is skipped
        EXPECT_EQ(stateField(s, "0x501", "counter"), 3) << c.args[0];
        EXPECT_EQ(stateField(s, "0x501", "vector"), 0x31) << c.args[0];
        EXPECT_EQ(stateField(s, "0x501", "authenticated"), c.authenticated) << c.args[0];
        EXPECT_EQ(stateField(s, "0x501", "lastReset"), c.lastReset) << c.args[0];
    }
}

// -F leaves kind 3 on 0x501 while 0x500 stays untouched. The NVM flash that follows goes to 0x501
// over Ethernet, unlike the PCI run, where it goes to 0x502.
TEST_F(LoaderOverEthernet, ResetAndFlash) {
    ProgramRun reset = run(true, {"-F", kTwoCards});
    if (reset.exitCode == kNoNamespace) {
        GTEST_SKIP() << "no network namespace can be made here";
    }
    EXPECT_EQ(reset.exitCode, 0) << reset.err;
    EXPECT_EQ(stateField(state(), "0x501", "lastReset"), 3);
    EXPECT_EQ(stateField(state(), "0x500", "lastReset"), -1);

    ProgramRun flash = run(true, {"-N", "-NF", kTwoCards});
    EXPECT_EQ(flash.exitCode, 0) << flash.err;
    EXPECT_NE(flash.out.find("Sending block for flash id : 0x501 SES BLOCK\n"), std::string::npos);
    EXPECT_EQ(flash.out.substr(flash.out.size() - 18), "NVM Flash success\n");
    EXPECT_EQ(stateField(state(), "0x501", "flashStamp"), 4);
}

// Listing needs no card, so the script runs in silent mode. Both outputs must contain xldcard; the
// -r listing must also show xldhost, and plain -l must show the table header.
TEST_F(LoaderOverEthernet, ListsInterfaces) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{"-l", "-r"}, "xldhost\n"},
        {{"-l"}, "id \t interface name \t description\n"},
    };
    for (const Case &c : cases) {
        ProgramRun result = run(false, c.args);
        if (result.exitCode == kNoNamespace) {
            GTEST_SKIP() << "no network namespace can be made here";
        }
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find(c.expected), std::string::npos) << c.args.back() << result.out;
        EXPECT_NE(result.out.find("xldcard"), std::string::npos) << result.out;
    }
}

TEST_F(LoaderOverEthernet, SilentCardAndWrongSpeed) {
    ProgramRun silent = run(false, {"-NF", kTwoCards});
    if (silent.exitCode == kNoNamespace) {
        GTEST_SKIP() << "no network namespace can be made here";
    }
    EXPECT_EQ(silent.exitCode, 255);
    EXPECT_EQ(silent.err, std::string(kErrorPrefix) + "Eth receive error\n");
    // With no answer, the loader prints a row of 50 dots before stopping with a receive error.
    EXPECT_NE(silent.out.find(std::string(50, '.') + "\n"), std::string::npos);

    // The veth link runs at 10G; a first switch announced at 1G is refused before loading.
    std::string text = readText(kTwoCards);
    // find locates the first switch line, 12 is the length of "KorvanBS 10G", and the replacement
    // announces 1G while the link runs at 10G.
    text.replace(text.find("KorvanBS 10G"), 12, "KorvanBS 1G");
    const std::string path = folder_.dir() + "/one_gigabit.ktb";
    std::ofstream(path) << text;
    ProgramRun speed = run(false, {path});
    EXPECT_EQ(speed.exitCode, 255);
    EXPECT_EQ(speed.err, std::string(kErrorPrefix) +
                             "The speed between the configuration emitter and the first switch to "
                             "receive it is not consistent, please fix it before continuing.\n");
    // The speed refusal comes before any block is sent.
    EXPECT_EQ(speed.out.find("Sending block"), std::string::npos);
}

} // namespace
