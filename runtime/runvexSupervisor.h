/* The overseer's orders and the runtime's status answers. */
#ifndef RUNVEX_SUPERVISOR_H
#define RUNVEX_SUPERVISOR_H

#ifdef __cplusplus
extern "C" {
#endif

/* System entries of the order word (read) and of the status word (written). */
#define RUNVEX_ORDER_ENTRY 0u
#define RUNVEX_STATUS_ENTRY 1u

/* Reads the overseer's order, moves the cycle state and answers with a status word. */
void update_state(void);

/* The state after an order, and the status that answers it; the order's effect on
 * trigger_step is applied to *triggerStep. */
int runvexNextState(int order, int state, int *triggerStep, int *status);

#ifdef __cplusplus
}
#endif

#endif
