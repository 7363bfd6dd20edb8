/*
 * Builds one bench application from its document texts. The type word is matched against a fixed
 * table whose positions are the AppType values. The period text is read by the rule of the timer
 * type. An Overseer is an application with the type word "overseer" and a PCI period of 0.
 */
#include "model/Application.h"

#include "model/Conversions.h"
#include "model/Exceptions.h"

#include <array>
#include <utility>

namespace mwr {

namespace {
const char* const APP_VALUE_TITLE = "Application value";
const char* const UNKNOWN_APP_TYPE = "Error - App type unknown";
const std::array<const char*, 5> APP_TYPE_TEXTS = {"lynkwrApp", "externApp", "overseer", "vxworksApex",
                                                   "vxworksIos"};

// PCI periods go through strToTimer, so they must be an allowed timer value. CPU periods are
// hexadecimal and keep only their low 16 bits: "3E8" gives 1000 and "10000" gives 0.
uint16_t readPeriod(const std::string& periodText, Application::TimerType timerType) {
    if (timerType == Application::PCI)
        return strToTimer(periodText.c_str());
    return static_cast<uint16_t>(hexStrToUInt(periodText.c_str()));
}
} // namespace

// Members initialise in declaration order, so an unknown type word throws before the period text
// is read.
Application::Application(std::string appName, const std::string& typeText, const std::string& periodText,
                         TimerType timer)
    : name(std::move(appName)), type(appTypeFromString(typeText)), period(readPeriod(periodText, timer)),
      timerType(timer) {}

Application::AppType Application::appTypeFromString(const std::string& typeText) {
    for (size_t i = 0; i < APP_TYPE_TEXTS.size(); ++i)
        if (typeText == APP_TYPE_TEXTS[i])
            return static_cast<AppType>(i);
    throw mwr_read_exception(UNKNOWN_APP_TYPE, APP_VALUE_TITLE);
}

Overseer::Overseer(std::string overseerName) : Application(std::move(overseerName), "overseer", "0", PCI) {}

} // namespace mwr
