/**
 * \file lynkwrNoHardwareSetup.h
 * \brief Declaration of the no hardware initialization functions 
 * \author Meshwright KORVAN.
 */

#ifndef LYNKWR__NOHARDWARE_SETUP_H_
#define LYNKWR__NOHARDWARE_SETUP_H_

void initNoHardware(void);

#endif //LYNKWR__NOHARDWARE_SETUP_H_
