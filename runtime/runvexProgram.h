/* The runtime program: start-up, cyclic loop and clean-up of one application. */
#ifndef RUNVEX_PROGRAM_H
#define RUNVEX_PROGRAM_H

#ifdef __cplusplus
extern "C" {
#endif

/* Runs the program; returns its exit code (0, or -1 when any step failed). */
int runvexMain(int argc, char **argv);

#ifdef __cplusplus
}
#endif

#endif
