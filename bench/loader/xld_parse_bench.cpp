// Reading a KTB section into load blocks, enriching and checking it, for benches of
// growing size (cards of one base-station page and four comset pages each).
#include "xld_aes.h"
#include "xld_check_ktb.h"
#include "xld_data.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// The words of one page, not counting its header line: the first word, 114 route words (w from 1
// to 114) and the end word.
const int kPageWords = 116;

// One page: the header, a first word, route words of disjoint ranges, the end word.
std::string page(const char *header, unsigned long long first, unsigned id, unsigned card, const char *end) {
    // The longest output is a 16-digit word plus a newline, or a header line, so 64 bytes is
    // enough for every line written here.
    char line[64];
    std::string text;
    // `header` is the format string, so it must hold exactly one conversion, and that conversion
    // takes the unsigned id.
    std::snprintf(line, sizeof line, header, id);
    text += line;
    std::snprintf(line, sizeof line, "%016llX\n", first);
    text += line;
    for (unsigned w = 1; w < kPageWords - 1; ++w) {
        // The low 24 bits are the byte offset (card*116 + w)*4. For example, card 1 and w 1 give
        // (116+1)*4 = 468, so the line is "80300101000001D4".
        std::snprintf(line, sizeof line, "8030010100%06X\n", (card * kPageWords + w) * 4);
        text += line;
    }
    text += end;
    return text;
}

std::string bench(int cards) {
    std::string text;
    for (unsigned c = 0; c < static_cast<unsigned>(cards); ++c) {
        // Card ids step by two from 0x500: card 0 gets 0x500 and card 3 gets 0x506.
        unsigned id = 0x500u + 2u * c;
        text +=
            page("// INIT BASE STATION 0x%X KorvanLS\n", 0x0001000000000000ull, id, c, "0000000000000002\n");
        for (unsigned comset = 1; comset <= 4; ++comset) {
            char header[64];
            // The %% survives this first pass as %X. For comset 2 and id 0x502, page() then writes
            // "// INIT COMSET 0x02 0x502 KorvanLS".
            std::snprintf(header, sizeof header, "// INIT COMSET 0x%02X 0x%%X KorvanLS\n", comset);
            // comset is shifted as an unsigned int before the OR. Comset 4 gives the first word
            // 0x0007000004000000.
            text += page(header, 0x0007000000000000ull | comset << 24, id, c, "0000000000000003\n");
        }
    }
    return text;
}

void ReadAndCheckSection(benchmark::State &state) {
    // The text is built before the loop, so only reading and checking are timed. An argument of 8
    // gives 8 cards of 5 pages each.
    const std::string text = bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        xld_data list;
        int err = 0;
        xld_data_init(&list, &err);
        if (xld_data_parse_buffer(&list, text.data(), static_cast<int>(text.size()), &err, 0) != 0 ||
            xld_check_ktb(&list, &err) != 0) {
            state.SkipWithError("the generated bench does not read");
            break;
        }
        benchmark::DoNotOptimize(list.count());
        xld_data_free(&list);
    }
    // Throughput counts the whole generated text once per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(ReadAndCheckSection)->Arg(8)->Arg(64)->Arg(512);

void ProtectSection(benchmark::State &state) {
    const std::string text = bench(static_cast<int>(state.range(0)));
    xld_data list;
    int err = 0;
    xld_data_init(&list, &err);
    // The list is parsed once, outside the loop. Each iteration then times building the AES
    // records, encrypting and freeing the records.
    xld_data_parse_buffer(&list, text.data(), static_cast<int>(text.size()), &err, 0);
    for (auto _ : state) {
        xld_aes_list *records = nullptr;
        xld_aes_init(&records, &list, &err);
        xld_data_encrypt(&list, records, &err);
        xld_aes_free(records);
    }
    // Bytes are counted as list.count() times 116 words times 8 bytes per 64-bit word.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(list.count()) *
                            kPageWords * 8);
    xld_data_free(&list);
}
BENCHMARK(ProtectSection)->Arg(8)->Arg(64);

} // namespace
