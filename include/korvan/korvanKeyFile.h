/*
 * Master key files, read by the loader and by the virtual card: either the 32 raw bytes of the
 * key, or its 64 hexadecimal digits followed by at most one line end ("\n" or "\r\n").
 */
#ifndef KORVAN_KORVANKEYFILE_H
#define KORVAN_KORVANKEYFILE_H

#include "korvanDefaultKey.h"

#include <stddef.h>
#include <string.h>

#define KORVAN_KEY_FILE_HEX_LENGTH (2 * KORVAN_MASTER_KEY_SIZE)

/* Value of one hexadecimal digit, -1 for any other character. */
static inline int korvan_hex_digit_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

static inline int korvan_key_file_ends_hex(const char *text, size_t size) {
    const char *rest = text + KORVAN_KEY_FILE_HEX_LENGTH;
    const size_t restSize = size - KORVAN_KEY_FILE_HEX_LENGTH;
    return restSize == 0 || (restSize == 1 && rest[0] == '\n') ||
           (restSize == 2 && rest[0] == '\r' && rest[1] == '\n');
}

/* 1 with the key written to `key` when the file's text holds a key, else 0. */
static inline int korvan_decode_key_file(const char *text, size_t size,
                                         unsigned char key[KORVAN_MASTER_KEY_SIZE]) {
    size_t i;
    if (size == KORVAN_MASTER_KEY_SIZE) {
        memcpy(key, text, KORVAN_MASTER_KEY_SIZE);
        return 1;
    }
    if (size < KORVAN_KEY_FILE_HEX_LENGTH || !korvan_key_file_ends_hex(text, size))
        return 0;
    for (i = 0; i < KORVAN_MASTER_KEY_SIZE; ++i) {
        const int high = korvan_hex_digit_value(text[2 * i]);
        const int low = korvan_hex_digit_value(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return 0;
        key[i] = (unsigned char)(high * 16 + low);
    }
    return 1;
}

#endif /* KORVAN_KORVANKEYFILE_H */
