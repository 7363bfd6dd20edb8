// lynkwrSetup.c: the message tables, their frame buffers and the runtime's accessors.
#include "codegen/AppMessages.h"
#include "codegen/Generators.h"
#include "codegen/SetupEntries.h"

#include "model/Message.h"
#include "model/Route.h"

namespace mwr {

namespace {
using EntryWriter = void (*)(LineWriter&, const Route&, const Message&, const TableEntry&);

// Running positions shared by every group of writeEntries. in, out and sys are table rows per
// direction, and korvan, afdx and eth are frame-buffer slots per kind. The slot counters are not
// reset between directions, so input entries take buffer slots after the output entries of the
// same kind.
struct TableCursor {
    size_t in = 0;
    size_t out = 0;
    size_t sys = 0;
    uint32_t korvan = 0;
    uint32_t afdx = 0;
    uint32_t eth = 0;
};

// One group of a table: a list of messages of one frame kind. A message is written only when
// its route is of that kind, but it keeps its table index either way.
void writeGroup(LineWriter& out, const Application& app, const std::vector<Message*>& messages,
                Application::MsgType msgType, size_t& index, uint32_t& buffer, TableRouteKind kind,
                EntryWriter writer) {
    for (const Message* message : messages) {
        const Route* route = app.getRouteByMessage(message);
        if (route != nullptr && tableRouteKind(*route) == kind) {
            // The entry gets its row and its first buffer slot. entrySlots then decides how many
            // slots it occupies, so the next written message of this kind starts after them.
            writer(out, *route, *message, {msgType, index, buffer});
            buffer += entrySlots(*message, msgType);
        }
        // Rows advance for skipped messages too, while buffer slots advance only for written ones.
        ++index;
    }
}

// Outputs, then inputs, then system messages; AFDX, korvan, Ethernet within each direction.
void writeEntries(LineWriter& out, const Application& app) {
    // One cursor serves the whole table. The order of the calls below fixes every entry's row and
    // buffer slot, so reordering them renumbers the generated tables.
    TableCursor at;
    const auto OUT = Application::OUT_MSG;
    const auto IN = Application::IN_MSG;
    const auto SYS = Application::SYSTEM_MSG;
    writeGroup(out, app, app.afdxOutMsgs, OUT, at.out, at.afdx, TableRouteKind::AFDX,
               generateAfdxRouteForSetupC);
    writeGroup(out, app, app.korvanOutMsgs, OUT, at.out, at.korvan, TableRouteKind::KORVAN,
               generateKorvanRouteForSetupC);
    writeGroup(out, app, app.ethOutMsgs, OUT, at.out, at.eth, TableRouteKind::ETH, generateEthRouteForSetupC);
    writeGroup(out, app, app.afdxInMsgs, IN, at.in, at.afdx, TableRouteKind::AFDX,
               generateAfdxRouteForSetupC);
    writeGroup(out, app, app.korvanInMsgs, IN, at.in, at.korvan, TableRouteKind::KORVAN,
               generateKorvanRouteForSetupC);
    writeGroup(out, app, app.ethInMsgs, IN, at.in, at.eth, TableRouteKind::ETH, generateEthRouteForSetupC);
    // System messages are written with the KORVAN writer and continue the KORVAN buffer numbering
    // after the KORVAN outputs and inputs. Their rows count separately in at.sys.
    writeGroup(out, app, app.systemMsgs, SYS, at.sys, at.korvan, TableRouteKind::KORVAN,
               generateKorvanRouteForSetupC);
}

// Emits a C helper that stores its six byte arguments into table[0] to table[5]. It is written
// only when AFDX or Ethernet buffers exist.
void copyTableFunction(LineWriter& out) {
    out.line("/**");
    out.line(" * \\fn void copyTable()");
    out.line(" * \\brief Fill a mac adress from 6 values.");
    out.line(" */");
    out.line("        void copyTable(unsigned char* table, unsigned char var0,unsigned char var1,unsigned "
             "char var2,unsigned char var3,unsigned char var4,unsigned char var5){");
    for (int byte = 0; byte < 6; ++byte)
        out.line("            table[", byte, "] = var", byte, ";");
    out.line("        }");
}
} // namespace

std::string lynkwrSetupCText(const Application& app) {
    // The array lengths and the getNbBuffer* return values below both come from these sizes, so
    // the generated counts agree with the declared arrays.
    const SetupSizes sizes = setupSizes(app);
    LineWriter out;
    out.line("/**");
    out.line(" * \\file lynkwrSetup.c");
    out.line(" * \\brief Fill the in and out tables .");
    out.line(" * \\author Meshwright KORVAN");
    out.line(" */");
    out.line();
    out.line("#include <stddef.h>");
    out.line("#include \"lynkwrSetup.h\"");
    out.line();
    out.line("/**");
    out.line(" * \\brief Memory reservation of the tables.");
    out.line(" */");
    out.line("        inOutTableStrct    tableInBis[", sizes.nbIn, "];");
    out.line("        inOutTableStrct    tableOutBis[", sizes.nbOut, "];");
    out.line("        inOutTableStrct    tableSysBis[", sizes.nbSys, "];");
    // Each buffer array is declared only when it has slots, since standard C has no zero-length
    // arrays. The table arrays are always declared.
    if (sizes.korvanSlots > 0)
        out.line("        lynkwr_korvan      korvanBuffer[", sizes.korvanSlots, "];");
    if (sizes.afdxSlots > 0)
        out.line("        t_afdx      afdxBuffer[", sizes.afdxSlots, "];");
    if (sizes.ethSlots > 0)
        out.line("        t_eth      ethBuffer[", sizes.ethSlots, "];");
    out.line();
    out.line();
    if (sizes.afdxSlots + sizes.ethSlots > 0)
        copyTableFunction(out);
    out.line("/**");
    out.line(" * \\fn void configInit(void)");
    out.line(" * \\brief Initialization function.");
    out.line(" */");
    out.line("        void configInit(void)");
    out.line("        {");
    out.line();
    // These locals are declared only when the matching buffer array above exists.
    if (sizes.afdxSlots > 0)
        out.line("            t_afdx*       afdxStruct;");
    if (sizes.ethSlots > 0)
        out.line("            t_eth*       ethStruct;");
    writeEntries(out, app);
    out.line();
    // A PCI timer selects KORVAN_CLOCK, and every other timer type selects PROC_CLOCK.
    out.line("        timerKorvanBis.typeOfClk = ",
             app.timerType == Application::PCI ? "KORVAN_CLOCK" : "PROC_CLOCK", ";");
    // NUM_TIMER, IDT_TIMER, PERIOD and timerKorvanBis come from lynkwrSetup.h, which
    // lynkwrSetupHText renders.
    out.line("        timerKorvanBis.numTimerKorvan = NUM_TIMER;");
    out.line("        timerKorvanBis.idTimerKorvan = IDT_TIMER;");
    out.line("        timerKorvanBis.valuePeriod = PERIOD;");
    out.line();
    out.line("    }");
    out.line();
    // The counts are written as literals, the same numbers used as the table array lengths above.
    out.line("    int getNbBufferIn(void) {return ", sizes.nbIn, ";}");
    out.line("    int getNbBufferOut(void) {return ", sizes.nbOut, ";}");
    out.line("    int getNbBufferSystem(void) {return ", sizes.nbSys, ";}");
    out.line();
    out.line("    inOutTableStrct *getTableSys(void){return tableSysBis;}");
    out.line("    inOutTableStrct *getTableIn( void){return tableInBis;}");
    out.line("    inOutTableStrct *getTableOut(void){return tableOutBis;}");
    out.line("    timerStrct getTimerKorvan(void){return timerKorvanBis;}");
    return out.text();
}

} // namespace mwr
