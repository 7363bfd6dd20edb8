/*
 * Default AES-256 master key shared by the loader and the cards of the bench.
 *
 * The loader and korvan_vcard both take another key from a key file; this value is only
 * the default when none is given. Never print or log it.
 */
#ifndef KORVAN_KORVANDEFAULTKEY_H
#define KORVAN_KORVANDEFAULTKEY_H

#define KORVAN_MASTER_KEY_SIZE 32

#ifdef __cplusplus
extern "C" {
#endif

static const unsigned char KORVAN_DEFAULT_MASTER_KEY[KORVAN_MASTER_KEY_SIZE] = {
    0x6b, 0x6f, 0x72, 0x76, 0x61, 0x6e, 0x2d, 0x62, 0x65, 0x6e, 0x63, 0x68, 0x2d, 0x6d, 0x61, 0x73,
    0x74, 0x65, 0x72, 0x2d, 0x6b, 0x65, 0x79, 0x2d, 0x76, 0x31, 0x3a, 0x1f, 0x8e, 0x42, 0xc7, 0x05};

#ifdef __cplusplus
}
#endif

#endif /* KORVAN_KORVANDEFAULTKEY_H */
