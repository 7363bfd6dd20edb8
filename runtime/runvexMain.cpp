/*
 * Entry point: passes the command line to runvexMain and exits with its result.
 */
#include "runvexProgram.h"

int main(int argc, char **argv) { return runvexMain(argc, argv); }
