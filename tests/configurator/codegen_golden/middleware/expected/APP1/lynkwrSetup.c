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
        inOutTableStrct    tableInBis[4];
        // Output and input entries, four each; getNbBufferOut and getNbBufferIn return fixed
        // counts that must stay equal to these sizes.
        inOutTableStrct    tableOutBis[4];
        // Holds no entries, and getNbBufferSystem returns 0 to match, so callers must not index
        // it.
        inOutTableStrct    tableSysBis[0];
        // Frame slots for the KORVAN entries. Each entry owns nbMsgMax consecutive slots, so the
        // eight slots are used as 1 + 1 + 1 + 5 by the entries configInit fills.
        lynkwr_korvan      korvanBuffer[8];
        // Three AFDX slots: one for the output entry and two for the input entry whose nbMsgMax is
        // 2.
        t_afdx      afdxBuffer[3];
        // Two Ethernet slots, one for each ETH entry.
        t_eth      ethBuffer[2];


/**
 * \fn void copyTable()
 * \brief Fill a mac adress from 6 values.
 */
        void copyTable(unsigned char* table, unsigned char var0,unsigned char var1,unsigned char var2,unsigned char var3,unsigned char var4,unsigned char var5){
            // Writes exactly six bytes, so table needs room for six; every call here passes a
            // MACdest or MACsrc field.
            table[0] = var0;
            table[1] = var1;
            table[2] = var2;
            table[3] = var3;
            table[4] = var4;
            table[5] = var5;
        }
