// Port numbering of the partitioned-target applications: APEX applications name their ports
// "port<k>_SOURCE"/"port<k>_DEST", device-file applications number them. The numbers run over
// all the applications of one card, so that two applications on one card never share one.
#include "model/Card.h"
#include "model/Route.h"
#include "model/System.h"

#include <string>

namespace mwr {

namespace {
const char* const APEX_PORT_PREFIX = "port";
const char* const APEX_SOURCE_SUFFIX = "_SOURCE";
const char* const APEX_DEST_SUFFIX = "_DEST";
constexpr uint32_t DIRECTION_INPUT = 0;
constexpr uint32_t DIRECTION_OUTPUT = 1;

std::string apexPortName(uint16_t number, const char* suffix) {
    return APEX_PORT_PREFIX + std::to_string(number) + suffix;
}

// An input is read from the destination side of its channel, an output written to the source.
void numberApexPorts(Card& card, Application& application) {
    for (const Route* route : application.inputRoutes) {
        const uint16_t number = card.apexInputNum++;
        application.apexAppInfos.push_back(s_apexAppInfo{route->korvanId, route->frameSize, DIRECTION_INPUT,
                                                         apexPortName(number, APEX_SOURCE_SUFFIX),
                                                         apexPortName(number, APEX_DEST_SUFFIX)});
    }
    for (const Route* route : application.outputRoutes) {
        const uint16_t number = card.apexOutputNum++;
        application.apexAppInfos.push_back(s_apexAppInfo{route->korvanId, route->frameSize, DIRECTION_OUTPUT,
                                                         apexPortName(number, APEX_DEST_SUFFIX),
                                                         apexPortName(number, APEX_SOURCE_SUFFIX)});
    }
}

void numberDeviceFiles(Card& card, Application& application) {
    for (const Route* route : application.inputRoutes)
        application.iosAppInfos.push_back(s_iosAppInfo{route->korvanId, route->frameSize, DIRECTION_INPUT,
                                                       card.appPortIndex++, card.appInputCount++});
    for (const Route* route : application.outputRoutes)
        application.iosAppInfos.push_back(s_iosAppInfo{route->korvanId, route->frameSize, DIRECTION_OUTPUT,
                                                       card.appPortIndex++, card.appOutputCount++});
}
} // namespace

void System::computeAppPortNames() {
    for (const auto& equipment : equipments) {
        for (const auto& card : equipment->cards) {
            card->appPortIndex = 0;
            card->appInputCount = 0;
            card->appOutputCount = 0;
            card->apexInputNum = 0;
            card->apexOutputNum = 0;
            for (Application* application : card->applications) {
                if (application->type == Application::VXWORKS_APEX)
                    numberApexPorts(*card, *application);
                else if (application->type == Application::VXWORKS_IOS)
                    numberDeviceFiles(*card, *application);
            }
        }
    }
}

} // namespace mwr
