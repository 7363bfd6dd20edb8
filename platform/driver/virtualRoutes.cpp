// No-hardware declarations: the virtual card keeps every channel as an open queue, so a
// declaration only has to be well formed to be accepted.
#include "korvan/korvanVirtual.h"

extern "C" {

int korvanVirtualAddQueue(korvanU32 korvanId, korvanU32 frameSize, korvanU32 depth) {
    return (korvanId == 0 || frameSize == 0 || depth == 0) ? -1 : 0;
}

int korvanVirtualAddSample(korvanU32 korvanId, korvanU32 frameSize) {
    return (korvanId == 0 || frameSize == 0) ? -1 : 0;
}

} // extern "C"
