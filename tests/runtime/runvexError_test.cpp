/*
 * Checks the text runvexDispErr prints on standard error for a spread of codes. Named codes print
 * their own line, some with a leading tab, while gaps such as 14, 27 and 35 and the negative code
 * each print Unknown error.
 */
#include <gtest/gtest.h>

#include <string>

#include "runvexError.h"

TEST(RunvexError, Texts) {
    struct Case {
        int code;
        const char *text;
    } cases[] = {
        {0, "No error\n"},
        {1, "Message not found error\n"},
        {5, "Hardware read error - No data available\n"},
        // The code's text only: what a failed open found is told where the open failed.
        {12, "Driver open error\n"},
        {13, "Driver close error\n"},
        {14, "Unknown error\n"},
        {17, "Lynkwr internal error - Pointer invalid argument\n"},
        {19, "Lynkwr open libsetup error\n"},
        {27, "Unknown error\n"},
        {28, "\tLynkwr - Timeout korvan timer error\n"},
        {31, "\tId KorvaN timer error\n"},
        {34, "FIFO full\n"},
        {35, "Unknown error\n"},
        {-1, "Unknown error\n"},
    };
    for (const Case &c : cases) {
        testing::internal::CaptureStderr();
        // The cast to t_error lets numbers without a named value, such as -1, reach the function.
        runvexDispErr(static_cast<t_error>(c.code));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text) << c.code;
    }
}
