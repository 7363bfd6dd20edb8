/*
 * Checks the pool of route identifiers that cloning and copying draw from: the smallest free
 * identifier comes first, a reset refills the pool, withheld identifiers are skipped, and an empty
 * pool stops a copy.
 */
#include "model/Exceptions.h"
#include "model/Route.h"
#include "model/RouteIdPool.h"

#include <gtest/gtest.h>

using namespace mwr;

TEST(RouteIdPool, HandsOutTheSmallestFreeIdentifierFirst) {
    RouteIdPool ids;
    Route source;
    EXPECT_EQ(source.Clone(ids)->korvanId, 0x1001);
    // After 0x1001 is taken, 0xFFFF - 0x1001 = 61438 remain, so the full pool runs from 0x1001 to
    // 0xFFFF.
    ASSERT_EQ(ids.d_availableIdList.size(), 0xFFFFu - 0x1001u);
    EXPECT_EQ(source.Clone(ids)->korvanId, 0x1002);
    // A reset refills the pool before the next identifier is taken.
    ids.resetIdVector();
    Route afterReset;
    EXPECT_EQ(afterReset.Clone(ids)->korvanId, 0x1001);
}

TEST(RouteIdPool, AnEmptyPoolStopsTheCopy) {
    RouteIdPool ids;
    Route source;
    // 61439 takes empty that whole range.
    for (unsigned i = 0; i < 61439; ++i)
        ids.takeId();
    EXPECT_TRUE(ids.d_availableIdList.empty());
    Route target;
    try {
        source.Copy(target, ids);
        ADD_FAILURE() << "copy without identifier";
    } catch (const mwr_read_exception& error) {
        EXPECT_EQ(error.title, "too much routes");
        EXPECT_EQ(error.detail, "Error - No route korvan id available");
    }
}

TEST(RouteIdPool, DocumentIdentifiersAreWithheld) {
    RouteIdPool ids;
    ids.withhold({0x1001, 0x1003});
    EXPECT_EQ(ids.takeId(), 0x1002);
    EXPECT_EQ(ids.takeId(), 0x1004);
}
