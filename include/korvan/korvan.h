/*
 * Card driver interface of the korvan PCI card.
 *
 * Every call ends with an error out-parameter; a call that fails leaves a non-zero
 * code there. This build talks to a virtual card (korvan_vcard) instead of a kernel
 * driver, see docs/virtual-card.md.
 */
#ifndef KORVAN_KORVAN_H
#define KORVAN_KORVAN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int korvanFd;
typedef uint32_t korvanU32;

/* Opaque handle of an events list created on a card. */
typedef struct korvanEventsListS *korvanEventsList;

/* Error codes left in the err out-parameter. */
#define KORVAN_ERR_NONE 0u
#define KORVAN_ERR_FAILED 1u       /* the card refused the request */
#define KORVAN_ERR_NO_DEVICE 2u    /* no such card (open) */
#define KORVAN_ERR_BAD_HANDLE 3u   /* handle or events list not open */
#define KORVAN_ERR_BAD_ARGUMENT 4u /* null pointer, unknown kind, frame too large */
#define KORVAN_ERR_LINK_LOST 5u    /* the card stopped answering */
#define KORVAN_ERR_NO_FRAME 32u    /* read: no frame waiting on the channel */
#define KORVAN_ERR_WAIT_INTERRUPTED 0x10000003u
#define KORVAN_ERR_WAIT_TIMEOUT 0x10000004u
#define KORVAN_ERR_EVENT_OVERFLOW 0x10000012u

/* Timeout of korvanWaitEvents that never expires. */
#define KORVAN_WAIT_FOREVER 0xFFFFFFFFu

/* Frame kind used for every read and write. */
#define KORVAN_KIND_FRAME 8u

/* Channel on which the cards send their answers, and its event id. */
#define KORVAN_ANSWER_CHANNEL 0x4FFu

/* Card timer T raises event KORVAN_TIMER_EVENT_BASE + T. */
#define KORVAN_TIMER_EVENT_BASE 21u

int korvanOpen(const char *deviceName, int flags, korvanFd *fd, korvanU32 *err);
int korvanOpenIndex(int cardIndex, int flags, korvanFd *fd, korvanU32 *err);
int korvanClose(korvanFd fd, korvanU32 *err);
int korvanReset(korvanFd fd, korvanU32 *err);
int korvanGetStatus(korvanFd fd, korvanU32 *status, korvanU32 *err);

int korvanWrite(korvanFd fd, korvanU32 korvanId, korvanU32 kind, const void *buffer, korvanU32 size,
                korvanU32 flags, korvanU32 *err);
int korvanRead(korvanFd fd, korvanU32 korvanId, korvanU32 kind, void *buffer, korvanU32 size, korvanU32 flags,
               korvanU32 *err);

int korvanCreateEventsList(korvanFd fd, korvanU32 capacity, korvanEventsList *list, korvanU32 *err);
int korvanAddEventInList(korvanFd fd, korvanEventsList list, korvanU32 eventId, korvanU32 mode,
                         korvanU32 *err);
int korvanFlushEvent(korvanFd fd, korvanEventsList list, korvanU32 eventId, korvanU32 *err);
int korvanWaitEvents(korvanFd fd, korvanEventsList list, korvanU32 timeoutMs, korvanU32 *eventId,
                     korvanU32 *eventData, uint64_t *productionTime, korvanU32 *err);
int korvanGetQueuedEventsNumber(korvanFd fd, korvanEventsList list, korvanU32 *count, korvanU32 *err);
int korvanDeleteEventsList(korvanFd fd, korvanEventsList list, korvanU32 *err);

#ifdef __cplusplus
}
#endif

#endif /* KORVAN_KORVAN_H */
