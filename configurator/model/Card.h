#pragma once
// A korvan card (or an external card) of an equipment, owning its ports.
#include "model/ModelTypes.h"
#include "model/Port.h"
#include "model/SourcePlace.h"
#include "model/ConfTable.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace mwr {

class LogTracer;
class OutputSet;
class Route;
class Application;

class Card {
public:
    Card(std::string name, const std::string& typeText, uint16_t phyNum);
    virtual ~Card() = default;

    // Exact document word to card type; other texts throw "Error - Bad Card type : " + text.
    void setType(const std::string& typeText);
    // First port with that name, or null.
    Port* findPort(const std::string& portName) const;
    // Takes the port and keeps the ports sorted by physical number.
    Port* addPort(std::unique_ptr<Port> port);
    void sortPorts();
    // A bench card takes part in configuration and status reports; Extern cards do not.
    bool isBenchCard() const;

    // --- Document data ---
    std::string name;
    SourcePlace place;
    TYPE_CARD type = TYPE_CARD::KorvanPCI;
    uint16_t phyNum = 0;
    uint16_t korvanId = 0;
    // The identifier the document gave the card, kept apart from the assigned one.
    uint16_t configKorvanId = 0;
    std::vector<std::unique_ptr<Port>> ports;
    bool isPtpGrandMaster = false;
    bool isTsnPtpGrandMaster = false;
    uint32_t msbMask = 0;
    uint32_t lsbMask = 0;
    uint16_t maxSkew = 0;
    uint16_t bwLimit1 = 0;
    uint16_t bwLimit2 = 0;
    uint16_t bwLimit3 = 0;
    bool hasBwLimit1 = false;
    bool hasBwLimit2 = false;
    bool hasBwLimit3 = false;
    // Applications hosted by the card (non-owning), in document order.
    std::vector<Application*> applications;

    // --- Route propagation state ---
    std::vector<TYPE_CARD> benchCardTypes;
    std::vector<Route*> targetRoutes;
    bool statusReportEnabled = false;
    bool isEndSystem = false;
    // Traffic routes the card transmits or receives, without duplicates, in insertion order.
    std::vector<Route*> endSystemRoutes;
    // Counters of the partitioned applications' port numbering.
    uint16_t appPortIndex = 0;
    uint16_t appInputCount = 0;
    uint16_t appOutputCount = 0;
    uint16_t apexInputNum = 0;
    uint16_t apexOutputNum = 0;

    // --- Internal ports added by the configuration (propagation/ConfigRoutes.cpp) ---
    // The card's NIOS port, added as "INTERNALPORT" (physical number 5, 100M) when missing.
    Port* addNiosPort();
    // The card's servitude port (first SERVITUDE port or port of physical number 4), added as
    // "PORT_SERVITUDE_4" when missing.
    Port* addServitudePort();
    Port* findServitudePort() const;
    // First port of the given type, or null.
    Port* firstPortOfType(e_port_type portType) const;

    // --- Status report emission (propagation/StatusReportCard.cpp) ---
    // One route that the card itself emits, and the card's ports it leaves by.
    struct RouteCard {
        Route* route = nullptr;
        std::vector<Port*> outputPorts;
    };
    // In insertion order.
    std::vector<RouteCard> routeCards;
    void addSRRoute(Route* route);
    void addOutputPortForSRRoute(Route* route, Port* port);

    // --- Configuration table (tables/) ---
    ConfTable confTable;
    bool tableGenerated = false;
    // Why the table could not be generated, once it failed: asking again throws the same
    // error instead of building on a half-made attempt.
    std::exception_ptr tableFailure;
    // Fills confTable once: base-station words, then each port's words and route tables.
    void generateConfTable(uint16_t eqpPhyNum);
    // The card's text in the configuration file; generates the table on first use.
    std::string getKtbString(uint16_t eqpPhyNum, ConfigTransmitter transmitter);
    // The same text appended to out.
    void appendKtbString(std::string& out, uint16_t eqpPhyNum, ConfigTransmitter transmitter);
    // Identifier and card type, as in "0x500 KorvanPCI".
    std::string getKtbTitle() const;
    // Status-report templates appended to the base station (tables/StatusReportTemplates.cpp).
    void addBSStatusReportSecifics(uint16_t eqpPhyNum);
    void addBSStatusReportTemplates(uint16_t eqpPhyNum, uint16_t portPhyNum, uint32_t mask);

    // --- Driver files of the partitioned applications it hosts (codegen/) ---
    // Adds directory/driver/<eqpPhyNum>.<name>/ and its four files to the run's output set.
    void generateAppOutput(uint16_t eqpPhyNum, const std::string& directory, OutputSet& outputs,
                           const LogTracer& log) const;

    // --- Frame-memory timing (tables/TrafficTiming*.cpp) ---
    // Hardware constants from the constraint document, the same on every card.
    // ramType: 1 RLDRAM3, 0 DDR3.
    uint32_t ramType = 0;
    uint32_t rxBsTimePerObject = 0;
    uint32_t rxTimePerObject = 0;
    uint32_t rxTimePer4LinesBlock = 0;
    uint32_t txBsTimePerObject = 0;
    uint32_t txTimePerObject = 0;
    uint32_t encapsSize = 0;
    uint32_t interframe = 0;
    uint32_t internalClock = 0;
    // The reception and transmission sections of the policing report, from the route lists
    // of the ports' PortStat; a port that must time two routes throws.
    void computeRxTraffic(std::ostream& report);
    void computeTxTraffic(std::ostream& report) const;
    // Every route a port record of the card refers to, once, in port then record order;
    // configuration, status report and memory-map response routes are left out.
    std::vector<Route*> getLogicalTrafficRoutes() const;
};

// Orders an equipment's cards by physical number.
struct CardPtrComp {
    bool operator()(const std::unique_ptr<Card>& a, const std::unique_ptr<Card>& b) const {
        return a->phyNum < b->phyNum;
    }
};

} // namespace mwr
