// Value of one hexadecimal digit, -1 for any other character.
#ifndef XLD_HEX_H
#define XLD_HEX_H

inline int xld_hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

#endif
