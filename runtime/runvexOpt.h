/* The runtime's options: command line, usage and the summary printed before the loop. */
#ifndef RUNVEX_OPT_H
#define RUNVEX_OPT_H

#include <stddef.h>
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
    const char *setup; /* setup library path (-s) */
    const char *app;   /* application library path (-a) */
} runvexOpt;

/* What a command line asks for. */
typedef enum {
    RUNVEX_COMMAND_RUN = 0,     /* run the application with the options read */
    RUNVEX_COMMAND_USAGE = 1,   /* print the usage: -h, or a command line that cannot run */
    RUNVEX_COMMAND_HELP = 2,    /* --help */
    RUNVEX_COMMAND_VERSION = 3, /* --version */
} runvexCommand;

/* The options before any argument is read. */
void runvexDefaultOpt(runvexOpt *opt);

/*
 * Reads the command line into opt. For RUNVEX_COMMAND_USAGE, problem (size bytes; may be
 * NULL) receives what was wrong, as "unknown option -q", or an empty text when the usage was
 * asked for (-h) or no argument was given.
 */
runvexCommand runvexReadCommandLine(runvexOpt *opt, int argc, char **argv, char *problem, size_t size);

/* Reads the command line into opt; 0, or -1 when it does not run the application. */
int runvexParseOpt(runvexOpt *opt, int argc, char **argv);

/* Defaults, then the command line; what was wrong with it goes to the error stream. */
runvexCommand runvexSetOpt(runvexOpt *opt, int argc, char **argv);

/* Prints the usage on the output stream. */
void runvexDisplayOpt(char **argv);

/* --help: a line on what runvex does, the usage, then the options the usage leaves out. */
void runvexDisplayHelp(char **argv);

/* --version: the program's name and the project's version. */
void runvexDisplayVersion(void);

/* Prints the options the loop runs with. */
void runvexDispCurOpt(char **argv, const runvexOpt *opt);

#ifdef __cplusplus
}
#endif

#endif
