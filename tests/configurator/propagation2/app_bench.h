#pragma once
// The two-host bench of the application tests, with its applications and routes in a few
// words each.
#include "bench_helpers.h"

#include <string>
#include <vector>

namespace benchtest {

struct AppSpec {
    const char* name;
    const char* type;   // appType word
    const char* host;   // EQUIPMENT.CARD
    const char* period; // appPeriod text
    const char* timerType = "PCI";
};

// A KORVAN route between the PCI ports of the two hosts.
struct RouteSpec {
    const char* id; // routeKorvanId text
    const char* transmitter;
    const char* receiver;
    const char* frameSize;
    const char* producer = "";
    const char* consumer = "";
};

// The PCI port of the first host with the given PCI_PARAMETERS attributes.
std::string pciPort(const std::string& timerAttributes = "");

std::string appBench(const std::vector<AppSpec>& apps, const std::vector<RouteSpec>& routes = {},
                     const std::string& firstHostPciPort = pciPort());

} // namespace benchtest
