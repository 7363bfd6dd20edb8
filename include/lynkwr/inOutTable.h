/**
 * \file inOutTable.h
 * \brief Message tables, clock description and result codes shared by runvex, the
 *        generated setup libraries and the application libraries.
 *
 * The setup libraries are compiled against this header and loaded by runvex at run time,
 * so the field order and widths of the records below are binding.
 */

#ifndef LYNKWR_IN_OUT_TABLE_H_
#define LYNKWR_IN_OUT_TABLE_H_

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>  /* sprintf, used by the generated setup sources */
#include <string.h> /* memset, used by the generated setup sources */

#include "lynkwrSVC.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Same definitions as the card driver's own header (identical typedefs may be repeated). */
typedef uint32_t korvanU32;
typedef int kvu_handle;

/** Values of timerStrct.typeOfClk. */
#define PROC_CLOCK 0
#define KORVAN_CLOCK 1

/** How an entry is read from or written to the card. */
typedef enum {
    TYPE_MSG_POLLING = 0,     /**< input: every waiting frame each cycle, into a FIFO */
    TYPE_MSG_ONE_READING = 1, /**< input: one frame per cycle */
    TYPE_MSG_SAMPLING = 2,    /**< output: written every cycle once set */
    TYPE_MSG_QUEUEING = 3     /**< output: written once per application write */
} t_type_msg;

/** Frame kind of an entry. */
typedef enum { TYPE_FRM_A664P7 = 0, TYPE_FRM_KORVAN = 1, TYPE_FRM_ETH = 2 } t_type_frm;

/** Result codes of the runtime; runvexDispErr writes their texts. */
typedef enum {
    RUNVEX_NO_ERROR = 0,
    RUNVEX_INDEX_NOT_FOUND = 1,
    RUNVEX_INCORRECT_SIZE_PAYLOAD = 2,
    RUNVEX_INCORRECT_SIZE_IP_FRAME = 3,
    RUNVEX_UNKNOWN_STATE = 4,
    RUNVEX_NO_FRAME = 5,
    RUNVEX_AFDX_SN_ERROR = 6,
    RUNVEX_ERROR_KORVAN_READ = 7,
    RUNVEX_EMPTY_FIFO = 8,
    RUNVEX_ERROR_KORVAN_WRITE = 9,
    RUNVEX_ERROR_SWAP_WRITE = 10,
    RUNVEX_ERROR_SWAP_READ = 11,
    RUNVEX_ERROR_KORVAN_INIT = 12,
    RUNVEX_ERROR_KORVAN_RESET = 13,
    RUNVEX_ERROR_KORVAN_EVENT = 14,
    RUNVEX_NO_NEW_ORDER = 15,
    RUNVEX_ORDER_OPE = 16,
    RUNVEX_INVALID_ARG = 17,
    RUNVEX_MEMORY_ERROR = 18,
    RUNVEX_ERROR_OPEN_SETUP_LIB = 19,
    RUNVEX_ERROR_INIT_SETUP_LIB = 20,
    RUNVEX_ERROR_CLOSE_SETUP_LIB = 21,
    RUNVEX_ERROR_OPEN_APP_LIB = 22,
    RUNVEX_ERROR_INIT_APP_LIB = 23,
    RUNVEX_ERROR_CLOSE_APP_LIB = 24,
    RUNVEX_ERROR_MONITOR_FILE = 25,
    RUNVEX_ERROR_PERIOD = 26,
    RUNVEX_ERROR_IO_CARD = 27,
    RUNVEX_TIMEOUT_KORVAN_TIMER = 28,
    RUNVEX_CLK_OVERFLOW = 29,
    RUNVEX_INTERRUPT_KORVAN_TIMER = 30,
    RUNVEX_TIMER_KORVAN_ERROR = 31,
    RUNVEX_ERROR_DATA_LOST = 32,
    RUNVEX_ERROR_NO_MSG = 33,
    RUNVEX_FIFO_FULL = 34
} t_error;

