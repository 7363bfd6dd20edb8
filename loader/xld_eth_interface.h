// Ethernet transport: one host interface through libpcap, or through packet sockets (-r).
#ifndef XLD_ETH_INTERFACE_H
#define XLD_ETH_INTERFACE_H

#include <cstdint>
#include <string>

constexpr int XLD_ETH_BUFFER_SIZE = 2000;
constexpr int XLD_ETH_NAME_SIZE = 257;

enum xld_speed_result {
    XLD_SPEED_DOWN = 1, // query failed or link down
    XLD_SPEED_UNKNOWN = 2
};

struct xld_eth_handle;

// Opens the interface (a name, or a number: its position in libpcap's list); null on
// failure.
xld_eth_handle *xld_eth_open_handle(int raw, const char *interface);
void xld_eth_close_handle(xld_eth_handle *handle);
// Bytes sent.
int xld_eth_send(xld_eth_handle *handle, const uint8_t *frame, int length);
// Receives one frame and points *frame at it: its length (at most maxSize), 0 when none
// came, -1 on failure.
int xld_eth_recv(xld_eth_handle *handle, const uint8_t **frame, int maxSize);
void xld_eth_release(xld_eth_handle *handle);

void xld_eth_list_interfaces(int raw);
// Copies the name of libpcap's device at that position: 1 found, 0 not.
int xld_eth_get_itf_from_list(unsigned index, char *name);
// Link speed in Mbit/s, or XLD_SPEED_DOWN, or XLD_SPEED_UNKNOWN.
int xld_eth_get_speed(const char *interface, int raw);
// The text's length when every character is a decimal digit, else 0.
size_t isANumber(const char *text);

#endif
