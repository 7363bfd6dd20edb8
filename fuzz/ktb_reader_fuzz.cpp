// The loader's reading of a KTB file: the three sections, the enrichment, the route range
// check, the payload protection of the blocks, the memory-read request list and the
// whole-file check. Any text must give blocks or an error code, never a fault.
#include "xld_aes.h"
#include "xld_check_ktb.h"
#include "xld_data.h"
#include "xld_ktb_file.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void readSection(const uint8_t *data, size_t size, int section) {
    xld_data list;
    int err = 0;
    if (xld_data_init(&list, &err) != 0) {
        return;
    }
    std::string text(reinterpret_cast<const char *>(data), size);
    if (xld_data_parse_buffer(&list, text.data(), static_cast<int>(text.size()), &err, section) == 0 &&
        xld_check_ktb(&list, &err) == 0) {
        xld_aes_list *aes = nullptr;
        if (xld_aes_init(&aes, &list, &err) == 0) {
            xld_data_encrypt(&list, aes, &err);
            xld_aes_free(aes);
        }
    }
    xld_data_free(&list);
}

// The request list is read from a file, as the program does.
void readRequests(const uint8_t *data, size_t size) {
    const std::string path = "/tmp/korvan_fuzz_ktb_" + std::to_string(getpid()) + ".ktb";
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    xld_data list;
    int err = 0;
    if (xld_data_init(&list, &err) == 0) {
        xld_data_parse_for_mm_read(&list, path.c_str(), &err);
    }
    xld_data_free(&list);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    for (int section : {XLD_SECTION_RAM, XLD_SECTION_FLASH_RAM, XLD_SECTION_NVM}) {
        readSection(data, size, section);
    }
    readRequests(data, size);
    xld_text_position where;
    std::string reason;
    int err = 0;
    xld_ktb_check_whole(std::string(reinterpret_cast<const char *>(data), size), &where, &reason, &err);
    return 0;
}
