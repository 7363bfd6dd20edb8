// The cards' answers of the load protocol over Ethernet, in both answer layouts: memory
// reads and the state check of a RAM load, the authentication answer, the flash answers
// of a NVM load, and the hardware version. The input chooses the operation and the loader
// options; the rest of it is the frames the interface receives.
#include "FakeEthernet.h"

#include "xld_aes.h"
#include "xld_card_state.h"
#include "xld_data.h"
#include "xld_interface.h"
#include "xld_opt_parse.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Two cards behind the host: the host's PCI card and a switch, in all three sections.
const char kCards[] = "// INIT BASE STATION 0x500 KorvanPCI\n"
                      "0001000000000100\n8030010C00000038\n0000000000000002\n"
                      "// INIT COMSET 0x04 0x500 KorvanPCI\n"
                      "0007000004000000\n0006000000020100\n0000000000000003\n"
                      "// INIT BASE STATION 0x501 KorvanBS\n"
                      "0001000000000000\n8030010C00000038\n0000000000000002\n"
                      "// INIT COMSET 0x04 0x501 KorvanBS\n"
                      "0007000004000000\n0006000000010100\n0000000000000003\n";

enum Operation { LOAD_RAM, AUTHENTICATE, LOAD_FLASH, HARDWARE_VERSION, MEMORY_READ, kMaxValue = MEMORY_READ };

struct Bench {
    xld_data blocks;
    xld_data nvmBlocks;
};

bool readBench(Bench *bench) {
    const std::string text = std::string(kCards) + "// FLASH RAM INIT\n" + kCards + "// FLASH NVM\n" + kCards;
    const int size = static_cast<int>(text.size());
    int err = 0;
    return xld_data_parse_buffer(&bench->blocks, text.c_str(), size, &err, XLD_SECTION_RAM) == 0 &&
           xld_data_parse_buffer(&bench->nvmBlocks, text.c_str(), size, &err, XLD_SECTION_NVM) == 0;
}

const Bench &bench() {
    static Bench theBench;
    static bool read = readBench(&theBench);
    (void)read;
    return theBench;
}

xld_itf ethernetOptions(FuzzedDataProvider *input) {
    xld_itf options;
    options.interfaceType = XLD_ITF_ETHERNET;
    options.interfaceName = "fuzz0";
    options.aes = input->ConsumeBool();
    return options;
}

// The requests of the state reads: one per header line, as the loader makes them.
xld_data requestList(const xld_data &blocks) {
    xld_data list;
    for (const xld_block &block : blocks.blocks) {
        xld_block request;
        request.id = block.id;
        request.isPci = block.isPci;
        xld_fill_read_request(&request, XLD_READ_STATE);
        list.blocks.push_back(request);
    }
    return list;
}

void memoryRead(FuzzedDataProvider *input, const xld_itf &options) {
    uint16_t equipment = input->ConsumeIntegral<uint8_t>();
    uint16_t card = input->ConsumeIntegral<uint8_t>();
    uint32_t packets = input->ConsumeIntegral<uint8_t>();
    uint32_t vector = input->ConsumeIntegral<uint32_t>();
    xld_block request;
    request.id = XLD_ID_FIRST_SWITCH;
    xld_fill_read_request(&request, XLD_READ_STATE);
    uint8_t answer[XLD_ANSWER_SIZE] = {};
    int err = 0;
    xld_eth_handle *handle = nullptr;
    if (xld_eth_open_for(&options, &handle, &err) == 0 &&
        doMMReadOverEthernet(&request, handle, equipment, card, 1, &options, answer, &err) == 0) {
        checkCardInitialisationBuffer(answer, packets, vector, equipment, card);
        getFlashStamp(answer);
        getFlashError(answer);
    }
    xld_eth_close_handle(handle);
}

void run(Operation operation, FuzzedDataProvider *input) {
    xld_itf options = ethernetOptions(input);
    xld_data blocks = operation == LOAD_FLASH ? bench().nvmBlocks : bench().blocks;
    xld_data requests = requestList(blocks);
    int err = 0;
    xld_aes_list *aes = nullptr;
    if (xld_aes_init(&aes, &blocks, &err) != 0) {
        return;
    }
    xld_eth_handle *handle = nullptr;
    switch (operation) {
    case LOAD_RAM:
        xld_itf_load_ram(&blocks, &requests, &options, aes, &err);
        break;
    case AUTHENTICATE:
        if (xld_eth_open_for(&options, &handle, &err) == 0) {
            doReqAuthOverEthernet(XLD_ID_FIRST_SWITCH, handle, aes, &options, &err);
        }
        xld_eth_close_handle(handle);
        break;
    case LOAD_FLASH:
        xld_itf_load_nios(&blocks, &options, aes, &err);
        break;
    case HARDWARE_VERSION:
        xld_itf_check_version_hardware(&options, &err);
        break;
    case MEMORY_READ:
        memoryRead(input, options);
        break;
    }
    xld_aes_free(aes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider input(data, size);
    Operation operation = input.ConsumeEnum<Operation>();
    fake_ethernet_script(&input);
    run(operation, &input);
    fake_ethernet_script(nullptr);
    return 0;
}
