/*
 * Writes the traffic log. createLogFile opens and titles the log, and getData appends one
 * tab-separated line per frame: counter, optional local time from insertTime, message name,
 * direction and the frame bytes in hexadecimal. nb_frame is global state shared with the libraries
 * and counts those lines. afficherTrame and write_str are independent helpers: one dumps a frame
 * to standard error, the other turns hexadecimal text into bytes.
 */
#include "runvexMonitoring.h"

#include <cstdio>
#include <ctime>

#include "runvexOpt.h"

extern "C" {
// Only getData increments this, after a complete line; nothing here resets it.
int nb_frame = 0;
}

namespace {

const char *const kLogTitle = "Trafic monitoring for debug\n\n";
const char *const kOpenFailed = "Open file failed";
const char *const kRawData = "RawData\t";
const char *const kProcessData = "ProcessData\t";
const char *const kIn = "IN\t";
const char *const kOut = "OUT\t";
// w+ empties an existing log of the same name.
const char *const kLogMode = "w+";

const char *const kDumpHead = "\nDEBUT TRAME %d";
const char *const kDumpRule = "\n -----------------------";
const char *const kDumpPayloadStart = "\nPayload <<<<<:\n -----------------------";
const char *const kDumpPayloadEnd = "\n>>>>>>\n -----------------------";
const char *const kDumpTail = "\nFIN TRAME\n";
const unsigned kDumpBytesPerRow = 8;

void writeBytes(FILE *log, const uint8_t *frame, uint32_t from, uint32_t to) {
    for (uint32_t i = from; i < to; ++i)
        std::fprintf(log, "%x ", frame[i]);
    std::fputc('\t', log);
}

int nibble(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Any other character counts as 0, so "G1" gives 0x01.
    return 0;
}

} // namespace

extern "C" {

FILE *createLogFile(char *nameFile) {
    FILE *log = std::fopen(nameFile, kLogMode);
    if (!log) {
        std::fputs(kOpenFailed, stderr);
        std::fputc('\n', stderr);
        return nullptr;
    }
    std::fputs(kLogTitle, log);
    return log;
}

int insertTime(FILE *log) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[64];
    // The reentrant forms fill local buffers, and asctime_r needs at least 26 bytes. Its text ends
    // in a newline, so the tab that follows starts a new line.
    if (!localtime_r(&now, &local) || !asctime_r(&local, text))
        return -1;
    std::fputs(text, log);
    std::fputc('\t', log);
    return 0;
}

int getData(FILE *log, inOutTableStrct *table, unsigned index, unsigned typeOfData, unsigned dataInOut,
            unsigned activeTime) {
    // A null log or table writes nothing and returns -1. index must name an existing entry.
    if (!log || !table)
        return -1;
    const inOutTableStrct &entry = table[index];
    // This is the last slot read, p_write * writtenSize bytes into the buffer, as the frame checks
    // use.
    const uint8_t *frame = static_cast<const uint8_t *>(entry.pBufferAddr) +
                           static_cast<size_t>(entry.p_write) * entry.writtenSize;
    std::fprintf(log, "%d\t", nb_frame);
    if (activeTime)
        insertTime(log);
    std::fprintf(log, "%s\t", entry.idt);
    std::fputs(dataInOut == RUNVEX_LOG_IN ? kIn : kOut, log);
    // Raw bytes run from 0 to globalSize and processed bytes from payloadOffset to globalSize.
    // RUNVEX_DATA_BOTH passes both tests, so it writes both sections.
    if (typeOfData != RUNVEX_DATA_MESSAGES) {
        std::fputs(kRawData, log);
        writeBytes(log, frame, 0, entry.globalSize);
    }
    if (typeOfData != RUNVEX_DATA_FRAMES) {
        std::fputs(kProcessData, log);
        writeBytes(log, frame, entry.payloadOffset, entry.globalSize);
    }
    std::fputc('\n', log);
    ++nb_frame;
    return 0;
}

void afficherTrame(uint8_t *trame, int taille, unsigned index, unsigned payloadIndex, unsigned payloadSize) {
    std::fprintf(stderr, kDumpHead, static_cast<int>(index));
    // A rule line starts every 8 bytes. With payloadIndex 14 and payloadSize 10, the start marker
    // comes before byte 14 and the end marker before byte 24. Because of the else-if, a
    // payloadSize of 0 prints only the start marker. A payload ending exactly at taille gets no
    // end marker.
    for (int i = 0; i < taille; ++i) {
        const unsigned position = static_cast<unsigned>(i);
        if (position % kDumpBytesPerRow == 0)
            std::fputs(kDumpRule, stderr);
        if (position == payloadIndex)
            std::fputs(kDumpPayloadStart, stderr);
        else if (position == payloadIndex + payloadSize)
            std::fputs(kDumpPayloadEnd, stderr);
        std::fprintf(stderr, "%02X ", trame[i]);
    }
    std::fputs(kDumpTail, stderr);
}

int write_str(char *pDst, char *value, unsigned size) {
    // Two characters make one byte, high nibble first, so "3f" gives 0x3F. value must hold 2 *
    // size characters, and no terminator is written to pDst.
    for (unsigned i = 0; i < size; ++i)
        pDst[i] = static_cast<char>(nibble(value[2 * i]) << 4 | nibble(value[2 * i + 1]));
    return static_cast<int>(2 * size);
}

} // extern "C"
