// Value of one hexadecimal digit, -1 for any other character.
#ifndef XLD_HEX_H
#define XLD_HEX_H

#include <korvanKeyFile.h>

inline int xld_hex_value(char c) { return korvan_hex_digit_value(c); }

#endif
