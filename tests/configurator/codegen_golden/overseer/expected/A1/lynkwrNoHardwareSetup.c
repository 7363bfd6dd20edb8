/**
 * \file lynkwrNoHardwareSetup.c
 * \brief Implementation of the no hardware initialization function that initialize the virtual routes 
 * \author Meshwright KORVAN.
 */

#include <stddef.h>
#include "lynkwrNoHardwareSetup.h"

#include "korvanVirtual.h"

/**
 * \brief initialize the virtual routes.
 */
void initNoHardware(void){
    korvanVirtualAddQueue (4097, 64, 1);
    korvanVirtualAddQueue (4098, 64, 1);
}

