// korvanLib.h and partition.xml of an application running in a partition of a VxWorks
// target: one channel per port, one send or receive function per route. Every number of
// korvanLib.h is lower-case hexadecimal.
#include "codegen/Generators.h"
#include "codegen/LineWriter.h"
#include "codegen/QueuingPorts.h"

#include "model/Application.h"

namespace mwr {

namespace {
// The direction value that marks a port the application writes. Every other value is handled as a
// receiving port.
constexpr uint32_t OUTPUT = 1;

// Handles are numbered by position in hexadecimal, so the eleventh port is handlea. The comment
// above each handle carries its route id.
template <typename Info>
void handleDeclarations(LineWriter& out, const std::vector<Info>& infos, const char* declaration) {
    for (size_t k = 0; k < infos.size(); ++k) {
        out.line("/* HANDLE FOR ", hex(infos[k].routeId), "*/");
        out.line(declaration, hex(k), ";");
    }
}

// "\treturn (a && b);" with one term per port.
template <typename Term> void returnAll(LineWriter& out, size_t count, Term term) {
    // For example, two ports give "\treturn (handle0 && handle1);".
    out.part("\treturn (");
    for (size_t k = 0; k < count; ++k) {
        if (k > 0)
            out.part(" && ");
        term(k);
    }
    out.line(");");
}
} // namespace

std::string apexKorvanLibText(const Application& app) {
    const auto& infos = app.apexAppInfos;
    LineWriter out;
    handleDeclarations(out, infos, "SAFEIPC_HANDLE handle");
    out.line("int initApex(void){");
    out.line("\tsafeipc_init();");
    for (size_t k = 0; k < infos.size(); ++k)
        out.line("\tsafeipc_lookup(\"", infos[k].secondPortName, "\", (SAFEIPC_HANDLE*)&handle", hex(k),
                 ", NULL);");
    returnAll(out, infos.size(), [&](size_t k) { out.part("handle", hex(k)); });
    out.line("}");
    // Each function closes without a line feed: the next one starts on its closing line.
    for (size_t k = 0; k < infos.size(); ++k) {
        if (infos[k].direction == OUTPUT) {
            // Functions are named by the route id in hexadecimal, while the handle is chosen by
            // position. Route 26 at position 0 gives apexSend1a using handle0.
            out.line("int apexSend", hex(infos[k].routeId), "(char* buffer, int size){");
            out.line("\treturn safeipc_send(handle", hex(k), ", buffer, size, NULL, 0);");
        } else {
            out.line("int apexReceive", hex(infos[k].routeId), "(char* buffer, int* size){");
            out.line("\treturn safeipc_receive(handle", hex(k), ", buffer, size, NULL, 0);");
        }
        out.part("}");
    }
    return out.text();
}

// Output ports become SOURCE ports, which the partition writes into, and all others become
// DESTINATION ports.
std::string apexPartitionText(const Application& app) {
    LineWriter out;
    for (const s_apexAppInfo& info : app.apexAppInfos) {
        if (info.direction == OUTPUT)
            sourceQueuingPort(out, info.secondPortName);
        else
            destinationQueuingPort(out, info.secondPortName);
    }
    return out.text();
}

std::string iosKorvanLibText(const Application& app) {
    const auto& infos = app.iosAppInfos;
    LineWriter out;
    handleDeclarations(out, infos, "int fd");
    out.line("int initIos(void){");
    for (size_t k = 0; k < infos.size(); ++k)
        out.line("\tfd", hex(k), " = open(\"/dev/korvan", hex(infos[k].portIndex), "\", O_RDWR);");
    // Initialisation succeeds only when every descriptor is positive.
    returnAll(out, infos.size(), [&](size_t k) { out.part("(fd", hex(k), "> 0)"); });
    out.line("}");
    for (size_t k = 0; k < infos.size(); ++k) {
        if (infos[k].direction == OUTPUT) {
            out.line("int iosSend", hex(infos[k].routeId), "(char* buffer, int size){");
            out.line("\treturn write(fd", hex(k), ", buffer, size);");
        } else {
            // iosReceive takes the size by value, whereas apexReceive takes a pointer.
            out.line("int iosReceive", hex(infos[k].routeId), "(char* buffer, int size){");
            out.line("\treturn read(fd", hex(k), ", buffer, size);");
        }
        out.part("}");
    }
    return out.text();
}

} // namespace mwr
