// lynkwrDefine.h: the largest payload of each frame kind and the frame records sized by them.
#include "codegen/AppMessages.h"
#include "codegen/Generators.h"
#include "codegen/LineWriter.h"
#include "model/Exceptions.h"

namespace mwr {

namespace {
// Thrown as the whole text of mwr_text_exception, matching the message that Generators.h documents
// for lynkwrDefineText.
const char* const AFDX_PAYLOAD_TOO_SMALL = "Lynkwr value LYNKWR_AFDX_PAYLOAD_SIZE_MAX cannot be < 45";
// An AFDX frame is never shorter than the Ethernet minimum: 45 payload bytes at least.
constexpr uint32_t MIN_AFDX_PAYLOAD = 45;
// Bytes around the payload: MAC header 14 and CRC 4, plus the sequence number for AFDX.
constexpr uint32_t ETH_FRAME_OVERHEAD = 18;
// One more than ETH_FRAME_OVERHEAD for the one-byte SN field that the AFDX record adds after its
// payload: 14 + 4 + 1.
constexpr uint32_t AFDX_FRAME_OVERHEAD = 19;

void frameComment(LineWriter& out, const char* kind) {
    out.line("/**");
    out.line(" * \\struct ", kind);
    out.line(" * \\brief Frame definition ", kind, ".");
    out.line(" */");
}

void macHeader(LineWriter& out) {
    out.line("        typedef struct {");
    out.line("            /*MAC*/");
    out.line("            unsigned char MACdest[6];");
    out.line("            unsigned char MACsrc[6];");
    out.line("            unsigned char type[2];");
    out.line("            /*Debut payload*/");
}

// The padding that ends a network frame record: 1 to 4 bytes.
void frameTrailer(LineWriter& out, uint32_t payloadMax, uint32_t overhead) {
    out.line("            /*CRC*/");
    out.line("            unsigned char\tCRC[4];");
    out.line("            /*empty case*/");
    // The count is never 0. For example, an Ethernet payload of 46 gives 46 + 18 = 64, and 64 % 4
    // = 0, so padding[4]. A payload of 45 gives 63 % 4 = 3, so padding[1].
    out.line("            unsigned char padding[", 4 - (payloadMax + overhead) % 4, "];");
}
} // namespace

// The three maxima are computed and checked before any text is built, so a rejected application
// throws and yields no partial text. Each maximum is taken by maxPayload over the in and out lists
// of one frame kind.
std::string lynkwrDefineText(const Application& app) {
    const uint32_t korvanMax = maxPayload(app.korvanInMsgs, app.korvanOutMsgs);
    const uint32_t afdxMax = maxPayload(app.afdxInMsgs, app.afdxOutMsgs);
    const uint32_t ethMax = maxPayload(app.ethInMsgs, app.ethOutMsgs);
    // Only AFDX is checked, and only when either AFDX list has messages. An application with no
    // AFDX traffic passes, whatever afdxMax comes to.
    const bool hasAfdx = !app.afdxInMsgs.empty() || !app.afdxOutMsgs.empty();
    if (hasAfdx && afdxMax < MIN_AFDX_PAYLOAD)
        throw mwr_text_exception(AFDX_PAYLOAD_TOO_SMALL);

    LineWriter out;
    out.line("/**");
    out.line(" * \\file lynkwrDefine.h");
    out.line(" * \\brief Structures and global variable definition.");
    out.line(" * \\author Meshwright KORVAN");
    out.line(" */");
    out.line();
    out.line("#ifndef LYNKWR_DEFINE_H_");
    out.line("#define LYNKWR_DEFINE_H_");
    out.line();
    out.line("/**");
    out.line();
    out.line("/**");
    out.line(" * \\def LYNKWR_KORVAN_PAYLOAD_SIZE");
    out.line(" * \\brief Maximum size of the KORVAN payload.");
    out.line(" */");
    out.line("#define LYNKWR_KORVAN_PAYLOAD_SIZE_MAX   ", korvanMax);
    out.line("/**");
    out.line(" * \\def LYNKWR_AFDX_PAYLOAD_SIZE_MAX");
    out.line(" * \\brief Maximum size of the AFDX payload.");
    out.line(" */");
    out.line("#define LYNKWR_AFDX_PAYLOAD_SIZE_MAX  ", afdxMax);
    out.line("/**");
    out.line(" * \\def LYNKWR_ETH_PAYLOAD_SIZE_MAX");
    out.line(" * \\brief Maximum size of the Ethernet payload.");
    out.line(" */");
    out.line("#define LYNKWR_ETH_PAYLOAD_SIZE_MAX  ", ethMax);
    out.line("/// Define KORVAN frame.");
    out.line("        typedef struct {");
    out.line("            unsigned char payload[LYNKWR_KORVAN_PAYLOAD_SIZE_MAX];");
    // Unlike the network frames, the KORVAN record gets a padding field only when its payload is
    // not a multiple of 4. It rounds the record up: a maximum of 10 gives padding[2], so the
    // record is 12 bytes, while 12 gives no padding field.
    if (korvanMax % 4 != 0)
        out.line("            unsigned char padding[", 4 - korvanMax % 4, "];");
    out.line("        } lynkwr_korvan;");
    out.line();
    frameComment(out, "ETH");
    macHeader(out);
    out.line("            unsigned char payload[LYNKWR_ETH_PAYLOAD_SIZE_MAX];");
    out.line("            /*sequence number*/");
    frameTrailer(out, ethMax, ETH_FRAME_OVERHEAD);
    out.line("        } t_eth;");
    out.line();
    frameComment(out, "AFDX");
    macHeader(out);
    out.line("            unsigned char payload[LYNKWR_AFDX_PAYLOAD_SIZE_MAX];");
    out.line("            /*sequence number*/");
    // This byte is the one counted in AFDX_FRAME_OVERHEAD, so the trailer padding below matches
    // this record. For example, afdxMax 45 gives 45 + 19 = 64, so padding[4].
    out.line("            unsigned char SN[1];");
    frameTrailer(out, afdxMax, AFDX_FRAME_OVERHEAD);
    out.line("        } t_afdx;");
    out.line();
    out.line("#endif //LYNKWR_DEFINE_H_");
    return out.text();
}

} // namespace mwr
