// The runtime's handling of what the cards and the application hand it: the checks of a
// frame read from a card (IP total length, AFDX sequence number), the lookup of a message
// by name, and the application's reads and writes of its messages. The tables are shaped
// as a setup library makes them; the frames, names and sizes come from the input.
#include "runvexFrame.h"
#include "runvexState.h"
#include "runvexVistasplus.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

enum Operation { FRAME_CHECKS, NAME_LOOKUP, MESSAGE_ACCESS, kMaxValue = MESSAGE_ACCESS };

const uint32_t kLargestSlot = 1600;
const int kLargestFifo = 4;
const int kLargestTable = 8;
const size_t kLargestAccess = 2048;

// One table entry with its own frame slots, each exactly writtenSize bytes.
struct Entry {
    inOutTableStrct record{};
    std::unique_ptr<uint8_t[]> slots;
};

Entry makeEntry(FuzzedDataProvider *input) {
    Entry entry;
    inOutTableStrct &r = entry.record;
    r.writtenSize = input->ConsumeIntegralInRange<uint32_t>(0, kLargestSlot / 4) * 4;
    r.typeOfFrm = static_cast<t_type_frm>(input->ConsumeIntegralInRange<int>(0, 2));
    r.payloadOffset = r.typeOfFrm == TYPE_FRM_KORVAN ? 0 : RUNVEX_MAC_HEADER_SIZE;
    r.payloadOffset = std::min(r.payloadOffset, r.writtenSize);
    r.payloadSize = input->ConsumeIntegralInRange<uint32_t>(0, r.writtenSize - r.payloadOffset);
    r.globalSize = r.writtenSize;
    r.nbMsgMax = input->ConsumeIntegralInRange<int>(1, kLargestFifo);
    r.typeOfMsg = static_cast<t_type_msg>(input->ConsumeIntegralInRange<int>(0, 3));
    r.p_read = input->ConsumeIntegralInRange<int>(0, r.nbMsgMax - 1);
    r.p_write = input->ConsumeIntegralInRange<int>(0, r.nbMsgMax - 1);
    r.firstCall = input->ConsumeBool();
    r.hardError = static_cast<t_error>(input->ConsumeIntegralInRange<int>(0, 34));
    r.SN_old = input->ConsumeIntegral<uint8_t>();
    r.flag_check_SN = input->ConsumeBool();
    std::string name = input->ConsumeRandomLengthString(sizeof r.idt - 1);
    std::memcpy(r.idt, name.c_str(), name.size() + 1);
    const size_t bytes = static_cast<size_t>(r.nbMsgMax) * r.writtenSize;
    entry.slots.reset(new uint8_t[std::max<size_t>(bytes, 1)]);
    std::vector<uint8_t> frames = input->ConsumeBytes<uint8_t>(bytes);
    frames.resize(bytes);
    std::copy(frames.begin(), frames.end(), entry.slots.get());
    r.pBufferAddr = entry.slots.get();
    return entry;
}

// A frame just read from the card: the checks the card input runs on AFDX frames.
void checkFrame(FuzzedDataProvider *input) {
    Entry entry = makeEntry(input);
    if (check_IP_SIZE(&entry.record, 0) == 0) {
        check_SN(&entry.record, 0);
    }
}

struct Table {
    std::vector<Entry> entries;
    std::vector<inOutTableStrct> records;
};

// A table in name order, as the setup library writes it.
Table makeTable(FuzzedDataProvider *input) {
    Table table;
    const int count = input->ConsumeIntegralInRange<int>(0, kLargestTable);
    for (int i = 0; i < count; ++i) {
        table.entries.push_back(makeEntry(input));
    }
    std::sort(table.entries.begin(), table.entries.end(),
              [](const Entry &a, const Entry &b) { return std::strcmp(a.record.idt, b.record.idt) < 0; });
    for (const Entry &entry : table.entries) {
        table.records.push_back(entry.record);
    }
    return table;
}

void lookUp(FuzzedDataProvider *input) {
    Table table = makeTable(input);
    const unsigned count = static_cast<unsigned>(table.records.size());
    const unsigned first = input->ConsumeIntegralInRange<unsigned>(0, count + 1);
    const unsigned last = input->ConsumeIntegral<unsigned>();
    const std::string name = input->ConsumeRandomLengthString(300);
    unsigned index = 0;
    unsigned error = 0;
    runvexGetIndex(table.records.data(), count, name.c_str(), first, last, &index, &error);
}

// The application's accessors on an input and an output table.
void access(FuzzedDataProvider *input) {
    Table in = makeTable(input);
    Table out = makeTable(input);
    tableIn = in.records.data();
    nbBufferIn = static_cast<int>(in.records.size());
    tableOut = out.records.data();
    nbBufferOut = static_cast<int>(out.records.size());
    runvexBuildIndex();
    while (input->remaining_bytes() > 0) {
        const std::string name = input->ConsumeRandomLengthString(300);
        std::vector<uint8_t> data(input->ConsumeIntegralInRange<size_t>(0, kLargestAccess));
        std::vector<uint8_t> given = input->ConsumeBytes<uint8_t>(data.size());
        std::copy(given.begin(), given.end(), data.begin());
        unsigned error = 0;
        switch (input->ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
            cVistasPlusRead(name.c_str(), data.size(), data.data(), &error);
            break;
        case 1:
            cVistasPlusWrite(name.c_str(), data.size(), data.data(), &error);
            break;
        case 2:
            cVistasPlusInit(name.c_str(), &error);
            break;
        default:
            cVistasPlusReset(name.c_str(), &error);
            break;
        }
    }
    tableIn = nullptr;
    nbBufferIn = 0;
    tableOut = nullptr;
    nbBufferOut = 0;
    runvexBuildIndex();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider input(data, size);
    switch (input.ConsumeEnum<Operation>()) {
    case FRAME_CHECKS:
        checkFrame(&input);
        break;
    case NAME_LOOKUP:
        lookUp(&input);
        break;
    case MESSAGE_ACCESS:
        access(&input);
        break;
    }
    return 0;
}
