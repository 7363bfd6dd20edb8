/*
 * Example application library for runvex.
 *
 * Each step it sends its step number on "counterOut" and an IPv4 packet carrying the step
 * number on "trackOut", and reads back every value waiting on "counterIn" (oldest first)
 * and the packet on "trackIn". Routed in a loop (each input on the channel of the output
 * of the same kind), step n reads what step n - 1 wrote. The example bench routes one
 * message, "COUNTER", from the application back to itself: it is written and read the same
 * way. Messages the setup library does not declare are skipped.
 *
 * The two-host example runs this library twice: the application that declares "REQUEST" as
 * an output sends its step number on it each step and prints every "ANSWER" it reads; the
 * one that reads "REQUEST" sends each value it reads straight back on "ANSWER".
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "inOutTable.h"

#define IPV4_HEADER_SIZE 20u
#define TRACK_PACKET_SIZE (IPV4_HEADER_SIZE + 28u)
#define TRACK_PAYLOAD_SIZE 64u

static f_mic_disp showError;
static f_mic_init initMessage;
static f_mic_read readMessage;
static f_mic_write writeMessage;
static f_mic_reset resetMessage;

static uint32_t steps;

static const char *const outputs[] = {"counterOut", "trackOut", "COUNTER", "REQUEST", "ANSWER"};
static const char *const inputs[] = {"counterIn", "trackIn", "COUNTER", "REQUEST", "ANSWER"};

void bindFunc(f_mic_disp disp, f_mic_init init, f_mic_read read, f_mic_write write, f_mic_reset reset) {
    showError = disp;
    initMessage = init;
    readMessage = read;
    writeMessage = write;
    resetMessage = reset;
}

void initApp(void) {
    unsigned lookup = 0;
    for (size_t i = 0; i < sizeof outputs / sizeof outputs[0]; ++i)
        initMessage(outputs[i], &lookup);
    for (size_t i = 0; i < sizeof inputs / sizeof inputs[0]; ++i)
        initMessage(inputs[i], &lookup);
    steps = 0;
    printf("app: init\n");
    fflush(stdout);
}

static void readCounter(const char *name) {
    uint32_t value = 0;
    unsigned lookup = 0;
    while (readMessage(name, sizeof value, &value, &lookup) == RUNVEX_NO_ERROR)
        printf("app: step %u %s %u\n", steps, name, value);
}

static void writeCounter(const char *name) {
    unsigned lookup = 0;
    uint32_t value = steps;
    t_error result = writeMessage(name, sizeof value, &value, &lookup);
    if (result != RUNVEX_NO_ERROR && result != RUNVEX_INDEX_NOT_FOUND)
        showError(result);
}

/* Every request waiting is answered with its own value. */
static void answerRequests(void) {
    uint32_t value = 0;
    unsigned lookup = 0;
    while (readMessage("REQUEST", sizeof value, &value, &lookup) == RUNVEX_NO_ERROR) {
        printf("app: step %u REQUEST %u\n", steps, value);
        t_error result = writeMessage("ANSWER", sizeof value, &value, &lookup);
        if (result != RUNVEX_NO_ERROR && result != RUNVEX_INDEX_NOT_FOUND)
            showError(result);
    }
}

static void readTrack(void) {
    uint8_t packet[TRACK_PAYLOAD_SIZE];
    unsigned lookup = 0;
    if (readMessage("trackIn", sizeof packet, packet, &lookup) != RUNVEX_NO_ERROR)
        return;
    uint32_t value = 0;
    memcpy(&value, packet + IPV4_HEADER_SIZE, sizeof value);
    printf("app: step %u trackIn %u\n", steps, value);
}

static void writeTrack(void) {
    uint8_t packet[TRACK_PACKET_SIZE];
    memset(packet, 0, sizeof packet);
    packet[0] = 0x45; /* IPv4, 20-byte header */
    packet[2] = (uint8_t)(TRACK_PACKET_SIZE >> 8);
    packet[3] = (uint8_t)(TRACK_PACKET_SIZE & 0xFF);
    packet[8] = 1;  /* time to live */
    packet[9] = 17; /* UDP */
    memcpy(packet + IPV4_HEADER_SIZE, &steps, sizeof steps);
    unsigned lookup = 0;
    t_error result = writeMessage("trackOut", sizeof packet, packet, &lookup);
    if (result != RUNVEX_NO_ERROR && result != RUNVEX_INDEX_NOT_FOUND)
        showError(result);
}

void stepApp(void) {
    ++steps;
    readCounter("counterIn");
    readCounter("COUNTER");
    readCounter("ANSWER");
    answerRequests();
    readTrack();
    writeCounter("counterOut");
    writeCounter("COUNTER");
    writeCounter("REQUEST");
    writeTrack();
    fflush(stdout);
}

void resetApp(void) {
    unsigned lookup = 0;
    for (size_t i = 0; i < sizeof inputs / sizeof inputs[0]; ++i)
        resetMessage(inputs[i], &lookup);
    printf("app: reset after %u steps\n", steps);
    fflush(stdout);
}
