// Loader error codes and their messages: every loader function that can fail returns 1
// and leaves one of these codes in its error out-parameter; main prints the text once.
#ifndef XLD_ERROR_H
#define XLD_ERROR_H

#include <string>
#include <vector>

enum xld_error_code {
    XLD_NO_ERROR = 0,
    XLD_ERR_BAD_SIZE = 1,
    XLD_ERR_NULL_POINTER = 2,
    XLD_ERR_MEMORY = 3,
    XLD_ERR_PCI_INIT = 4,
    XLD_ERR_OPEN_FILE = 5,
    XLD_ERR_BAD_ID = 6,
    XLD_ERR_BAD_FORMAT = 7,
    XLD_ERR_FRAME = 8,
    XLD_ERR_ETH_SEND = 9,
    XLD_ERR_ETH_OPEN = 10,
    XLD_ERR_ETH_RECEIVE = 11,
    XLD_ERR_MAX_ROUTES = 13,
    XLD_ERR_KORVAN_TRANSMIT = 15,
    XLD_ERR_KORVAN_RECEIVE = 16,
    XLD_ERR_CARD_STATE = 17,
    XLD_ERR_CHECK_KTB = 18,
    XLD_ERR_NOT_AVAILABLE = 19,
    XLD_ERR_SPEED_MISMATCH = 20,
    XLD_ERR_CABLE = 21,
    XLD_ERR_FLASH_WRITE = 22,
    XLD_ERR_AUTHENTICATION = 23,
    XLD_ERR_OPERATION = 24
};

// Lines that say where and why an operation failed (the file and the system's reason, the
// line to blame, the device), printed by main after the error line.
using xld_context = std::vector<std::string>;

// The message of a code; codes without one of their own share "unknow error".
const char *xld_error_text(int code);

// Writes the message of a code to the error stream, without a line end.
void xld_print_error(int code);

#endif
