/* Fixes the input, output and application counts at zero, so the queue and driver-number arrays
   hold no entries. */
#define NB_IN 0
#define NB_OUT 0
#define NB_APP 0
t_korvan_queue queueIn[0];
t_korvan_queue queueOut[0];
LOCAL int korvanIosDrvNum[0];
