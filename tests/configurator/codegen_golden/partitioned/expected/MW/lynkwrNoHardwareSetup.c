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
    korvanVirtualAddSample (4098, 64);
    korvanVirtualAddSample (4107, 64);
    korvanVirtualAddSample (4097, 64);
    korvanVirtualAddQueue (4106, 64, 4);
}

