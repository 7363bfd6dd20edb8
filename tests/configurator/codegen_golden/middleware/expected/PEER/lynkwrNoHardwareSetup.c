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
    korvanVirtualAddSample (8193, 64);
    korvanVirtualAddQueue (8194, 128, 8);
    korvanVirtualAddSample (4099, 256);
    korvanVirtualAddQueue (4100, 128, 1);
}

