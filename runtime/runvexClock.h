/* Time conversions of the cyclic loop. */
#ifndef RUNVEX_CLOCK_H
#define RUNVEX_CLOCK_H

#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

void usToTimespec(struct timespec *ts, uint64_t us);
void nsToTimespec(struct timespec *ts, uint64_t ns);
/* (end - begin) in nanoseconds. */
int64_t system_elapse(const struct timespec *begin, const struct timespec *end);

#ifdef __cplusplus
}
#endif

#endif
