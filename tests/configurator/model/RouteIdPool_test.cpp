#include "model/Exceptions.h"
#include "model/Route.h"

#include <gtest/gtest.h>

using namespace mwr;

TEST(RouteIdPool, HandsOutTheSmallestFreeIdentifierFirst) {
    Route::resetIdVector();
    Route source;
    ASSERT_EQ(Route::d_availableIdList.size(), 0xFFFFu - 0x1001u + 1u);
    EXPECT_EQ(source.Clone()->korvanId, 0x1001);
    EXPECT_EQ(source.Clone()->korvanId, 0x1002);
    // A reset refills the pool at the next route constructed.
    Route::resetIdVector();
    Route afterReset;
    EXPECT_EQ(afterReset.Clone()->korvanId, 0x1001);
}

TEST(RouteIdPool, AnEmptyPoolStopsTheCopy) {
    Route::resetIdVector();
    Route source;
    for (unsigned i = 0; i < 61439; ++i)
        Route::takeId();
    EXPECT_TRUE(Route::d_availableIdList.empty());
    Route target;
    try {
        source.Copy(target);
        ADD_FAILURE() << "copy without identifier";
    } catch (const mwr_read_exception& error) {
        EXPECT_EQ(error.title, "too much routes");
        EXPECT_EQ(error.detail, "Error - No route korvan id available");
    }
    Route::resetIdVector();
}
