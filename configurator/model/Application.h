#pragma once
// Software that runs on the bench: middleware applications, external applications, the
// overseer and partitioned-target applications, with the routes they produce and consume.
#include "model/SourcePlace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mwr {

class Card;
class LogTracer;
class OutputSet;
class Route;
class Message;

// One APEX port of a partitioned application.
struct s_apexAppInfo {
    uint16_t routeId = 0;
    uint32_t frameSize = 0;
    uint32_t direction = 0; // 0 input, 1 output
    std::string firstPortName;
    std::string secondPortName;
};

// One device-file port of a partitioned application.
struct s_iosAppInfo {
    uint16_t routeId = 0;
    uint32_t frameSize = 0;
    uint32_t direction = 0;      // 0 input, 1 output
    uint16_t portIndex = 0;      // card-wide
    uint16_t directionIndex = 0; // among the ports of the same direction
};

class Application {
public:
    enum AppType : uint8_t {
        LYNKWR_APP = 0,   // "lynkwrApp"
        EXTERN_APP = 1,   // "externApp"
        OVERSEER = 2,     // "overseer"
        VXWORKS_APEX = 3, // "vxworksApex"
        VXWORKS_IOS = 4,  // "vxworksIos"
    };
    enum TimerType : uint8_t { CPU = 0, PCI = 1 };
    // Table a generated route entry goes to.
    enum MsgType : uint8_t { SYSTEM_MSG = 0, IN_MSG = 1, OUT_MSG = 2 };

    // The period text is a card timer period (PCI) or a hexadecimal number of milliseconds
    // (CPU). An unknown type word throws mwr_read_exception("Error - App type unknown",
    // "Application value").
    Application(std::string name, const std::string& typeText, const std::string& periodText,
                TimerType timerType);
    virtual ~Application() = default;

    static AppType appTypeFromString(const std::string& typeText);

    // --- Code generation (codegen/) ---
    // Writes the application's generated sources into directory/name: the setup library of
    // a middleware application, the glue of a partitioned one, nothing for an external one.
    void generateOutput(const std::string& directory, const LogTracer& log);
    // The same files, added to the run's output set instead of written at once. The overseer
    // writes the supervisor's setup library instead of the middleware one.
    void generateOutput(const std::string& directory, OutputSet& outputs, const LogTracer& log);
    // Sorts the messages of the input and output routes into the seven lists below.
    void buildMsgs();
    // The first input route, then the first output route, holding this very message.
    Route* getRouteByMessage(const Message* message) const;

    // --- Document data ---
    std::string name;
    SourcePlace place;
    AppType type = LYNKWR_APP;
    uint16_t period = 0; // milliseconds
    TimerType timerType = PCI;
    bool isNotified = false; // "notified" data mode; "cyclic" otherwise
    Card* hostCard = nullptr;

    // --- Application routes and timers ---
    uint16_t timerNumber = 0; // 1..5 once a PCI timer is given, else 0
    std::vector<Route*> inputRoutes;
    std::vector<Route*> outputRoutes;
    std::vector<s_apexAppInfo> apexAppInfos;
    std::vector<s_iosAppInfo> iosAppInfos;

    // --- Code generation ---
    std::vector<Message*> korvanInMsgs;
    std::vector<Message*> korvanOutMsgs;
    std::vector<Message*> afdxInMsgs;
    std::vector<Message*> afdxOutMsgs;
    std::vector<Message*> ethInMsgs;
    std::vector<Message*> ethOutMsgs;
    std::vector<Message*> systemMsgs;
};

// The supervisor application: sends orders to every other application, receives status.
class Overseer : public Application {
public:
    explicit Overseer(std::string name);

    int nbSupervisedApps = 0;
};

// Orders the System's applications by name, byte-wise.
struct ApplicationPtrComp {
    bool operator()(const std::unique_ptr<Application>& a, const std::unique_ptr<Application>& b) const {
        return a->name < b->name;
    }
};

} // namespace mwr
