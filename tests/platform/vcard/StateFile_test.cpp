/*
 * Tests the bench state file: renderStateJson writes every card keyed by its id in hex, and
 * writeFileAtomically replaces a file's contents.
 */
#include "vcard/StateFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace korvan::vcard {
namespace {

TEST(StateFile, RendersEveryCardByIdInLowerCaseHex) {
    BenchState bench;
    EXPECT_EQ("{\"cards\": {}}\n", renderStateJson(bench));
    // Every field is written even when it is zero: 0x501's unset flashStamp shows as 0, and
    // 0xabd's stamp 0x1ff as decimal 511.
    CardState &switchCard = bench.cards[0x501];
    switchCard.blocks = 3;
    switchCard.counter = 3;
    switchCard.vector = 49;
    switchCard.equipment = 1;
    switchCard.card = 1;
    switchCard.lastReset = 1;
    CardState &rack = bench.cards[0xabd];
    rack.flashStamp = 0x1ff;
    rack.authenticated = true;
    EXPECT_EQ("{\"cards\": {\"0x501\": {\"blocks\": 3, \"counter\": 3, \"vector\": 49, "
              "\"equipment\": 1, \"card\": 1, \"flashStamp\": 0, \"lastReset\": 1, "
              "\"authenticated\": false}, \"0xabd\": {\"blocks\": 0, \"counter\": 0, "
              "\"vector\": 0, \"equipment\": 0, \"card\": 0, \"flashStamp\": 511, "
              "\"lastReset\": 0, \"authenticated\": true}}}\n",
              renderStateJson(bench));
}

TEST(StateFile, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    char dir[] = "/tmp/korvan-state-XXXXXX";
    // mkdtemp replaces the XXXXXX with a unique name and creates the directory.
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string path = std::string(dir) + "/korvan0.state.json";
    ASSERT_TRUE(writeFileAtomically(path, "first"));
    ASSERT_TRUE(writeFileAtomically(path, "second"));
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ("second", text.str());
    // The shell counts the directory's entries; exactly one means no temporary file was left
    // behind. A missing parent directory makes the write fail.
    EXPECT_EQ(0, std::system((std::string("test $(ls ") + dir + " | wc -l) -eq 1").c_str()));
    EXPECT_FALSE(writeFileAtomically(std::string(dir) + "/missing/state.json", "x"));
    std::system((std::string("rm -rf ") + dir).c_str());
}

} // namespace
} // namespace korvan::vcard
