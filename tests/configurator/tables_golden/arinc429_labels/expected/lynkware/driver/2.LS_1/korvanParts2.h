/* Starts the I/O system on /dev/null, returning KORVAN_ERROR if that fails, then initialises each
   of the NB_IN input and NB_OUT output queues. init_struct sets both poll-list sizes to zero and
   allocates each list for that many entries. */
STATUS korvanIosInit() {
	int i = 0;
	if(iosInit(0, 0, "/dev/null") != OK)
		return KORVAN_ERROR;
	/* With NB_IN and NB_OUT both defined as 0, neither loop runs. */
	for(i = 0; i<NB_IN;i++)
		korvanQueueInit(&queueIn[i]);
	for(i = 0; i<NB_OUT;i++)
		korvanQueueInit(&queueOut[i]);
	return KORVAN_OK;
}
void init_struct(){
	/* The send list carries data from the driver to the application, and the receive list carries
	   data from the application to the driver. */
	sizeListSend = 0;
	sizeListReceive =0;
	listSend = (korvanPollList_t*)malloc(sizeof(korvanPollList_t)*sizeListSend); /* Driver to app | IoREAD*/
	listReceive = (korvanPollList_t*)malloc(sizeof(korvanPollList_t)*sizeListReceive);/* App to driver | IoWRITE*/

}
