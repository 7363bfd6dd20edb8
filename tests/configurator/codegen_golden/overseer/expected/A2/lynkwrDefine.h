/**
 * \file lynkwrDefine.h
 * \brief Structures and global variable definition.
 * \author Meshwright KORVAN
 */

#ifndef LYNKWR_DEFINE_H_
#define LYNKWR_DEFINE_H_

/**

/**
 * \def LYNKWR_KORVAN_PAYLOAD_SIZE
 * \brief Maximum size of the KORVAN payload.
 */
#define LYNKWR_KORVAN_PAYLOAD_SIZE_MAX   6
/**
 * \def LYNKWR_AFDX_PAYLOAD_SIZE_MAX
 * \brief Maximum size of the AFDX payload.
 */
#define LYNKWR_AFDX_PAYLOAD_SIZE_MAX  0
/**
 * \def LYNKWR_ETH_PAYLOAD_SIZE_MAX
 * \brief Maximum size of the Ethernet payload.
 */
#define LYNKWR_ETH_PAYLOAD_SIZE_MAX  0
/// Define KORVAN frame.
        typedef struct {
            unsigned char payload[LYNKWR_KORVAN_PAYLOAD_SIZE_MAX];
            unsigned char padding[2];
        } lynkwr_korvan;

/**
 * \struct ETH
 * \brief Frame definition ETH.
 */
        typedef struct {
            /*MAC*/
            unsigned char MACdest[6];
            unsigned char MACsrc[6];
            unsigned char type[2];
            /*Debut payload*/
            unsigned char payload[LYNKWR_ETH_PAYLOAD_SIZE_MAX];
            /*sequence number*/
            /*CRC*/
            unsigned char	CRC[4];
            /*empty case*/
            unsigned char padding[2];
        } t_eth;

/**
 * \struct AFDX
 * \brief Frame definition AFDX.
 */
        typedef struct {
            /*MAC*/
            unsigned char MACdest[6];
            unsigned char MACsrc[6];
            unsigned char type[2];
            /*Debut payload*/
            unsigned char payload[LYNKWR_AFDX_PAYLOAD_SIZE_MAX];
            /*sequence number*/
            unsigned char SN[1];
            /*CRC*/
            unsigned char	CRC[4];
            /*empty case*/
            unsigned char padding[1];
        } t_afdx;

#endif //LYNKWR_DEFINE_H_
