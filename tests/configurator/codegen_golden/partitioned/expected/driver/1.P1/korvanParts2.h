/* Connects two I/O devices to the card's generic transfer routines, both using index 0.
   /dev/korvan0 can only be read, through korvanIosReadGeneric, and /dev/korvan1 can only be
   written, through korvanIosWriteGeneric. korvanIosInit sets up the I/O system, installs one
   driver per device, adds the devices and only then initialises the NB_IN and NB_OUT queues.
   init_struct builds the send and receive poll lists, pairing each route id with either a named
   port or one of the PCI/IOS callbacks defined here. */
ssize_t korvanIosRead0(void *pDrvCtrl, char *buffer, size_t maxBytes){
	return (UINT32)	korvanIosReadGeneric(buffer, maxBytes, 0);
}


int korvanPciToIos0(char *buffer, size_t maxBytes){
	return korvanPciToIosGeneric(buffer, maxBytes, 0);
}

void* korvanIosOpen0(void *pDevHdr,	const char *fileName, int flags,int mode){
	printf("korvan IosOpen0.\n");
	return (void*)pDevHdr;
}

int korvanIosClose0(void *pDrvCtrl){
	printf("korvan IosClose0.\n");
	return KORVAN_ERROR;
}

ssize_t korvanIosWrite1(void *pDrvCtrl, char *buffer, size_t maxBytes){
	return (UINT32)	korvanIosWriteGeneric(buffer, maxBytes, 0);
}


int korvanLastIosToPci0(char *buffer, size_t maxBytes){
	return korvanLastIosToPciGeneric(buffer, maxBytes, 0);
}

void* korvanIosOpen1(void *pDevHdr,	const char *fileName, int flags,int mode){
	printf("korvan IosOpen0.\n");
	return (void*)pDevHdr;
}

int korvanIosClose1(void *pDrvCtrl){
	printf("korvan IosClose0.\n");
	return KORVAN_ERROR;
}

DEV_HDR mydev0;
DEV_HDR mydev1;
STATUS korvanIosInit() {
	int i = 0;
	/* Makes room for the two drivers installed below. If this fails, init returns before any
	   driver is installed. */
	if(iosInit(2, 2, "/dev/null") != OK)
		return KORVAN_ERROR;
	/* The slots run create, delete, open, close, read, write, ioctl, so /dev/korvan0 gets a read
	   routine and no write routine; /dev/korvan1 below is the reverse. */
	korvanIosDrvNum[0] = iosDrvInstall ( 
			(FUNCPTR)  NULL,
			(FUNCPTR)  NULL,
			(FUNCPTR)   korvanIosOpen0, 
			(FUNCPTR)   korvanIosClose0, 
			(FUNCPTR)   korvanIosRead0, 
			(FUNCPTR)   NULL, 
			(FUNCPTR)   NULL
	);

	/* The device is added only if the install returned a driver number. Either failure ends init
	   before the queues are initialised. */
	if ((korvanIosDrvNum[0] == KORVAN_ERROR) || (KORVAN_ERROR == iosDevAdd (&(mydev0), "/dev/korvan0", korvanIosDrvNum[0]))) { 
		printf("Error iosDevAdd\n");
		return KORVAN_ERROR;
	}
	korvanIosDrvNum[1] = iosDrvInstall ( 
			(FUNCPTR)  NULL,
			(FUNCPTR)  NULL,
			(FUNCPTR)   korvanIosOpen1, 
			(FUNCPTR)   korvanIosClose1, 
			(FUNCPTR)   NULL, 
			(FUNCPTR)   korvanIosWrite1, 
			(FUNCPTR)   NULL
	);

	if ((korvanIosDrvNum[1] == KORVAN_ERROR) || (KORVAN_ERROR == iosDevAdd (&(mydev1), "/dev/korvan1", korvanIosDrvNum[1]))) { 
		printf("Error iosDevAdd\n");
		return KORVAN_ERROR;
	}
	for(i = 0; i<NB_IN;i++)
		korvanQueueInit(&queueIn[i]);
	for(i = 0; i<NB_OUT;i++)
		korvanQueueInit(&queueOut[i]);
	return KORVAN_OK;
}
void init_struct(){
	/* The counts are set before the allocations because both allocations are sized from them. */
	sizeListSend = 2;
	sizeListReceive =2;
	listSend = (korvanPollList_t*)malloc(sizeof(korvanPollList_t)*sizeListSend); /* Driver to app | IoREAD*/
	listReceive = (korvanPollList_t*)malloc(sizeof(korvanPollList_t)*sizeListReceive);/* App to driver | IoWRITE*/

	listSend[0].id=4097;
	listSend[0].size=64;
	listSend[0].type=KORVAN_APEX;
	listSend[0].name="port0_SOURCE";
	/* APEX entries are reached by the same port names that the APX library looks up, and their
	   handle starts NULL. */
	listSend[0].handle=NULL;

	listReceive[0].id=4098;
	listReceive[0].size=64;
	listReceive[0].type=KORVAN_APEX;
	listReceive[0].name="port0_DEST";
	listReceive[0].handle=NULL;

	/* IOS entries have an empty name and a callback f instead of a handle. Route 4106 is paired
	   with korvanPciToIos0 and route 4107 with korvanLastIosToPci0. */
	listSend[1].id=4106;
	listSend[1].size=64;
	listSend[1].type=KORVAN_IOS;
	listSend[1].name="";
	listSend[1].f=korvanPciToIos0;

	listReceive[1].id=4107;
	listReceive[1].size=64;
	listReceive[1].type=KORVAN_IOS;
	listReceive[1].name="";
	listReceive[1].f=korvanLastIosToPci0;

}
