#pragma once
// The two-host bench of the application tests, with its applications and routes in a few
// words each.
#include "document_bench.h"

#include <string>
#include <vector>

namespace benchtest {

struct AppDraft {
    std::string name;
    std::string type;   // appType word
    std::string host;   // EQUIPMENT.CARD
    std::string period; // appPeriod text
    std::string timerType = "PCI";
};

// A KORVAN route between the PCI ports of the two hosts.
struct RouteDraft {
    std::string id; // routeKorvanId text
    std::string transmitter;
    std::string receiver;
    std::string frameSize;
    std::string producer = "";
    std::string consumer = "";
};

// The PCI port of the first host with the given PCI_PARAMETERS attributes.
std::string pciPort(const std::string& timerAttributes = "");

std::string appBench(const std::vector<AppDraft>& apps, const std::vector<RouteDraft>& routes = {},
                     const std::string& firstHostPciPort = pciPort());

} // namespace benchtest
