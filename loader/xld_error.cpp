/*
 * Maps the loader's error codes to readable messages through a fixed table searched in order, and
 * prints such a message to standard error.
 */
#include "xld_error.h"

#include <cstdio>

namespace {

struct ErrorText {
    int code;
    const char *text;
};

const ErrorText kErrorTexts[] = {
    {XLD_NO_ERROR, "No error"},
    {XLD_ERR_BAD_SIZE, "Bad size"},
    {XLD_ERR_NULL_POINTER, "Null pointer"},
    {XLD_ERR_MEMORY, "Memory error"},
    {XLD_ERR_PCI_INIT, "Cannot init Norvik PCI card"},
    {XLD_ERR_OPEN_FILE, "Cannot open file"},
    {XLD_ERR_BAD_ID, "Bad korvan id"},
    {XLD_ERR_BAD_FORMAT, "Badly formated file"},
    {XLD_ERR_FRAME, "Cannot generate the frame"},
    {XLD_ERR_ETH_SEND, "Eth send error"},
    {XLD_ERR_ETH_OPEN, "Eth open error"},
    {XLD_ERR_ETH_RECEIVE, "Eth receive error"},
    {XLD_ERR_MAX_ROUTES, "The number of maximum routes have been reached"},
    {XLD_ERR_KORVAN_TRANSMIT, "Korvan transmit error"},
    {XLD_ERR_KORVAN_RECEIVE, "Korvan receive error"},
    {XLD_ERR_CARD_STATE, "Error during the reading of the state of the card"},
    {XLD_ERR_CHECK_KTB, "Error during the check of the ktb"},
    {XLD_ERR_NOT_AVAILABLE,
     "The current operation is not available on windows (Load over korvan, socket Raw)"},
    {XLD_ERR_SPEED_MISMATCH,
     "The speed between the configuration emitter and the first switch to receive it is not "
     "consistent, please fix it before continuing."},
    {XLD_ERR_CABLE, "The ethernet cable may not be connected"},
    {XLD_ERR_FLASH_WRITE, "Error during the write of the flash"},
    {XLD_ERR_AUTHENTICATION, "Error during the authentication with the hardware"},
};

// Returned for any code missing from the table, so xld_error_text never gives null and its result
// can always be printed.
const char kUnknownError[] = "unknow error";

} // namespace

const char *xld_error_text(int code) {
    // Linear search: the first entry whose code matches gives the text.
    for (const ErrorText &entry : kErrorTexts) {
        if (entry.code == code) {
            return entry.text;
        }
    }
    return kUnknownError;
}

// No newline is added, so the caller must end the line.
void xld_print_error(int code) { std::fputs(xld_error_text(code), stderr); }
