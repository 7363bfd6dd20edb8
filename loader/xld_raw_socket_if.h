// Linux packet sockets: the transport used instead of libpcap with -r.
#ifndef XLD_RAW_SOCKET_IF_H
#define XLD_RAW_SOCKET_IF_H

#include <cstdint>

constexpr int XLD_RECEIVE_TIMEOUT_MS = 10; // a receive reports no frame after this

// The receiving socket for IPv4-typed frames of one interface, or -1.
int xld_rawsocket_bind(const char *name);
// Sends one frame out of the interface; the number of bytes sent, or -1.
int xld_rawsocket_inject(const uint8_t *frame, int length, const char *name);
// Receives one frame into buffer: its length; 0 when none came within the time-out;
// -1 on failure or for a frame too short to be an answer ("No msg!").
int xld_rawsocket_capture(uint8_t *buffer, int size, int socket);
void xld_rawsocket_close(int socket);
void xld_rawsocket_list_interfaces();

#endif
