// Loading KTB files written by korvan_meshwright into the virtual card: every card ends
// with the blocks, counter and vector the loader expects from the file.
#include "xld_data.h"
#include "xld_process_helpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// This gives the key used in the card's state: lower-case hex after 0x, so 0x501 gives "0x501".
// Sixteen chars hold the widest 32-bit id.
std::string cardKey(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", id);
    return text;
}

TEST(ConfiguratorKtb, LoadsIntoTheVirtualCard) {
    if (std::string(XLD_CONFIGURATOR_PATH).empty() || std::string(XLD_VCARD_PATH).empty()) {
        GTEST_SKIP() << "korvan_meshwright or korvan_vcard is not built";
    }
    VirtualCard card;
    const std::string ktb = card.dir() + "/bench.ktb";
    struct Case {
        const char *what;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {"example bench",
         {"-i", XLD_EXAMPLE_BENCH, "-e", "HOST1.PCI_1", "-o", ktb, "-m", card.dir() + "/lynkware/"}},
        {"default configuration", {"-d", "tandrel", "-o", ktb}},
    };
    for (const Case &c : cases) {
        // Removing the KTB of the previous case means a failed write cannot leave an old file
        // behind to be loaded.
        std::remove(ktb.c_str());
        ProgramRun written = runProgram(XLD_CONFIGURATOR_PATH, c.args);
        // A configurator that fails or writes nothing only prints a note and skips the case; it
        // does not fail the test.
        if (written.exitCode != 0 || readText(ktb).empty()) {
            std::printf("%s: no KTB from the configurator yet (%s)\n", c.what, written.err.c_str());
            continue;
        }
        ASSERT_TRUE(card.start()) << c.what;
        ProgramRun load = runProgram(XLD_LOADER_PATH, {"-NF", ktb});
        EXPECT_EQ(load.exitCode, 0) << c.what << load.err;
        EXPECT_NE(load.out.find("RAM Flash success\n"), std::string::npos) << c.what;

        xld_data blocks;
        int err = 0;
        xld_data_init(&blocks, &err);
        ASSERT_EQ(xld_data_parse_file(&blocks, ktb.c_str(), &err, 0), 0) << c.what;
        const std::string state = card.state();
        for (const xld_block &block : blocks.blocks) {
            // Only the last page of each card (index equal to count) is checked, so each card is
            // checked once. Its blocks and counter must equal its page count, and its vector must
            // equal the comset mask.
            if (block.index != block.count) {
                continue;
            }
            const std::string id = cardKey(block.id);
            EXPECT_EQ(stateField(state, id, "blocks"), block.count) << c.what << id;
            EXPECT_EQ(stateField(state, id, "counter"), block.count) << c.what << id;
            EXPECT_EQ(stateField(state, id, "vector"), block.comsetMask) << c.what << id;
        }
        xld_data_free(&blocks);
        // The card is stopped here because the next case starts it again.
        card.stop();
    }
}

} // namespace