/**
 * \fn void configInit(void)
 * \brief Initialization function.
 */
        void configInit(void)
        {

            // Typed views of a frame slot, used only to write the MAC addresses and type bytes
            // once the slot has been cleared.
            t_afdx*       afdxStruct;
            t_eth*       ethStruct;

            // Each entry first gets its slot, then its sizes, and then its slot is zeroed for
            // nbMsgMax frames. The header bytes are written only after the memset, which would
            // otherwise erase them.
            tableOutBis[0].pBufferAddr = &(afdxBuffer[0]);
            tableOutBis[0].typeOfFrm = TYPE_FRM_A664P7;
            tableOutBis[0].payloadSize   = 45;
            // 14 skips the 6 + 6 + 2 bytes of MACdest, MACsrc and type that come before the
            // payload.
            tableOutBis[0].payloadOffset = 14;
            tableOutBis[0].nbMsgMax      = 1;
            tableOutBis[0].typeOfMsg    = TYPE_MSG_SAMPLING;
            // For every AFDX and ETH entry here, globalSize is payloadOffset + payloadSize + 5,
            // for example 14 + 45 + 5 = 64. For KORVAN entries it equals payloadSize.
            tableOutBis[0].globalSize    = 64;
            // In every entry here, writtenSize is globalSize rounded up to a multiple of 4: 64
            // stays 64, while 10 becomes 12 and 83 becomes 84.
            tableOutBis[0].writtenSize   = 64;
            tableOutBis[0].korvanId       = 4097;
            sprintf(tableOutBis[0].idt,"Zafdx");
            memset(tableOutBis[0].pBufferAddr, 0x00, 1 * sizeof(t_afdx));
            //Fill AFDX Frame
            afdxStruct = tableOutBis[0].pBufferAddr;

            copyTable(afdxStruct->MACdest, 0x03, 0x00, 0x00, 0x00, 0x00, 0x21);
            copyTable(afdxStruct->MACsrc, 0x02, 0x00, 0x00, 0x00, 0x00, 0x12);
            afdxStruct->type[0]=0x08; afdxStruct->type[1]=0x00;

            // KORVAN entries carry no Ethernet header, so payloadOffset is 0 and nothing is
            // written into the slot after it is cleared.
            tableOutBis[1].pBufferAddr = &(korvanBuffer[0]);
            tableOutBis[1].typeOfFrm  = TYPE_FRM_KORVAN;
            tableOutBis[1].payloadSize   = 10;
            tableOutBis[1].nbMsgMax      = 1;
            tableOutBis[1].typeOfMsg    = TYPE_MSG_QUEUEING;
            tableOutBis[1].payloadOffset = 0;
            tableOutBis[1].globalSize    = 10;
            tableOutBis[1].writtenSize   = 12;
            // A korvanId can be shared: 8193 here and 8194 below each appear on two entries, and
            // those entries differ in idt.
            tableOutBis[1].korvanId       = 8193;
            sprintf(tableOutBis[1].idt,"KOut_B");
            memset(tableOutBis[1].pBufferAddr, 0x00, 1 * sizeof(lynkwr_korvan));

            tableOutBis[2].pBufferAddr = &(korvanBuffer[1]);
            tableOutBis[2].typeOfFrm  = TYPE_FRM_KORVAN;
            tableOutBis[2].payloadSize   = 8;
            tableOutBis[2].nbMsgMax      = 1;
            tableOutBis[2].typeOfMsg    = TYPE_MSG_SAMPLING;
            tableOutBis[2].payloadOffset = 0;
            tableOutBis[2].globalSize    = 8;
            tableOutBis[2].writtenSize   = 8;
            tableOutBis[2].korvanId       = 8193;
            sprintf(tableOutBis[2].idt,"kOut_a");
            memset(tableOutBis[2].pBufferAddr, 0x00, 1 * sizeof(lynkwr_korvan));

            tableOutBis[3].pBufferAddr = &(ethBuffer[0]);
            tableOutBis[3].typeOfFrm = TYPE_FRM_ETH;
            tableOutBis[3].payloadSize   = 64;
            tableOutBis[3].payloadOffset = 14;
            tableOutBis[3].nbMsgMax      = 1;
            tableOutBis[3].typeOfMsg    = TYPE_MSG_SAMPLING;
            tableOutBis[3].globalSize    = 83;
            tableOutBis[3].writtenSize   = 84;
            tableOutBis[3].korvanId       = 4098;
            sprintf(tableOutBis[3].idt,"Aeth");
            memset(tableOutBis[3].pBufferAddr, 0x00, 1 * sizeof(t_eth));
            //Fill ETH Frame
            ethStruct = tableOutBis[3].pBufferAddr;

            copyTable(ethStruct->MACdest, 0x02, 0x00, 0x00, 0x00, 0x02, 0x0b);
            copyTable(ethStruct->MACsrc, 0x02, 0x00, 0x00, 0x00, 0x01, 0x0a);
            ethStruct->type[0]=0x08; ethStruct->type[1]=0x00;

            tableInBis[0].pBufferAddr = &(afdxBuffer[1]);
            tableInBis[0].typeOfFrm = TYPE_FRM_A664P7;
            tableInBis[0].payloadSize   = 46;
            tableInBis[0].payloadOffset = 14;
            // nbMsgMax 2 makes this entry own afdxBuffer[1] and afdxBuffer[2], which the memset
            // below clears together.
            tableInBis[0].nbMsgMax      = 2;
            tableInBis[0].typeOfMsg    = TYPE_MSG_POLLING;
            tableInBis[0].globalSize    = 65;
            tableInBis[0].writtenSize   = 68;
            tableInBis[0].korvanId       = 4099;
            sprintf(tableInBis[0].idt,"afdxIn");
            memset(tableInBis[0].pBufferAddr, 0x00, 2 * sizeof(t_afdx));

            tableInBis[1].pBufferAddr = &(korvanBuffer[2]);
            tableInBis[1].typeOfFrm  = TYPE_FRM_KORVAN;
            tableInBis[1].payloadSize   = 4;
            tableInBis[1].nbMsgMax      = 1;
            tableInBis[1].typeOfMsg    = TYPE_MSG_ONE_READING;
            tableInBis[1].payloadOffset = 0;
            tableInBis[1].globalSize    = 4;
            tableInBis[1].writtenSize   = 4;
            tableInBis[1].korvanId       = 8194;
            sprintf(tableInBis[1].idt,"in10");
            memset(tableInBis[1].pBufferAddr, 0x00, 1 * sizeof(lynkwr_korvan));

            tableInBis[2].pBufferAddr = &(korvanBuffer[3]);
            tableInBis[2].typeOfFrm  = TYPE_FRM_KORVAN;
            tableInBis[2].payloadSize   = 16;
            // Five messages take korvanBuffer[3] through korvanBuffer[7], the last slot of the
            // array, so raising this count requires a larger korvanBuffer.
            tableInBis[2].nbMsgMax      = 5;
            tableInBis[2].typeOfMsg    = TYPE_MSG_POLLING;
            tableInBis[2].payloadOffset = 0;
            tableInBis[2].globalSize    = 16;
            tableInBis[2].writtenSize   = 16;
            tableInBis[2].korvanId       = 8194;
            sprintf(tableInBis[2].idt,"in2");
            memset(tableInBis[2].pBufferAddr, 0x00, 5 * sizeof(lynkwr_korvan));

            tableInBis[3].pBufferAddr = &(ethBuffer[1]);
            tableInBis[3].typeOfFrm = TYPE_FRM_ETH;
            tableInBis[3].payloadSize   = 17;
            tableInBis[3].payloadOffset = 14;
            tableInBis[3].nbMsgMax      = 1;
            tableInBis[3].typeOfMsg    = TYPE_MSG_ONE_READING;
            tableInBis[3].globalSize    = 36;
            tableInBis[3].writtenSize   = 36;
            tableInBis[3].korvanId       = 4100;
            sprintf(tableInBis[3].idt,"ethIn");
            memset(tableInBis[3].pBufferAddr, 0x00, 1 * sizeof(t_eth));

        // Filled from the NUM_TIMER, IDT_TIMER and PERIOD macros of lynkwrSetup.h. getTimerKorvan
        // returns a copy, so callers see these values only once configInit has run.
        timerKorvanBis.typeOfClk = KORVAN_CLOCK;
        timerKorvanBis.numTimerKorvan = NUM_TIMER;
        timerKorvanBis.idTimerKorvan = IDT_TIMER;
        timerKorvanBis.valuePeriod = PERIOD;

    }

    int getNbBufferIn(void) {return 4;}
    int getNbBufferOut(void) {return 4;}
    int getNbBufferSystem(void) {return 0;}

    // These getters return the arrays themselves: entries stay zero from static storage until
    // configInit fills them, and writes through the pointer are seen by every caller.
    inOutTableStrct *getTableSys(void){return tableSysBis;}
    inOutTableStrct *getTableIn( void){return tableInBis;}
    inOutTableStrct *getTableOut(void){return tableOutBis;}
    timerStrct getTimerKorvan(void){return timerKorvanBis;}
