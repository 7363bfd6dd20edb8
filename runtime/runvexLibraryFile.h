/*
 * A library file's own account of its size: the dynamic loader maps the segments a shared
 * object's program headers declare and faults (SIGBUS) on the pages a shorter file lacks,
 * so a truncated library is refused before it is opened.
 */
#ifndef RUNVEX_LIBRARY_FILE_H
#define RUNVEX_LIBRARY_FILE_H

#ifdef __cplusplus
extern "C" {
#endif

/*
 * 0 when path names a 64-bit ELF file shorter than its headers or its segments declare;
 * 1 otherwise, including files that cannot be read or are no ELF files at all (the
 * dynamic loader reports those itself).
 */
int runvexLibraryComplete(const char *path);

#ifdef __cplusplus
}
#endif

#endif
