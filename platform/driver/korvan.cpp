#include "korvan/korvan.h"
#include "korvan/korvanVirtual.h"

namespace {
int fail(korvanU32 *err)
{
    if (err) *err = KORVAN_ERR_FAILED;
    return -1;
}
}

extern "C" {
int korvanOpen(const char *, int, korvanFd *, korvanU32 *err) { return fail(err); }
int korvanOpenIndex(int, int, korvanFd *, korvanU32 *err) { return fail(err); }
int korvanClose(korvanFd, korvanU32 *err) { return fail(err); }
int korvanReset(korvanFd, korvanU32 *err) { return fail(err); }
int korvanGetStatus(korvanFd, korvanU32 *, korvanU32 *err) { return fail(err); }
int korvanWrite(korvanFd, korvanU32, korvanU32, const void *, korvanU32, korvanU32,
                korvanU32 *err) { return fail(err); }
int korvanRead(korvanFd, korvanU32, korvanU32, void *, korvanU32, korvanU32, korvanU32 *err)
{ return fail(err); }
int korvanCreateEventsList(korvanFd, korvanU32, korvanEventsList *, korvanU32 *err)
{ return fail(err); }
int korvanAddEventInList(korvanFd, korvanEventsList, korvanU32, korvanU32, korvanU32 *err)
{ return fail(err); }
int korvanFlushEvent(korvanFd, korvanEventsList, korvanU32, korvanU32 *err) { return fail(err); }
int korvanWaitEvents(korvanFd, korvanEventsList, korvanU32, korvanU32 *, korvanU32 *,
                     uint64_t *, korvanU32 *err) { return fail(err); }
int korvanGetQueuedEventsNumber(korvanFd, korvanEventsList, korvanU32 *, korvanU32 *err)
{ return fail(err); }
int korvanDeleteEventsList(korvanFd, korvanEventsList, korvanU32 *err) { return fail(err); }
int korvanVirtualAddQueue(korvanU32, korvanU32, korvanU32) { return 0; }
int korvanVirtualAddSample(korvanU32, korvanU32) { return 0; }
}
