/**
 * \file lynkwrSetup.c
 * \brief Fill the in and out tables .
 * \author Meshwright KORVAN
 */

#include <stddef.h>
#include "lynkwrSetup.h"

/**
 * \brief Memory reservation of the tables.
 */
        inOutTableStrct    tableInBis[2];
        /* Two outputs and two inputs, each with one KORVAN slot, so korvanBuffer holds exactly
           four. */
        inOutTableStrct    tableOutBis[2];
        /* No system entries; getNbBufferSystem returns 0 to match. */
        inOutTableStrct    tableSysBis[0];
        lynkwr_korvan      korvanBuffer[4];


/**
 * \fn void configInit(void)
 * \brief Initialization function.
 */
        void configInit(void)
        {


            /* All four entries use the same 8-byte frame with no header, so payloadSize,
               globalSize and writtenSize are all 8 and payloadOffset is 0. */
            tableOutBis[0].pBufferAddr = &(korvanBuffer[0]);
            tableOutBis[0].typeOfFrm  = TYPE_FRM_KORVAN;
            tableOutBis[0].payloadSize   = 8;
            tableOutBis[0].nbMsgMax      = 1;
            tableOutBis[0].typeOfMsg    = TYPE_MSG_SAMPLING;
            tableOutBis[0].payloadOffset = 0;
            tableOutBis[0].globalSize    = 8;
            tableOutBis[0].writtenSize   = 8;
            /* The output ids 4097 and 4106 are the ids that the driver's init_struct puts in
               listSend. The no-hardware setup registers 4097 as a 64-byte sample and 4106 as a
               four-message queue. */
            tableOutBis[0].korvanId       = 4097;
            sprintf(tableOutBis[0].idt,"toApx");
            memset(tableOutBis[0].pBufferAddr, 0x00, 1 * sizeof(lynkwr_korvan));

            tableOutBis[1].pBufferAddr = &(korvanBuffer[1]);
            tableOutBis[1].typeOfFrm  = TYPE_FRM_KORVAN;
            tableOutBis[1].payloadSize   = 8;
            tableOutBis[1].nbMsgMax      = 1;
            tableOutBis[1].typeOfMsg    = TYPE_MSG_SAMPLING;
            tableOutBis[1].payloadOffset = 0;
            tableOutBis[1].globalSize    = 8;
            tableOutBis[1].writtenSize   = 8;
            tableOutBis[1].korvanId       = 4106;
            sprintf(tableOutBis[1].idt,"toIos");
            memset(tableOutBis[1].pBufferAddr, 0x00, 1 * sizeof(lynkwr_korvan));

            tableInBis[0].pBufferAddr = &(korvanBuffer[2]);
            tableInBis[0].typeOfFrm  = TYPE_FRM_KORVAN;
            tableInBis[0].payloadSize   = 8;
            tableInBis[0].nbMsgMax      = 1;
            tableInBis[0].typeOfMsg    = TYPE_MSG_ONE_READING;
            tableInBis[0].payloadOffset = 0;
            tableInBis[0].globalSize    = 8;
            tableInBis[0].writtenSize   = 8;
            /* The input ids 4098 and 4107 match listReceive in init_struct, and the no-hardware
               setup registers both as 64-byte samples. */
            tableInBis[0].korvanId       = 4098;
            sprintf(tableInBis[0].idt,"fromApx");
            memset(tableInBis[0].pBufferAddr, 0x00, 1 * sizeof(lynkwr_korvan));

            tableInBis[1].pBufferAddr = &(korvanBuffer[3]);
            tableInBis[1].typeOfFrm  = TYPE_FRM_KORVAN;
            tableInBis[1].payloadSize   = 8;
            tableInBis[1].nbMsgMax      = 1;
            tableInBis[1].typeOfMsg    = TYPE_MSG_ONE_READING;
            tableInBis[1].payloadOffset = 0;
            tableInBis[1].globalSize    = 8;
            tableInBis[1].writtenSize   = 8;
            tableInBis[1].korvanId       = 4107;
            sprintf(tableInBis[1].idt,"fromIos");
            memset(tableInBis[1].pBufferAddr, 0x00, 1 * sizeof(lynkwr_korvan));

        /* Filled last from the TIMER macros of lynkwrSetup.h; getTimerKorvan hands out a copy of
           it. */
        timerKorvanBis.typeOfClk = KORVAN_CLOCK;
        timerKorvanBis.numTimerKorvan = NUM_TIMER;
        timerKorvanBis.idTimerKorvan = IDT_TIMER;
        timerKorvanBis.valuePeriod = PERIOD;

    }

    /* Fixed counts that must follow the array sizes above. */
    int getNbBufferIn(void) {return 2;}
    int getNbBufferOut(void) {return 2;}
    int getNbBufferSystem(void) {return 0;}

    inOutTableStrct *getTableSys(void){return tableSysBis;}
    inOutTableStrct *getTableIn( void){return tableInBis;}
    inOutTableStrct *getTableOut(void){return tableOutBis;}
    timerStrct getTimerKorvan(void){return timerKorvanBis;}
