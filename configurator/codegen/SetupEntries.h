#pragma once
// One message's entry in a table of lynkwrSetup.c: the lines that fill one inOutTableStrct.
#include "codegen/LineWriter.h"
#include "model/Application.h"

#include <cstddef>
#include <cstdint>

namespace mwr {

class Message;
class Route;

struct TableEntry {
    Application::MsgType msgType;
    size_t index;    // in the table
    uint32_t buffer; // first frame slot in the buffer of the frame kind
};

// Frame slots an entry takes: its message's input slots in the input table, else one.
uint32_t entrySlots(const Message& message, Application::MsgType msgType);

void generateKorvanRouteForSetupC(LineWriter& out, const Route& route, const Message& message,
                                  const TableEntry& entry);
void generateAfdxRouteForSetupC(LineWriter& out, const Route& route, const Message& message,
                                const TableEntry& entry);
void generateEthRouteForSetupC(LineWriter& out, const Route& route, const Message& message,
                               const TableEntry& entry);

} // namespace mwr
