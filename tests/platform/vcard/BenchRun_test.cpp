/*
 * Checks how hostFolder places a host equipment's folder under the card folder: the name is joined
 * after a slash and spaces are kept. An empty name, a single dot, two dots or any name holding a
 * slash is refused, with the name quoted in the error.
 */
#include "vcard/BenchRun.h"

#include <gtest/gtest.h>

namespace korvan::vcard {
namespace {

TEST(BenchRun, GivesEachHostEquipmentAFolderOfItsOwnInsideTheCardFolder) {
    struct Case {
        std::string equipment;
        std::string expected; // the folder, or the refusal
    };
    const std::vector<Case> cases = {
        {"HOST1", "/cards/HOST1"},
        {"host two", "/cards/host two"},
        {"", "an equipment name that cannot name a folder: "},
        {".", "an equipment name that cannot name a folder: ."},
        {"..", "an equipment name that cannot name a folder: .."},
        {"../HOST1", "an equipment name that cannot name a folder: ../HOST1"},
        {"A/B", "an equipment name that cannot name a folder: A/B"},
    };
    for (const Case &c : cases) {
        std::string error;
        const auto folder = hostFolder("/cards", c.equipment, error);
        EXPECT_EQ(c.expected, folder ? *folder : error) << c.equipment;
    }
}

} // namespace
} // namespace korvan::vcard
