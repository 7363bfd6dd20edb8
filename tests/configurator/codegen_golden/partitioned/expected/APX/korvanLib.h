/* HANDLE FOR 1001*/
SAFEIPC_HANDLE handle0;
/* HANDLE FOR 1002*/
SAFEIPC_HANDLE handle1;
/* safeipc_init must run before the lookups. The result is nonzero only when both handles were
   found nonzero. */
int initApex(void){
	safeipc_init();
	safeipc_lookup("port0_DEST", (SAFEIPC_HANDLE*)&handle0, NULL);
	safeipc_lookup("port0_SOURCE", (SAFEIPC_HANDLE*)&handle1, NULL);
	return (handle0 && handle1);
}
/* Uses the port0_DEST handle, so initApex must have succeeded first. */
int apexReceive1001(char* buffer, int* size){
	return safeipc_receive(handle0, buffer, size, NULL, 0);
}int apexSend1002(char* buffer, int size){
	return safeipc_send(handle1, buffer, size, NULL, 0);
}
