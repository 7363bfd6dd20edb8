// The driver files of a card hosting partitioned applications: the card-side queues, the
// device drivers of the device-file applications, the poll lists of every partitioned port,
// and the channels of the APEX ports.
#include "codegen/Generators.h"
#include "codegen/LineWriter.h"
#include "codegen/OutputFiles.h"
#include "codegen/QueuingPorts.h"

#include "model/Application.h"
#include "model/Card.h"
#include "model/FileHelpers.h"
#include "model/LogTracer.h"

#include <string>
#include <vector>

namespace mwr {

namespace {
// Direction codes of device and APEX ports. A port with any other value gets no functions, install
// code, poll entry, queuing port or channel from this file.
constexpr uint32_t INPUT = 0;
constexpr uint32_t OUTPUT = 1;
const char* const DRIVER_DIRECTORY = "driver/";
const char* const DIRECTORY_TRACE = "    directory ";
const char* const CARD_NAME = "The card name";
const char* const CARD_OWNER = "driver files of the card ";

// Both partitioned types put their APEX and device ports into the card's poll lists and APEX port
// lists.
bool isPartitioned(const Application& app) {
    return app.type == Application::VXWORKS_APEX || app.type == Application::VXWORKS_IOS;
}

// The device-file ports of the card, application by application.
std::vector<s_iosAppInfo> cardDevices(const Card& card) {
    // Only device-file applications contribute here. Devices follow card.applications order, then
    // each application's own iosAppInfos order.
    std::vector<s_iosAppInfo> devices;
    for (const Application* app : card.applications)
        if (app->type == Application::VXWORKS_IOS)
            devices.insert(devices.end(), app->iosAppInfos.begin(), app->iosAppInfos.end());
    return devices;
}

// The APEX ports of the card in poll-list order.
std::vector<s_apexAppInfo> cardApexPorts(const Card& card) {
    // Device-file applications are partitioned too, so any APEX ports they list are included.
    std::vector<s_apexAppInfo> ports;
    for (const Application* app : card.applications)
        if (isPartitioned(*app))
            ports.insert(ports.end(), app->apexAppInfos.begin(), app->apexAppInfos.end());
    return ports;
}

// Input devices: the driver reads what the card delivered; outputs: the driver writes.
// Output devices print the number 0 whatever their own: the target's driver texts say so.
void deviceFunctions(LineWriter& out, const s_iosAppInfo& device) {
    const bool input = device.direction == INPUT;
    // a is the card-wide port index that names the read, write, open and close functions. b is the
    // index within the port's direction, which the generic routines receive and which names the
    // transfer function. Example: an input with portIndex 2 and directionIndex 0 yields
    // korvanIosRead2, which calls korvanIosReadGeneric(..., 0), and korvanPciToIos0.
    const uint16_t a = device.portIndex;
    const uint16_t b = device.directionIndex;
    const char* const access = input ? "korvanIosRead" : "korvanIosWrite";
    const char* const transfer = input ? "korvanPciToIos" : "korvanLastIosToPci";
    const std::string printed = input ? std::to_string(a) : "0";
    out.line("ssize_t ", access, a, "(void *pDrvCtrl, char *buffer, size_t maxBytes){");
    out.line("\treturn (UINT32)\t", access, "Generic(buffer, maxBytes, ", b, ");");
    out.line("}");
    out.line();
    out.line();
    // The poll list refers to the transfer function by the same directionIndex suffix, built in
    // pollLists.
    out.line("int ", transfer, b, "(char *buffer, size_t maxBytes){");
    out.line("\treturn ", transfer, "Generic(buffer, maxBytes, ", b, ");");
    out.line("}");
    out.line();
    out.line("void* korvanIosOpen", a, "(void *pDevHdr,\tconst char *fileName, int flags,int mode){");
    out.line("\tprintf(\"korvan IosOpen", printed, ".\\n\");");
    out.line("\treturn (void*)pDevHdr;");
    out.line("}");
    out.line();
    out.line("int korvanIosClose", a, "(void *pDrvCtrl){");
    out.line("\tprintf(\"korvan IosClose", printed, ".\\n\");");
    out.line("\treturn KORVAN_ERROR;");
    out.line("}");
    out.line();
}

// The device is registered under the name the application opens: "/dev/korvan" and the
// card-wide port index in lower-case hexadecimal.
void deviceInstall(LineWriter& out, const s_iosAppInfo& device) {
    // iosDrvInstall receives only a read routine for an input and only a write routine for an
    // output. Open and close are installed for both.
    const bool input = device.direction == INPUT;
    const uint16_t a = device.portIndex;
    out.line("\tkorvanIosDrvNum[", a, "] = iosDrvInstall ( ");
    out.line("\t\t\t(FUNCPTR)  NULL,");
    out.line("\t\t\t(FUNCPTR)  NULL,");
    out.line("\t\t\t(FUNCPTR)   korvanIosOpen", a, ", ");
    out.line("\t\t\t(FUNCPTR)   korvanIosClose", a, ", ");
    if (input) {
        out.line("\t\t\t(FUNCPTR)   korvanIosRead", a, ", ");
        out.line("\t\t\t(FUNCPTR)   NULL, ");
    } else {
        out.line("\t\t\t(FUNCPTR)   NULL, ");
        out.line("\t\t\t(FUNCPTR)   korvanIosWrite", a, ", ");
    }
    out.line("\t\t\t(FUNCPTR)   NULL");
    out.line("\t);");
    out.line();
    // The generated init returns KORVAN_ERROR as soon as one device fails to install or be added,
    // so later devices stay uninstalled. korvanIosDrvNum is indexed by portIndex, so every
    // portIndex must stay below NB_APP from korvanParts1.h.
    out.line("\tif ((korvanIosDrvNum[", a, "] == KORVAN_ERROR) || (KORVAN_ERROR == iosDevAdd (&(mydev", a,
             "), \"/dev/korvan", hex(a), "\", korvanIosDrvNum[", a, "]))) { ");
    out.line("\t\tprintf(\"Error iosDevAdd\\n\");");
    out.line("\t\treturn KORVAN_ERROR;");
    out.line("\t}");
}

// One element of a generated poll list. last is written verbatim after the element name and a dot.
struct PollEntry {
    uint16_t routeId;
    uint32_t frameSize;
    const char* type;
    std::string name;
    std::string last; // "handle=NULL" or the driver function
};

// Writes five field assignments to element index of the named C array, then a blank line.
void pollEntry(LineWriter& out, const char* list, unsigned index, const PollEntry& entry) {
    out.line("\t", list, "[", index, "].id=", entry.routeId, ";");
    out.line("\t", list, "[", index, "].size=", entry.frameSize, ";");
    out.line("\t", list, "[", index, "].type=", entry.type, ";");
    out.line("\t", list, "[", index, "].name=\"", entry.name, "\";");
    out.line("\t", list, "[", index, "].", entry.last, ";");
    out.line();
}

// Each list keeps its own counter, so both arrays fill densely from 0 even when inputs and outputs
// alternate.
struct PollCursor {
    unsigned send = 0;
    unsigned receive = 0;
};

// Inputs go to listSend, outputs to listReceive. Any other direction writes nothing and leaves
// both counters unchanged.
void pollEntry(LineWriter& out, PollCursor& at, uint32_t direction, const PollEntry& entry) {
    if (direction == INPUT)
        pollEntry(out, "listSend", at.send++, entry);
    else if (direction == OUTPUT)
        pollEntry(out, "listReceive", at.receive++, entry);
}

// The cursor spans every application of the card, so indexes run on card-wide. Within one
// application its APEX ports come before its devices. The entries written must fit the
// sizeListSend and sizeListReceive values that korvanParts2Text prints just before.
void pollLists(LineWriter& out, const Card& card) {
    PollCursor at;
    for (const Application* app : card.applications) {
        if (!isPartitioned(*app))
            continue;
        for (const s_apexAppInfo& port : app->apexAppInfos)
            pollEntry(out, at, port.direction,
                      {port.routeId, port.frameSize, "KORVAN_APEX", port.firstPortName, "handle=NULL"});
        for (const s_iosAppInfo& device : app->iosAppInfos) {
            // Example: an input device with directionIndex 1 gets "f=korvanPciToIos1", the
            // transfer function deviceFunctions emitted for it.
            const std::string driver =
                device.direction == INPUT ? "f=korvanPciToIos" : "f=korvanLastIosToPci";
            pollEntry(out, at, device.direction,
                      {device.routeId, device.frameSize, "KORVAN_IOS", "",
                       driver + std::to_string(device.directionIndex)});
        }
    }
}

// One MODULE channel in the RAM region, from the source partition's port to the destination
// partition's port.
void channel(LineWriter& out, const char* source, const std::string& sourcePort, const char* destination,
             const std::string& destinationPort) {
    out.line("<Channel RegionNameRef=\"RAM\" Transport=\"MODULE\">");
    out.line("   \t\t<Source PartitionNameRef=\"", source, "\"");
    out.line("   \t\t\tPortNameRef=\"", sourcePort, "\" />");
    out.line("   \t\t<Destination PartitionNameRef=\"", destination, "\"");
    out.line("   \t\t\tPortNameRef=\"", destinationPort, "\" />");
    out.line("   \t</Channel>");
}
} // namespace

// NB_IN and NB_OUT size the card-side queue arrays, and NB_APP sizes the driver-number table that
// deviceInstall fills by portIndex.
std::string korvanParts1Text(const Card& card) {
    LineWriter out;
    out.line("#define NB_IN ", card.appInputCount);
    out.line("#define NB_OUT ", card.appOutputCount);
    out.line("#define NB_APP ", card.appPortIndex);
    out.line("t_korvan_queue queueIn[", card.appInputCount, "];");
    out.line("t_korvan_queue queueOut[", card.appOutputCount, "];");
    out.line("LOCAL int korvanIosDrvNum[", card.appPortIndex, "];");
    return out.text();
}

std::string korvanParts2Text(const Card& card) {
    // Collected once so that the functions, the device headers and the install code all follow the
    // same device order.
    const std::vector<s_iosAppInfo> devices = cardDevices(card);
    LineWriter out;
    for (const s_iosAppInfo& device : devices)
        if (device.direction == INPUT || device.direction == OUTPUT)
            deviceFunctions(out, device);
    // Every device gets a DEV_HDR, including one whose direction is neither input nor output and
    // so gets no functions or install code.
    for (const s_iosAppInfo& device : devices)
        out.line("DEV_HDR mydev", device.portIndex, ";");
    out.line("STATUS korvanIosInit() {");
    out.line("\tint i = 0;");
    // The device count is passed as both iosInit arguments.
    out.line("\tif(iosInit(", devices.size(), ", ", devices.size(), ", \"/dev/null\") != OK)");
    out.line("\t\treturn KORVAN_ERROR;");
    for (const s_iosAppInfo& device : devices)
        if (device.direction == INPUT || device.direction == OUTPUT)
            deviceInstall(out, device);
    out.line("\tfor(i = 0; i<NB_IN;i++)");
    out.line("\t\tkorvanQueueInit(&queueIn[i]);");
    out.line("\tfor(i = 0; i<NB_OUT;i++)");
    out.line("\t\tkorvanQueueInit(&queueOut[i]);");
    out.line("\treturn KORVAN_OK;");
    out.line("}");
    out.line("void init_struct(){");
    // Each list is sized as the card's APEX ports of that direction plus its application ports of
    // that direction; pollLists then writes one element per port.
    out.line("\tsizeListSend = ", card.apexInputNum + card.appInputCount, ";");
    out.line("\tsizeListReceive =", card.apexOutputNum + card.appOutputCount, ";");
    out.line("\tlistSend = (korvanPollList_t*)malloc(sizeof(korvanPollList_t)*sizeListSend); /* Driver to "
             "app | IoREAD*/");
    out.line("\tlistReceive = (korvanPollList_t*)malloc(sizeof(korvanPollList_t)*sizeListReceive);/* App to "
             "driver | IoWRITE*/");
    out.line();
    // The poll-list assignments go inside the generated init_struct body, after the two
    // allocations.
    pollLists(out, card);
    out.part("}");
    return out.text();
}

// Input APEX ports become source queuing ports and outputs become destination queuing ports, in
// cardApexPorts order.
std::string cardPartitionText(const Card& card) {
    LineWriter out;
    for (const s_apexAppInfo& port : cardApexPorts(card)) {
        if (port.direction == INPUT)
            sourceQueuingPort(out, port.firstPortName);
        else if (port.direction == OUTPUT)
            destinationQueuingPort(out, port.firstPortName);
    }
    return out.text();
}

std::string cardMosText(const Card& card) {
    LineWriter out;
    // An input runs from the driver partition's first port name to the destination partition's
    // second port name. An output runs the other way, from the second port name to the first. The
    // PARTITION...HERE names are written literally.
    for (const s_apexAppInfo& port : cardApexPorts(card)) {
        if (port.direction == INPUT)
            channel(out, "PARTITIONDRIVERHERE", port.firstPortName, "PARTITIONDESTHERE", port.secondPortName);
        else if (port.direction == OUTPUT)
            channel(out, "PARTITIONSOURCEHERE", port.secondPortName, "PARTITIONDRIVERHERE",
                    port.firstPortName);
    }
    return out.text();
}

// Example: equipment 3 and card "ArmA" give "3.ArmA".
std::string cardDriverDirectoryName(uint16_t eqpPhyNum, const std::string& cardName) {
    return std::to_string(eqpPhyNum) + "." + cardName;
}

// Checks the card name against the very directory name that generateAppOutput builds, so the name
// check and the real path cannot drift apart.
void checkCardDirectoryName(uint16_t eqpPhyNum, const std::string& cardName) {
    checkDirectoryName(CARD_NAME, cardName, cardDriverDirectoryName(eqpPhyNum, cardName));
}

void Card::generateAppOutput(uint16_t eqpPhyNum, const std::string& directory, OutputSet& outputs,
                             const LogTracer& log) const {
    // The name check comes before any directory is registered.
    checkCardDirectoryName(eqpPhyNum, name);
    const std::string cardDirectoryName = cardDriverDirectoryName(eqpPhyNum, name);
    const std::string owner = CARD_OWNER + cardDirectoryName;
    const std::string base = addSlashAtTheEnd(directory);
    // Registers the base, base/driver/ and base/driver/<phyNum>.<name> in that order, all under
    // the card's owner text. Then the four files are added in that card directory.
    outputs.addDirectory(base, owner);
    outputs.addDirectory(base + DRIVER_DIRECTORY, owner);
    const std::string cardDirectory = base + DRIVER_DIRECTORY + cardDirectoryName;
    log.trace(DIRECTORY_TRACE + cardDirectory);
    outputs.addDirectory(cardDirectory, owner);

    GeneratedFiles files(outputs, cardDirectory + "/", owner, log);
    files.add("", "partition.xml", cardPartitionText(*this));
    files.add("", "mos.xml", cardMosText(*this));
    files.add("", "korvanParts1.h", korvanParts1Text(*this));
    files.add("", "korvanParts2.h", korvanParts2Text(*this));
}

} // namespace mwr
