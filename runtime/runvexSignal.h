/* Stopping the loop on a signal. */
#ifndef RUNVEX_SIGNAL_H
#define RUNVEX_SIGNAL_H

#ifdef __cplusplus
extern "C" {
#endif

/* SIGINT, SIGHUP, SIGTERM and SIGUSR1 end the loop after the current cycle. */
void register_handler(void);

/* Clears cflag and reports the signal; uses only async-signal-safe calls. */
void sig_handler(int signum);

#ifdef __cplusplus
}
#endif

#endif
