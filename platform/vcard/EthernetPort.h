// The card's Ethernet front end: a raw packet socket on one interface that hands every
// frame to the card logic and sends its answers back.
#ifndef KORVAN_PLATFORM_ETHERNETPORT_H
#define KORVAN_PLATFORM_ETHERNETPORT_H

#include "vcard/VirtualCard.h"

#include <string>

namespace korvan::vcard {

class EthernetPort {
public:
    explicit EthernetPort(VirtualCard &card) : card_(card) {}
    ~EthernetPort();
    EthernetPort(const EthernetPort &) = delete;
    EthernetPort &operator=(const EthernetPort &) = delete;

    bool open(const std::string &interfaceName, std::string &error);
    int fd() const { return fd_; }

    // Takes every frame waiting on the socket.
    void receiveFrames();

private:
    VirtualCard &card_;
    int fd_ = -1;
    int interfaceIndex_ = 0;
};

} // namespace korvan::vcard

#endif
