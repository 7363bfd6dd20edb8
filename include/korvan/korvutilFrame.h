/*
 * Byte layout of the frames the korvutil builders make and of the answers the cards send
 * back (docs/frame-format.md describes them in prose). Offsets are in bytes; multi-byte
 * numbers are big-endian.
 */
#ifndef KORVAN_KORVUTILFRAME_H
#define KORVAN_KORVUTILFRAME_H

#ifdef __cplusplus
extern "C" {
#endif

/* Inner frame: what is written to a card through the PCI driver, and what the full
 * Ethernet frame carries after its own header. Always a multiple of 8 bytes long. */
#define KVU_INNER_MAGIC_0 0x4B /* 'K' */
#define KVU_INNER_MAGIC_1 0x56 /* 'V' */
#define KVU_INNER_MAGIC_2 0x4C /* 'L' */
#define KVU_INNER_MAGIC_3 0x50 /* 'P' */
#define KVU_INNER_VERSION 1
#define KVU_INNER_OFF_MAGIC 0           /* 4 bytes "KVLP" */
#define KVU_INNER_OFF_VERSION 4         /* 1 byte */
#define KVU_INNER_OFF_KIND 5            /* 1 byte, KVU_KIND_... */
#define KVU_INNER_OFF_FLAGS 6           /* 1 byte */
#define KVU_INNER_OFF_BLOCK_INDEX 8     /* 2 bytes */
#define KVU_INNER_OFF_BLOCK_COUNT 10    /* 2 bytes */
#define KVU_INNER_OFF_PAYLOAD_LENGTH 12 /* 2 bytes, before padding */
#define KVU_INNER_OFF_TAG 16            /* 16 bytes, zero when not protected */
#define KVU_INNER_HEADER_SIZE 32
#define KVU_INNER_FLAG_PROTECTED 0x01
#define KVU_INNER_ALIGN 8

/* Full Ethernet frame: Ethernet header, the card's id and the sequence number, then an
 * inner frame. Padded to the Ethernet minimum. */
#define KVU_ETH_OFF_DESTINATION 0 /* 6 bytes, broadcast */
#define KVU_ETH_OFF_SOURCE 6      /* 6 bytes, KVU_LOADER_MAC */
#define KVU_ETH_OFF_ETHERTYPE 12  /* 2 bytes, KVU_ETHERTYPE */
#define KVU_ETH_OFF_KORVAN_ID 14  /* 4 bytes */
#define KVU_ETH_OFF_SEQUENCE 18   /* 4 bytes */
#define KVU_ETH_OFF_RESERVED 22   /* 2 bytes, the builders' reserved argument */
#define KVU_ETH_OFF_INNER 24
#define KVU_ETH_MIN_FRAME 60
#define KVU_ETHERTYPE 0x0800
#define KVU_LOADER_MAC_INIT                                                                                  \
    { 0x02, 0x4B, 0x56, 0x4C, 0x44, 0x52 }
#define KVU_BROADCAST_MAC_INIT                                                                               \
    { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }

/* Card answers: 128 bytes, read from channel 1279 over PCI, or an Ethernet frame of the
 * same length with the cards' all-zero source address. */
#define KVU_ANSWER_SIZE 128
#define KVU_ANSWER_OFF_KORVAN_ID 14 /* 4 bytes: the answering card */
#define KVU_ANSWER_OFF_SEQUENCE 18  /* 4 bytes: echoed from the request */
#define KVU_ANSWER_OFF_MARKER 56    /* 8 marker bytes */
#define KVU_ANSWER_OFF_BODY 64
#define KVU_ANSWER_BODY_SIZE 32
#define KVU_ANSWER_PROOF_SIZE 48 /* authentication proof at KVU_ANSWER_OFF_BODY */
#define KVU_ANSWER_MARKER_SIZE 8
#define KVU_MARKER_MEMORY 0xDD
#define KVU_MARKER_AUTH 0xAD
/* Layout A (above) needs a frame of at least 80 bytes; its identity numbers are the
 * body's (frame bytes 73 and 81). Cards behind some switches answer over Ethernet in
 * layout B: marker at 88, body at 96, identity numbers at frame bytes 17 and 18, in a
 * frame of at least 112 bytes. */
#define KVU_ANSWER_A_MIN_SIZE 80
#define KVU_ANSWER_B_OFF_MARKER 88
#define KVU_ANSWER_B_OFF_BODY 96
#define KVU_ANSWER_B_OFF_EQUIPMENT 17
#define KVU_ANSWER_B_OFF_CARD 18
#define KVU_ANSWER_B_MIN_SIZE 112
/* Over PCI an authentication answer keeps the memory marker in its last marker byte. */

/* Memory-read request: payload byte 9 selects what the card reports. */
#define KVU_READ_OFF_SELECTOR 9
#define KVU_READ_STATE 4
#define KVU_READ_FLASH 0
#define KVU_READ_VERSION 1

/* 32-byte memory-read answer body. */
#define KVU_STATE_OFF_VECTOR 2  /* 6 bytes */
#define KVU_STATE_OFF_VERSION 4 /* 4 bytes, version answers only */
#define KVU_STATE_OFF_EQUIPMENT 9
#define KVU_STATE_OFF_COUNTER 12 /* 4 bytes */
#define KVU_STATE_OFF_CARD 17
#define KVU_STATE_OFF_FLASH 20 /* 2 bytes: error bits 2..6 and stamp bits 9..8, stamp 7..0 */

/* The older generation's answer to a flash block: body byte 7 is 1 when the block was
 * written, 0 when it was refused. */
#define KVU_FLASH_WRITE_OFF_RESULT 7
#define KVU_FLASH_WRITTEN 1
#define KVU_FLASH_REFUSED 0

#ifdef __cplusplus
}
#endif

#endif /* KORVAN_KORVUTILFRAME_H */
