// The host's PCI card, open for the length of one operation and closed once at its end.
#ifndef XLD_KORVAN_SESSION_H
#define XLD_KORVAN_SESSION_H

#include "xld_opt_parse.h"

#include <korvan.h>

#include <cstdint>

class xld_korvan_session {
public:
    xld_korvan_session() = default;
    ~xld_korvan_session();
    xld_korvan_session(const xld_korvan_session &) = delete;
    xld_korvan_session &operator=(const xld_korvan_session &) = delete;

    // Opens the card named by the interface text, except in a dry run (err 4 on failure).
    int open(const xld_itf *options, int *err);
    // Reads the card's status after opening (flash loading). 0, or 1 with err 4.
    int readStatus(int *err);
    // Resets the card through the driver (end of a reset operation).
    void resetCard();
    korvanFd fd() const { return fd_; }
    bool isOpen() const { return open_; }

private:
    korvanFd fd_ = -1;
    bool open_ = false;
};

#endif
