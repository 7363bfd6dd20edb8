#include "runvexVistasplus.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runvexCard.h"
#include "runvexFrame.h"
#include "runvexNameIndex.h"
#include "runvexState.h"

namespace {

// Positions of a table's entries in strcmp order of their names (table order among equals),
// and the names already found there: an application names the same messages every cycle, and
// a found name is answered again without searching (the search would give the same place).
// Names that are not found are searched each time, so the memory stays bounded by the table.
struct NameIndex {
    const inOutTableStrct *table = nullptr;
    int count = -1;
    std::vector<unsigned> order;
    std::unordered_map<std::string_view, unsigned> found; // name -> position in order

    void build(const inOutTableStrct *t, int n) {
        table = t;
        count = n;
        order.clear();
        found.clear();
        for (int i = 0; t && i < n; ++i)
            order.push_back(static_cast<unsigned>(i));
        std::stable_sort(order.begin(), order.end(),
                         [t](unsigned a, unsigned b) { return std::strcmp(t[a].idt, t[b].idt) < 0; });
    }
};

NameIndex inputIndex;
NameIndex outputIndex;

// The entry of idt in one table, or null; *pError gets the lookup's code.
inOutTableStrct *findIn(NameIndex &index, inOutTableStrct *table, int count, const char *idt,
                        unsigned *pError) {
    if (index.table != table || index.count != count)
        index.build(table, count);
    if (idt) {
        const auto known = index.found.find(idt);
        if (known != index.found.end()) {
            if (pError)
                *pError = RUNVEX_NO_ERROR;
            return &table[index.order[known->second]];
        }
    }
    const unsigned n = static_cast<unsigned>(index.order.size());
    unsigned position = 0;
    unsigned code = RUNVEX_INVALID_ARG;
    const auto nameAt = [&](unsigned i) { return table[index.order[i]].idt; };
    const int found = runvex::searchByName(n, nameAt, idt, 0, n - 1, &position, &code);
    if (pError)
        *pError = code;
    if (found != 0)
        return nullptr;
    // Keyed by the table's own copy of the name, which lives as long as the index.
    index.found.emplace(table[index.order[position]].idt, position);
    return &table[index.order[position]];
}

inOutTableStrct *findInput(const char *idt, unsigned *pError) {
    return findIn(inputIndex, tableIn, nbBufferIn, idt, pError);
}

inOutTableStrct *findOutput(const char *idt, unsigned *pError) {
    return findIn(outputIndex, tableOut, nbBufferOut, idt, pError);
}

uint8_t *slot(const inOutTableStrct &entry, int position) {
    return static_cast<uint8_t *>(entry.pBufferAddr) + static_cast<size_t>(position) * entry.writtenSize;
}

// Whether a polled input has a frame for the application; a full FIFO counts as one.
bool pollingHasFrame(inOutTableStrct &entry) {
    if (entry.p_read != entry.p_write)
        return true;
    if (entry.hardError != RUNVEX_FIFO_FULL)
        return false;
    entry.hardError = RUNVEX_NO_ERROR;
    return true;
}

t_error readEntry(inOutTableStrct &entry, size_t size, void *data) {
    if (entry.hardError == RUNVEX_NO_FRAME)
        return RUNVEX_ERROR_NO_MSG;
    if (size > entry.payloadSize)
        return RUNVEX_INCORRECT_SIZE_PAYLOAD;
    if (entry.firstCall == 0)
        return RUNVEX_ERROR_NO_MSG;
    if (entry.typeOfMsg != TYPE_MSG_POLLING)
        entry.hardError = RUNVEX_NO_FRAME; // a second read before the next frame finds none
    else if (!pollingHasFrame(entry))
        return RUNVEX_ERROR_NO_MSG;
    std::memcpy(data, slot(entry, entry.p_read) + entry.payloadOffset, size);
    if (entry.typeOfMsg == TYPE_MSG_POLLING)
        update_position_r(&entry, 0);
    return RUNVEX_NO_ERROR;
}

t_error writeEntry(inOutTableStrct &entry, size_t size, const void *data) {
    if (size > entry.payloadSize)
        return RUNVEX_INCORRECT_SIZE_PAYLOAD;
    if (entry.typeOfFrm == TYPE_FRM_A664P7 &&
        !runvexIpLengthFits(static_cast<const uint8_t *>(data), size, entry.payloadSize))
        return RUNVEX_INCORRECT_SIZE_IP_FRAME;
    uint8_t *payload = slot(entry, 0) + entry.payloadOffset;
    std::memset(payload, 0, entry.payloadSize);
    std::memcpy(payload, data, size);
    for (unsigned i = 0; entry.svc.pServiceParam && i < entry.svc.nServices; ++i) {
        t_varParamService &service = entry.svc.pServiceParam[i];
        if (service.pServiceFunc)
            service.pServiceFunc(service.pDst, service.pSrc, service.size, service.type);
    }
    entry.flagToWrite = 1;
    entry.firstCall = 1;
    return RUNVEX_NO_ERROR;
}

// Runs a read or write on a found entry and keeps its result in the entry's appError.
template <class Access> t_error recordAccess(inOutTableStrct *entry, const void *data, Access access) {
    if (!entry)
        return RUNVEX_INDEX_NOT_FOUND;
    entry->appError = data ? access(*entry) : RUNVEX_INVALID_ARG;
    return entry->appError;
}

} // namespace

extern "C" {

int runvexGetIndex(inOutTableStrct *table, unsigned nbElements, const char *idt, unsigned firstIndex,
                   unsigned lastIndex, unsigned *pIndex, unsigned *pErrorCode) {
    if (!table) {
        if (pErrorCode)
            *pErrorCode = RUNVEX_INVALID_ARG;
        return -1;
    }
    const auto nameAt = [table](unsigned i) { return table[i].idt; };
    return runvex::searchByName(nbElements, nameAt, idt, firstIndex, lastIndex, pIndex, pErrorCode);
}

void runvexBuildIndex(void) {
    inputIndex.build(tableIn, nbBufferIn);
    outputIndex.build(tableOut, nbBufferOut);
}

t_error cVistasPlusRead(const char *idt, size_t size, void *data, unsigned *pError) {
    return recordAccess(findInput(idt, pError), data,
                        [&](inOutTableStrct &entry) { return readEntry(entry, size, data); });
}

t_error cVistasPlusWrite(const char *idt, size_t size, void *data, unsigned *pError) {
    return recordAccess(findOutput(idt, pError), data,
                        [&](inOutTableStrct &entry) { return writeEntry(entry, size, data); });
}

t_error cVistasPlusInit(const char *idt, unsigned *pError) {
    if (inOutTableStrct *in = findInput(idt, pError)) {
        std::memset(in->pBufferAddr, 0, in->globalSize);
        return RUNVEX_NO_ERROR;
    }
    if (inOutTableStrct *out = findOutput(idt, pError)) {
        // The MAC header the setup library wrote stays.
        std::memset(slot(*out, 0) + out->payloadOffset, 0, out->globalSize - out->payloadOffset);
        return RUNVEX_NO_ERROR;
    }
    return RUNVEX_INDEX_NOT_FOUND;
}

t_error cVistasPlusReset(const char *idt, unsigned *pError) {
    inOutTableStrct *entry = findInput(idt, pError);
    if (!entry)
        entry = findOutput(idt, pError);
    if (!entry)
        return RUNVEX_INDEX_NOT_FOUND;
    std::memset(entry->pBufferAddr, 0, entry->globalSize);
    return RUNVEX_NO_ERROR;
}

} // extern "C"
