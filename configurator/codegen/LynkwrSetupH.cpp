// lynkwrSetup.h: the timer parameters and the accessors the runtime looks up.
#include "codegen/AppMessages.h"
#include "codegen/Generators.h"
#include "codegen/LineWriter.h"

namespace mwr {

namespace {
// Card timer events are numbered after the card's other events.
constexpr unsigned TIMER_EVENT_OFFSET = 21;
// app.period is taken in milliseconds and PERIOD is written in microseconds. A period of 20 gives
// PERIOD 20000.
constexpr unsigned MICROSECONDS_PER_MILLISECOND = 1000;
} // namespace

std::string lynkwrSetupHText(const Application& app) {
    // Only the table counts are used here, to decide which table getters are declared.
    const SetupSizes sizes = setupSizes(app);
    LineWriter out;
    out.line("/**");
    out.line(" * \\file lynkwrSetup.h");
    out.line(" * \\brief Declaration of the usage tables in/out functions des tables IN/OUT ");
    out.line(" * \\author Meshwright KORVAN.");
    out.line(" */");
    out.line();
    out.line("#ifndef LYNKWR_SETUP_H_");
    out.line("#define LYNKWR_SETUP_H_");
    out.line();
    out.line("#include <stddef.h>");
    out.line("#include \"inOutTable.h\"");
    out.line("#include \"lynkwrSVC.h\"");
    out.line("#include \"lynkwrDefine.h\"");
    out.line();
    out.line("/**");
    out.line(" * TIMER parameters");
    out.line(" */");
    out.line("#define NUM_TIMER         ", app.timerNumber);
    // For example, timerNumber 2 gives NUM_TIMER 2 and IDT_TIMER 23.
    out.line("#define IDT_TIMER         ", app.timerNumber + TIMER_EVENT_OFFSET);
    out.line("#define PERIOD      ", app.period * MICROSECONDS_PER_MILLISECOND);
    out.line();
    out.line();
    out.line("/**");
    out.line(" * \\fn void configInit(void)");
    out.line(" * \\brief Initialization function.");
    out.line(" */");
    out.line("        void configInit(void);");
    out.line();
    out.line("        int getNbBufferIn(void);");
    out.line("        int getNbBufferOut(void);");
    out.line("        int getNbBufferSystem(void);");
    out.line();
    // Each table getter is declared only when its table has entries, although lynkwrSetup.c
    // defines all three. The three count getters are always declared.
    if (sizes.nbSys > 0)
        out.line("        inOutTableStrct *getTableSys(void);");
    if (sizes.nbIn > 0)
        out.line("        inOutTableStrct *getTableIn (void);");
    if (sizes.nbOut > 0)
        out.line("        inOutTableStrct *getTableOut(void);");
    out.line();
    // This header holds the timerKorvanBis object itself. configInit in lynkwrSetup.c fills it,
    // and getTimerKorvan returns it by value.
    out.line("        timerStrct timerKorvanBis;");
    out.line("        timerStrct  getTimerKorvan(void);");
    out.line();
    out.line("#endif //LYNKWR_SETUP_H_");
    return out.text();
}

} // namespace mwr
