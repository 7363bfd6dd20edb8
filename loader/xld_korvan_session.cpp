/*
 * Wraps the driver handle of the host's PCI card. open sets open_ only after initKorvanPci
 * succeeds, and readStatus, resetCard and the destructor act only when open_ is set. In a dry run
 * open does nothing, so the other three do nothing either, and readStatus returns 0. The
 * destructor closes the handle once and ignores the driver's error.
 */
#include "xld_korvan_session.h"

#include "xld_error.h"
#include "xld_interface.h"

#include <cstdio>

namespace {
const char kStatusError[] = "korvanGetStatus - korvanError : 0x%08X";
const int kOpenMode = 1;
} // namespace

xld_korvan_session::~xld_korvan_session() {
    if (open_) {
        korvanU32 driverError = 0;
        korvanClose(fd_, &driverError);
    }
}

int xld_korvan_session::open(const xld_itf *options, int *err) {
    if (options->dryRun) {
        return 0;
    }
    if (initKorvanPci(&fd_, options->interfaceName.c_str(), kOpenMode) != 0) {
        *err = XLD_ERR_PCI_INIT;
        return 1;
    }
    open_ = true;
    return 0;
}

int xld_korvan_session::readStatus(int *err) {
    if (!open_) {
        return 0;
    }
    korvanU32 status = 0;
    korvanU32 driverError = 0;
    if (korvanGetStatus(fd_, &status, &driverError) == -1) {
        std::printf(kStatusError, driverError);
        std::putchar('\n');
        *err = XLD_ERR_PCI_INIT;
        return 1;
    }
    return 0;
}

void xld_korvan_session::resetCard() {
    if (open_) {
        korvanU32 driverError = 0;
        korvanReset(fd_, &driverError);
    }
}
