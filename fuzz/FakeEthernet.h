// A host Ethernet interface whose received frames come from the fuzz input, in place of
// the loader's libpcap transport. Each frame is held in a buffer of exactly its length so
// that a read past the end of a short answer is caught.
#ifndef KORVAN_FUZZ_FAKE_ETHERNET_H
#define KORVAN_FUZZ_FAKE_ETHERNET_H

#include <fuzzer/FuzzedDataProvider.h>

// The frames the next receptions give, cut from the provider; none once it is used up.
void fake_ethernet_script(FuzzedDataProvider *frames);

#endif
