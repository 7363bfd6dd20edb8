/* A plain C client of the driver stand-in: two handles on /dev/korvan0, a frame across
 * them, an empty channel and timer 0's events. Exit status 0 when all went as expected;
 * otherwise the first failed check is printed. */
#include "korvan/korvan.h"
#include "korvan/korvanVirtual.h"
#include "korvan/korvutil.h"

#include <stdio.h>
#include <string.h>

/* Returns 1 from main at the first failed condition, printing its text and line; later checks do
   not run. */
#define CHECK(condition)                                                                                     \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            printf("failed: %s (line %d)\n", #condition, __LINE__);                                          \
            return 1;                                                                                        \
        }                                                                                                    \
    } while (0)

int main(void) {
    korvanFd writer, reader;
    korvanU32 err = 0;
    char buffer[32];
    korvanEventsList list;
    korvanU32 id = 0;
    korvanU32 tick = 0;
    uint64_t produced = 0;
    unsigned char frame[KVU_FRAME_BUFFER_SIZE];
    int i;

    /* Two handles on the same card, one by path and one by index 0: a frame written on one is read
       on the other. */
    CHECK(korvanOpen("/dev/korvan0", 0, &writer, &err) == 0);
    CHECK(korvanOpenIndex(0, 0, &reader, &err) == 0);
    CHECK(korvanWrite(writer, 0x1001, 8, "payload", 7, 0, &err) == 7);
    CHECK(korvanRead(reader, 0x1001, 8, buffer, sizeof buffer, 0, &err) == 7);
    CHECK(memcmp(buffer, "payload", 7) == 0);
    /* The frame was taken by the first read, so the channel is now empty: -1 with err 32. */
    CHECK(korvanRead(reader, 0x1001, 8, buffer, sizeof buffer, 0, &err) == -1 && err == 32);

    CHECK(korvanCreateEventsList(reader, 10, &list, &err) == 0);
    CHECK(korvanAddEventInList(reader, list, 21, 1, &err) == 0);
    /* Each of three waits in a row must return event 21, not only the first. */
    for (i = 0; i < 3; ++i) {
        CHECK(korvanWaitEvents(reader, list, 1000, &id, &tick, &produced, &err) == 0);
        CHECK(id == 21);
    }
    /* The event is flushed and the list deleted before the handles are closed. */
    CHECK(korvanFlushEvent(reader, list, 21, &err) == 0);
    CHECK(korvanDeleteEventsList(reader, list, &err) == 0);

    /* Frames the 32 bytes of buffer with kind 2; the result must be 64 bytes long. */
    CHECK(kvu_kor_inner_get_net_rich(frame, sizeof frame, 2, buffer, 32, 1, 1) == 64);
    CHECK(korvanVirtualAddQueue(0x1001, 64, 4) == 0);
    CHECK(korvanClose(writer, &err) == 0);
    CHECK(korvanClose(reader, &err) == 0);
    return 0;
}