/** Orders the overseer writes into the order word. */
typedef enum {
    SUPERVISOR_ORDERS = 0x2000,
    DO_LOAD = 0x2001,
    DO_UNLOAD = 0x2002,
    DO_INIT = 0x2003,
    DO_RUN = 0x2004,
    DO_STEP = 0x2005,
    DO_PAUSE = 0x2006,
    DO_RESET = 0x2007,
    GET_STATUS = 0x2008
} t_sup_order;

/** Status words the runtime answers to the overseer. */
typedef enum {
    LYNKWARE_STATUS = 0x3000,
    READY_STATUS = 0x100,
    BUSY_STATUS = 0x200,
    ERROR_STATUS = 0x300,
    IN_STANDBY = 0x3100,
    LOAD_SUCCESS = 0x3101,
    IN_PAUSE = 0x3106,
    IN_RUN = 0x3204,
    IN_STEP = 0x3204, /* a step reports the same status as a run */
    LOAD_ERROR = 0x3301,
    INIT_ERROR = 0x3303,
    RUN_ERROR = 0x3304
} t_sup_status;

/** One message of a table; the table is an array of them. */
typedef struct {
    void *pBufferAddr;             /**< first frame slot; slots follow every writtenSize bytes */
    uint32_t payloadSize;          /**< payload bytes of the message */
    uint32_t payloadOffset;        /**< payload offset in a frame: 0 korvan, 14 AFDX and Ethernet */
    uint32_t writtenSize;          /**< bytes exchanged with the card per frame (multiple of 4) */
    uint32_t globalSize;           /**< bytes of a whole frame */
    korvanU32 korvanId;            /**< channel of the message's route on the card */
    char idt[255];                 /**< message name, the key applications use */
    kvu_handle fd;                 /**< card handle of this entry */
    t_runvexSVC svc;               /**< services run after every application write */
    int actrlMemfd;                /**< unused */
    char pSMFilePath[255];         /**< unused */
    unsigned int shMemoryPosition; /**< unused */
    t_type_msg typeOfMsg;
    t_type_frm typeOfFrm;
    int nbMsgMax;        /**< slots: FIFO depth of a polled input, else 1 */
    int p_read;          /**< FIFO read position */
    int p_write;         /**< FIFO write position */
    int firstCall;       /**< 1 once a frame was read (input) or a value written (output) */
    t_error appError;    /**< result of the last application access */
    t_error hardError;   /**< result of the last card access */
    uint8_t SN;          /**< sequence number of the last AFDX frame read */
    uint8_t SN_old;      /**< the sequence number before it */
    uint8_t flagToWrite; /**< 1 while a queueing output holds an unsent value */
    int flag_check_SN;   /**< 1 once the first AFDX frame was seen */
} inOutTableStrct;

/** The application's clock. */
typedef struct {
    int typeOfClk;          /**< PROC_CLOCK or KORVAN_CLOCK */
    uint8_t numTimerKorvan; /**< number of the card timer */
    uint8_t idTimerKorvan;  /**< event id of the card timer */
    uint64_t valuePeriod;   /**< period in microseconds */
} timerStrct;

/* Accessors handed to the application library's bindFunc. */
typedef void (*f_mic_disp)(t_error error);
typedef t_error (*f_mic_init)(const char *idt, unsigned *pError);
typedef t_error (*f_mic_read)(const char *idt, size_t size, void *data, unsigned *pError);
typedef t_error (*f_mic_write)(const char *idt, size_t size, void *data, unsigned *pError);
typedef t_error (*f_mic_reset)(const char *idt, unsigned *pError);

/* Entry points of an application library. */
typedef void (*f_bindFunc)(f_mic_disp, f_mic_init, f_mic_read, f_mic_write, f_mic_reset);
typedef void (*f_app_entry)(void);

#ifdef __cplusplus
}
#endif

#endif /* LYNKWR_IN_OUT_TABLE_H_ */
