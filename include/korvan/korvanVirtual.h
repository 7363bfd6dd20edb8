/*
 * No-hardware mode of the card driver: declares the routes an application uses so that
 * it can run without a card. Generated setup sources call these.
 */
#ifndef KORVAN_KORVANVIRTUAL_H
#define KORVAN_KORVANVIRTUAL_H

#include "korvan.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A route read or written as a queue of `depth` frames of at most `frameSize` bytes. */
int korvanVirtualAddQueue(korvanU32 korvanId, korvanU32 frameSize, korvanU32 depth);
/* A route holding a single sample of at most `frameSize` bytes. */
int korvanVirtualAddSample(korvanU32 korvanId, korvanU32 frameSize);

#ifdef __cplusplus
}
#endif

#endif /* KORVAN_KORVANVIRTUAL_H */
