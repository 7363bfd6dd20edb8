/*
 * Tells whether a file holds every byte its 64-bit ELF headers claim. It reads the file header and
 * each program header, then checks that the header table and each segment's file range lie within
 * the size fstat reports. The file is closed by the unique_ptr deleter on every return path.
 * Unreadable, non-ELF and non-64-bit files give 1.
 */
#include "runvexLibraryFile.h"

#include <elf.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

struct FileCloser {
    void operator()(FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

bool readAt(FILE *file, uint64_t offset, void *into, size_t size) {
    // Success needs every requested byte, so a short read near the end of the file counts as
    // failure.
    return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 &&
           std::fread(into, 1, size, file) == size;
}

// Whether [offset, offset + length) lies inside a file of fileSize bytes.
bool inside(uint64_t offset, uint64_t length, uint64_t fileSize) {
    // Written as a subtraction so that offset + length cannot overflow; offset 90 with length 20
    // fails in a 100-byte file.
    return offset <= fileSize && length <= fileSize - offset;
}

bool segmentsInside(FILE *file, const Elf64_Ehdr &header, uint64_t fileSize) {
    // A header table with an unexpected entry size, or one lying outside the file, passes only
    // when it lists no segments.
    if (header.e_phentsize != sizeof(Elf64_Phdr) ||
        !inside(header.e_phoff, uint64_t{header.e_phnum} * sizeof(Elf64_Phdr), fileSize))
        return header.e_phnum == 0;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        if (!readAt(file, header.e_phoff + uint64_t{i} * sizeof segment, &segment, sizeof segment) ||
            !inside(segment.p_offset, segment.p_filesz, fileSize))
            return false;
    }
    return true;
}

} // namespace

extern "C" int runvexLibraryComplete(const char *path) {
    struct stat status;
    File file(path ? std::fopen(path, "rb") : nullptr);
    if (!file || fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode))
        return 1;
    Elf64_Ehdr header{};
    const uint64_t fileSize = static_cast<uint64_t>(status.st_size);
    // The read may stop short; got tells how much of the header is real.
    const size_t got = std::fread(&header, 1, sizeof header, file.get());
    if (got < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return 1;
    // The magic is present but the header is cut short, so the file is truncated.
    if (got < sizeof header)
        return 0;
    // 32-bit and unknown classes return 1 with no further checks.
    if (header.e_ident[EI_CLASS] != ELFCLASS64)
        return 1;
    return segmentsInside(file.get(), header, fileSize) ? 1 : 0;
}
