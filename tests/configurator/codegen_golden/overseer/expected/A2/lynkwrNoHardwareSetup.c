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
    korvanVirtualAddQueue (4099, 64, 1);
    korvanVirtualAddQueue (4100, 64, 1);
    korvanVirtualAddSample (8193, 64);
}

