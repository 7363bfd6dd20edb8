// Payload protection: per-card authentication records, AES-256-GCM protection of the
// load blocks and the check of a card's proof.
#ifndef XLD_AES_H
#define XLD_AES_H

#include "xld_data.h"

#include <cstdint>
#include <vector>

constexpr int XLD_AES_KEY_SIZE = 32;
constexpr int XLD_AES_IV_SIZE = 12;
constexpr int XLD_AES_TAG_SIZE = 16;
constexpr int XLD_AES_CHALLENGE_SIZE = 16;
constexpr int XLD_AES_AUTH_REQUEST_SIZE = 128;
constexpr int XLD_AES_RESET_PAYLOAD_SIZE = 96;
constexpr int XLD_AES_PROOF_SIZE = 48;

struct xld_aes {
    uint32_t id = 0;
    uint8_t ivRequest[XLD_AES_IV_SIZE] = {};
    uint8_t ivProof[XLD_AES_IV_SIZE] = {};
    uint8_t ivReset[XLD_AES_IV_SIZE] = {};
    uint8_t masterKey[XLD_AES_KEY_SIZE] = {};
    uint8_t sessionIv[XLD_AES_IV_SIZE] = {};
    uint8_t sessionKey[XLD_AES_KEY_SIZE] = {};
    uint8_t challenge[XLD_AES_CHALLENGE_SIZE] = {};
    uint8_t authRequest[XLD_AES_AUTH_REQUEST_SIZE] = {};
    uint8_t resetPayload[XLD_AES_RESET_PAYLOAD_SIZE] = {};
};

struct xld_aes_list {
    std::vector<xld_aes> records;
    uint32_t count() const { return static_cast<uint32_t>(records.size()); }
};

// The master key the records are made with: the built-in default until replaced.
void xld_aes_set_master_key(const uint8_t key[XLD_AES_KEY_SIZE]);
// Reads a key file of 32 raw bytes or 64 hexadecimal characters (a final line end
// allowed). 0 success; 1 with err 5 (cannot open) or 1 (anything else).
int xld_aes_read_key_file(const char *path, uint8_t key[XLD_AES_KEY_SIZE], int *err);

// AES-256-GCM, 12-byte IV, no additional data. encrypt returns length (writing length
// bytes and the 16-byte tag); decrypt returns the plaintext length after checking the
// tag. Both return -1 on any failure.
int xld_aes_encrypt(const uint8_t *in, int length, const uint8_t *key, const uint8_t *iv, uint8_t *out,
                    uint8_t *tag);
int xld_aes_decrypt(const uint8_t *in, int length, const uint8_t *key, const uint8_t *iv, uint8_t *out,
                    const uint8_t *tag);

// Builds one record per run of consecutive blocks of the same card. 0 success; 1 with
// err 3 (memory) or 8 (random generator or cipher failure).
int xld_aes_init(xld_aes_list **list, xld_data *blocks, int *err);
xld_aes *get_xld_aes_by_id(xld_aes_list *list, uint32_t id);
// Protects in place every block whose card has a record. 0, or 1 with err 8.
int xld_data_encrypt(xld_data *blocks, xld_aes_list *list, int *err);
// 0 when the card's 48-byte proof decrypts and carries the record's challenge, else 1.
int xld_aes_validate_auth_payload(const uint8_t *proof, const xld_aes *record);
void xld_aes_free(xld_aes_list *list);

#endif
