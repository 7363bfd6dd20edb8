/* HANDLE FOR 100a*/
int fd0;
/* HANDLE FOR 100b*/
int fd1;
/* Returns 1 only when both opens give a descriptor above 0, and 0 otherwise. */
int initIos(void){
	fd0 = open("/dev/korvan0", O_RDWR);
	fd1 = open("/dev/korvan1", O_RDWR);
	return ((fd0> 0) && (fd1> 0));
}
int iosReceive100a(char* buffer, int size){
	return read(fd0, buffer, size);
}int iosSend100b(char* buffer, int size){
	return write(fd1, buffer, size);
}
