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
        inOutTableStrct    tableInBis[0];
        /* No input or output entries; getNbBufferIn and getNbBufferOut return 0 to match. */
        inOutTableStrct    tableOutBis[0];
        /* Two system entries, each owning one KORVAN slot of korvanBuffer. */
        inOutTableStrct    tableSysBis[2];
        lynkwr_korvan      korvanBuffer[2];


/**
 * \fn void configInit(void)
 * \brief Initialization function.
 */
        void configInit(void)
        {


            /* System entries get the same fields as KORVAN table entries except typeOfMsg, which
               keeps the zero of its static storage. */
            tableSysBis[0].pBufferAddr = &(korvanBuffer[0]);
            tableSysBis[0].typeOfFrm  = TYPE_FRM_KORVAN;
            tableSysBis[0].payloadSize   = 4;
            tableSysBis[0].nbMsgMax      = 1;
            tableSysBis[0].payloadOffset = 0;
            tableSysBis[0].globalSize    = 4;
            tableSysBis[0].writtenSize   = 4;
            /* 4097 and 4098 are the ids that the matching lynkwrNoHardwareSetup.c registers as
               one-message queues of 64 bytes. */
            tableSysBis[0].korvanId       = 4097;
            sprintf(tableSysBis[0].idt,"order0");
            memset(tableSysBis[0].pBufferAddr, 0x00, 1 * sizeof(lynkwr_korvan));

            tableSysBis[1].pBufferAddr = &(korvanBuffer[1]);
            tableSysBis[1].typeOfFrm  = TYPE_FRM_KORVAN;
            tableSysBis[1].payloadSize   = 4;
            tableSysBis[1].nbMsgMax      = 1;
            tableSysBis[1].payloadOffset = 0;
            tableSysBis[1].globalSize    = 4;
            tableSysBis[1].writtenSize   = 4;
            tableSysBis[1].korvanId       = 4098;
            sprintf(tableSysBis[1].idt,"status0");
            memset(tableSysBis[1].pBufferAddr, 0x00, 1 * sizeof(lynkwr_korvan));

        /* Filled after the tables from the header's TIMER macros: timer 1, id 22, period 16000. */
        timerKorvanBis.typeOfClk = KORVAN_CLOCK;
        timerKorvanBis.numTimerKorvan = NUM_TIMER;
        timerKorvanBis.idTimerKorvan = IDT_TIMER;
        timerKorvanBis.valuePeriod = PERIOD;

    }

    int getNbBufferIn(void) {return 0;}
    int getNbBufferOut(void) {return 0;}
    /* Must equal the size of tableSysBis, since callers get only a bare pointer. */
    int getNbBufferSystem(void) {return 2;}

    inOutTableStrct *getTableSys(void){return tableSysBis;}
    inOutTableStrct *getTableIn( void){return tableInBis;}
    inOutTableStrct *getTableOut(void){return tableOutBis;}
    timerStrct getTimerKorvan(void){return timerKorvanBis;}
