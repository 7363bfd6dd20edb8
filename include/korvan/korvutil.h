/*
 * Frame builders of the korvan utility library.
 *
 * Each builder fills `buffer` (at least KVU_FRAME_BUFFER_SIZE bytes) and returns the
 * frame length, or -1 when the arguments do not fit. The "full" builders make a whole
 * Ethernet frame for the network path; the "inner" builders make the frame written to a
 * card through the PCI driver. The layouts are in docs/frame-format.md and
 * korvutilFrame.h.
 */
#ifndef KORVAN_KORVUTIL_H
#define KORVAN_KORVUTIL_H

#include "korvan.h"

#ifdef __cplusplus
extern "C" {
#endif

#define KVU_FRAME_BUFFER_SIZE 2000

/* Load protocol frame kinds. */
#define KVU_KIND_CONFIG_BLOCK 0
#define KVU_KIND_RESET 1
#define KVU_KIND_MEMORY_READ 2
#define KVU_KIND_RESET_CLEAR 3
#define KVU_KIND_AUTHENTICATION 4
#define KVU_KIND_FLASH_BLOCK 5

#define KVU_TAG_SIZE 16

int kvu_kor_full_get_net_rich(void *buffer, int bufferSize, int kind, const void *payload, int payloadLength,
                              korvanU32 korvanId, korvanU32 sequence, int reserved, int blockIndex,
                              int blockCount);
int kvu_kor_full_get_net_rich3(void *buffer, int bufferSize, int kind, const void *payload, int payloadLength,
                               korvanU32 korvanId, korvanU32 sequence, int reserved, int blockIndex,
                               int blockCount, int isProtected, const void *tag);
int kvu_kor_inner_get_net_rich(void *buffer, int bufferSize, int kind, const void *payload, int payloadLength,
                               int blockIndex, int blockCount);
int kvu_kor_inner_get_net_rich3(void *buffer, int bufferSize, int kind, const void *payload,
                                int payloadLength, int blockIndex, int blockCount, int isProtected,
                                const void *tag);

#ifdef __cplusplus
}
#endif

#endif /* KORVAN_KORVUTIL_H */
