/* Checks of the AFDX frames read from the card and written by the application. */
#ifndef RUNVEX_FRAME_H
#define RUNVEX_FRAME_H

#include <stddef.h>
#include <stdint.h>

#include "lynkwr/inOutTable.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Offset of the IPv4 header (and of the payload) in an AFDX or Ethernet frame. */
#define RUNVEX_MAC_HEADER_SIZE 14u
/* Smallest IPv4 total length an AFDX frame may carry. */
#define RUNVEX_AFDX_MIN_IP_LENGTH 45u

/* Whether an IPv4 header of size bytes states a total length in [45, payloadSize]. */
int runvexIpLengthFits(const uint8_t *ipHeader, size_t size, uint32_t payloadSize);

/* Checks the IPv4 total length of the frame just read into slot p_write; 0 or -1 (error 3). */
int check_IP_SIZE(inOutTableStrct *table, unsigned index);

/* Checks the AFDX sequence number of the frame just read into slot p_write; 0 or -1 (error 6). */
int check_SN(inOutTableStrct *table, unsigned index);

#ifdef __cplusplus
}
#endif

#endif
