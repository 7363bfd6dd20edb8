/* The runtime's options: command line, usage and the summary printed before the loop. */
#ifndef RUNVEX_OPT_H
#define RUNVEX_OPT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* nbCycle value for a loop without limit. */
#define RUNVEX_NO_CYCLE_LIMIT 0xFFFFFFFFu

/* typeOfData values. */
#define RUNVEX_DATA_FRAMES 0
#define RUNVEX_DATA_MESSAGES 1
#define RUNVEX_DATA_BOTH 2

typedef struct {
    int supOn;            /* 1: obey the overseer (-z) */
    int clock;            /* 0 processor clock, 1 card timer; from the setup library */
    uint64_t period;      /* cycle period in µs; from the setup library */
    uint64_t delay;       /* µs to wait at the start of every step (-d) */
    uint32_t nbCycle;     /* number of cycles; RUNVEX_NO_CYCLE_LIMIT for no limit */
    int monitoringOn;     /* 1: write the traffic log (-m) */
    int monitoringTimeOn; /* 1: time stamps in the log */
    int typeOfData;       /* RUNVEX_DATA_FRAMES, _MESSAGES or _BOTH */
    char *nameLogFile;
    const char *setup;    /* setup library path (-s) */
    const char *app;      /* application library path (-a) */
} runvexOpt;

/* The options before any argument is read. */
void runvexDefaultOpt(runvexOpt *opt);

/* Reads the command line into opt; 0, or -1 when the usage must be printed. */
int runvexParseOpt(runvexOpt *opt, int argc, char **argv);

/* Defaults, then the command line; prints the usage and exits with 1 on a bad one. */
void runvexSetOpt(runvexOpt *opt, int argc, char **argv);

/* Prints the usage and exits with code 1. */
void runvexDisplayOpt(char **argv);

/* Prints the options the loop runs with. */
void runvexDispCurOpt(char **argv, const runvexOpt *opt);

#ifdef __cplusplus
}
#endif

#endif
