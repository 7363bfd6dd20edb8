/* Presence check of a PCI korvan card, offered to the loaded libraries. */
#ifndef RUNVEX_PCI_H
#define RUNVEX_PCI_H

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when the PCI bus lists at least one korvan card, else -1 (the reason is printed). */
int runvexCheckPCi(void);

#ifdef __cplusplus
}
#endif

#endif
