/*
 * Maps t_error result codes to fixed texts by indexing a table in code order, with "Unknown error"
 * as the fallback. runvexDispErr writes the chosen text to standard error. The table's positions
 * must stay aligned with the code values, since the code itself is the index.
 */
#include "runvexError.h"

#include <cstdio>
#include <iterator>

namespace {

// This text is used for codes past the end of the table and for the two table positions that have
// no text of their own, so those codes also read as unknown.
const char *const kUnknownError = "Unknown error\n";

// Indexed by t_error.
const char *const kErrorTexts[] = {
    "No error\n",
    "Message not found error\n",
    "Incorrect size of message error\n",
    "Incorrect size of IP frame error\n",
    "Unknown state\n",
    "Hardware read error - No data available\n",
    "Hardware AFDX read error - Sequence number\n",
    "Hardware read error\n",
    "Emptying of the FIFO\n",
    "Hardware write error\n",
    "Written swapping error - Size not multiple of 4 bytes\n",
    "Read swapping error - Size not multiple of 4 bytes\n",
    "Driver open error\n",
    "Driver close error\n",
    kUnknownError,
    "Order already executed error\n",
    "MEF in operational mode error\n",
    "Lynkwr internal error - Pointer invalid argument\n",
    "Lynkwr internal error - Pointer memory error\n",
    "Lynkwr open libsetup error\n",
    "Lynkwr init libsetup error\n",
    "Lynkwr close libsetup error\n",
    "Lynkwr open libapp error\n",
    "Lynkwr init libapp error\n",
    "Lynkwr close libapp error\n",
    "Lynkwr monitoring file error\n",
    "Lynkwr processor clock error\n",
    kUnknownError,
    "\tLynkwr - Timeout korvan timer error\n",
    "\tLynkwr - Clock overflow\n",
    "\tLynkwr - Interruption of korvan timer\n",
    "\tId KorvaN timer error\n",
    "The application missed a data\n",
    "No new message for the application\n",
    "FIFO full\n",
};

} // namespace

extern "C" const char *runvexErrText(t_error error) {
    // Casting to unsigned turns any negative value into a huge one, so the single comparison below
    // rejects both ends. The table holds 35 texts, so code 35 and above gets the unknown text.
    const unsigned code = static_cast<unsigned>(error);
    return code < std::size(kErrorTexts) ? kErrorTexts[code] : kUnknownError;
}

// fputs adds no newline; every text in the table already ends in one.
extern "C" void runvexDispErr(t_error error) { std::fputs(runvexErrText(error), stderr); }
