/* Sizes the driver's queues and device table: one input, one output, two devices. */
#define NB_IN 1
#define NB_OUT 1
#define NB_APP 2
t_korvan_queue queueIn[1];
t_korvan_queue queueOut[1];
LOCAL int korvanIosDrvNum[2];
