/**
 * \file lynkwrSetup.h
 * \brief Declaration of the usage tables in/out functions des tables IN/OUT 
 * \author Meshwright KORVAN.
 */

#ifndef LYNKWR_SETUP_H_
#define LYNKWR_SETUP_H_

#include <stddef.h>
#include "inOutTable.h"
#include "lynkwrSVC.h"
#include "lynkwrDefine.h"

/**
 * TIMER parameters
 */
#define NUM_TIMER         1
#define IDT_TIMER         22
#define PERIOD      16000


/**
 * \fn void configInit(void)
 * \brief Initialization function.
 */
        void configInit(void);

        int getNbBufferIn(void);
        int getNbBufferOut(void);
        int getNbBufferSystem(void);

        inOutTableStrct *getTableSys(void);

        timerStrct timerKorvanBis;
        timerStrct  getTimerKorvan(void);

#endif //LYNKWR_SETUP_H_
