// The route tables of one port: for each route record, in route-table order, the entries
// that let the card recognise, store and forward the route.
#include "model/Exceptions.h"
#include "model/PortKinds.h"
#include "model/RouteKinds.h"
#include "tables/CardTableBuilder.h"
#include "model/System.h"
#include "tables/TableRules.h"

namespace mwr {

namespace {

using T = e_port_type;

const char* const TOO_MANY_ROUTES_MESSAGE = "Too much routes for the port";
const char* const TOO_MANY_ARINC825_ROUTES_MESSAGE = "Too much routes for an ARINC825 port";
const char* const TOO_MANY_CYCLIC_ARINC825_ROUTES_MESSAGE =
    "Too much routes for an ARINC825 port in cyclic mode";
const char* const TOO_MANY_ARINC429_ROUTES_MESSAGE = "Too much routes for an ARINC429 port";

// Memory-map responses use this index, except on SERVITUDE ports, which use 0.
const uint16_t MM_RESPONSE_INDEX = 0x2F;
const uint16_t STATUS_REPORT_INDEX = 0x24;
const uint16_t STATUS_REPORT_401_INDEX = 0x25;
const uint16_t TSN_MASTERS_INDEX = 0x23;
const uint16_t TSN_PTP_CARDS_INDEX = 0x24;
// Config-route identifiers are not recorded for an output port with this number.
const uint8_t NIOS_PHY_NUM = 5;

bool isCyclicArinc825(const Port& port) {
    const auto* can = dynamic_cast<const Arinc825Port*>(&port);
    return can && port.type == T::ARINC825 && can->cyclicMode;
}

bool hasA664P7Output(const Port::RoutePorts& record) {
    for (const Port* out : record.outputPorts)
        if (out->type == T::A664P7)
            return true;
    return false;
}

uint16_t specialTsnIndex(const Route& route) {
    // A reference dynamic_cast throws std::bad_cast when the route is not a TsnRoute. Neither TSN
    // flag gives index 0.
    const auto& tsn = dynamic_cast<const TsnRoute&>(route);
    if (tsn.isTsnMasterToMastersRoute)
        return TSN_MASTERS_INDEX;
    if (tsn.isTsnMasterToPtpCardsRoute)
        return TSN_PTP_CARDS_INDEX;
    return 0;
}

} // namespace

void CardTableBuilder::addRouteTables(Port& port) {
    PortRouteState state;
    // These types start their route index at 0. Other types keep the start PortRouteState gives.
    if (isOneOf(port.type, {T::ARINC825, T::ARINC429, T::ARM}))
        state.counter = 0;
    // Records come in getRoutePortsSorted order, so indexes follow type, key and identifier. A
    // duplicate key throws there before any route entry of the port is written.
    for (const Port::RoutePorts* record : port.getRoutePortsSorted())
        addRecordEntries(port, *record, state);
    // Padding and white lists come last because they need the final counts kept in state.
    addPciAfdxPadding(static_cast<uint8_t>(port.phyNum), state);
    addWhiteLists(port);
    addDichoPadding(port, state);
}

void CardTableBuilder::addRecordEntries(Port& port, const Port::RoutePorts& record, PortRouteState& state) {
    const Route& route = *record.route;
    const AfdxRoute* afdx = asAfdxRoute(route);
    // PCI records of AFDX routes that use the A664P7 port also fill the PCI AFDX tables: out when
    // some output is an A664P7 port, in otherwise. The post-increment numbers ports 0, 1, 2 on
    // each side, and the record still goes on to the steps below.
    if (port.type == T::PCI && afdx && afdx->usePortA664P7) {
        if (hasA664P7Output(record))
            makeOutPciAFDXPort(static_cast<uint8_t>(port.phyNum), state.pciAfdxOut++, route);
        else
            makeInPciAFDXPort(static_cast<uint8_t>(port.phyNum), state.pciAfdxIn++, route);
    }
    // Limits are checked against state before this record writes anything, so the record that
    // would pass a limit is the one that throws.
    checkRouteLimits(port, state);
    if (route.isConfigRoute)
        for (const Port* out : record.outputPorts)
            if (out->phyNum != NIOS_PHY_NUM)
                table_.configRouteIds[static_cast<uint8_t>(out->phyNum)].push_back(route.korvanId);
    if (addSpecialEntries(port, record, state))
        return;
    // DISCRET ports write each ordinary record at index 0.
    if (port.type == T::DISCRET)
        state.counter = 0;
    if (port.hasRoutes)
        addGeneralEntries(port, record, state);
}

void CardTableBuilder::checkRouteLimits(const Port& port, const PortRouteState& state) const {
    // A cyclic ARINC825 port takes one record with general entries. Once the counter has moved
    // past 0, the next record throws.
    if (isCyclicArinc825(port)) {
        if (state.counter != 0)
            throw mwr_generate_exception(TOO_MANY_CYCLIC_ARINC825_ROUTES_MESSAGE);
    } else if (port.type == T::ARINC825) {
        // The limit constants are the highest index allowed, so a counter equal to one still
        // passes.
        if (state.counter > LAST_ARINC825_INDEX)
            throw mwr_generate_exception(TOO_MANY_ARINC825_ROUTES_MESSAGE);
    } else if (port.type == T::ARINC429) {
        // Once the label table is written, any later record on an ARINC429 port throws.
        if (state.labelTableDone)
            throw mwr_generate_exception(TOO_MANY_ARINC429_ROUTES_MESSAGE);
    } else if (state.counter > LAST_ROUTE_INDEX) {
        throw mwr_generate_exception(TOO_MANY_ROUTES_MESSAGE);
    }
}

// Routes with fixed entries: clock synchronisation, memory-map responses, the first route of
// the serial-bus ports and status reports. Returns true when the record is done.
bool CardTableBuilder::addSpecialEntries(Port& port, const Port::RoutePorts& record, PortRouteState& state) {
    const Route& route = *record.route;
    ConfTable::Words& words = comset(port);
    // Special TSN routes on non-backbone ports write only a mapping and a destination, at 0x23 or
    // 0x24.
    if (System::isSpecialTsnRoute(&route) && !port.isBackbone) {
        const uint16_t index = specialTsnIndex(route);
        words.push_back(makePortMapping(index, route));
        words.push_back(makeDestinationTable(index, record, port));
        return true;
    }
    if (route.isMmResponseRoute) {
        const uint16_t index = port.type == T::SERVITUDE ? 0 : MM_RESPONSE_INDEX;
        words.push_back(makeDestinationTable(index, record, port));
        return true;
    }
    // The first record of a MIL1553 or FIBER_CHANNEL port takes index 0 through
    // addIndexZeroTriple. Later records go to addGeneralEntries, starting from state.counter.
    if (port.type == T::MIL1553 && !state.firstMil1553Done) {
        addIndexZeroTriple(port, record);
        state.firstMil1553Done = true;
        return true;
    }
    if (port.type == T::FIBER_CHANNEL && !state.firstFiberChannelDone) {
        addIndexZeroTriple(port, record);
        state.firstFiberChannelDone = true;
        return true;
    }
    if (port.type == T::ARINC429 && route.type == RouteType::ARINC429 && !state.labelTableDone) {
        const auto& arinc = dynamic_cast<const Arinc429Route&>(route);
        // Label words are route words of the port: they sort among its other words.
        for (size_t k = 0; k < arinc.labels.size(); ++k)
            words.push_back((static_cast<uint64_t>(k) << 48) + 0x0E00000000000000ULL + arinc.labels[k]);
        // Marks this port's comset as holding label words.
        table_.labelComsets[static_cast<uint8_t>(port.phyNum)] = true;
        addIndexZeroTriple(port, record);
        state.labelTableDone = true;
        return true;
    }
    if (route.isStatusReportRoute) {
        const bool is400 = route.korvanId == STATUS_REPORT_ROUTE_400;
        const bool is401 = route.korvanId == STATUS_REPORT_ROUTE_401;
        // Each of the two status-report routes is written once per port. A repeated record returns
        // true and writes nothing.
        if ((is400 && state.statusReport400Done) || (is401 && state.statusReport401Done))
            return true;
        state.statusReport400Done |= is400;
        state.statusReport401Done |= is401;
        // Any status report other than route 401 uses index 0x24.
        const uint16_t index = is401 ? STATUS_REPORT_401_INDEX : STATUS_REPORT_INDEX;
        // The mapping word is built here with the index itself above bit 32, in place of the
        // stored index makePortMapping would use.
        words.push_back(kindWord(0x4000 + index) + (static_cast<uint64_t>(index) << 32) + route.korvanId);
        words.push_back(makeDestinationTable(index, record, port));
        return true;
    }
    return false;
}

void CardTableBuilder::addIndexZeroTriple(Port& port, const Port::RoutePorts& record) {
    ConfTable::Words& words = comset(port);
    words.push_back(makePortMapping(0, *record.route));
    words.push_back(makePortType(0, record, port));
    words.push_back(makeDestinationTable(0, record, port));
}

void CardTableBuilder::addGeneralEntries(Port& port, const Port::RoutePorts& record, PortRouteState& state) {
    const Route& route = *record.route;
    // An own config route fills every index from the counter up to ownConfigIndexEnd, and any
    // other route fills one index. With counter 2 and end 5, indexes 2, 3 and 4 are written; an
    // end not above the counter writes nothing.
    const int bound = isOwnConfigRoute(card_, route) ? ownConfigIndexEnd(card_) : state.counter + 1;
    ConfTable::Words& words = comset(port);
    while (state.counter < bound) {
        const uint16_t index = state.counter;
        words.push_back(makePortMapping(index, route));
        words.push_back(makePortType(index, record, port));
        words.push_back(makeDestinationTable(index, record, port));
        // A frame-length word is written only when both lengths are non-zero and
        // hasFrameLengthEntry accepts the port and route.
        if (route.lmax != 0 && route.lmin != 0 && hasFrameLengthEntry(port, route))
            words.push_back(makeFrameLength(index, route));
        // DISCRET and ARINC429 ports have no dichotomic entries.
        if (!isOneOf(port.type, {T::DISCRET, T::ARINC429}))
            table_.dichoTables[static_cast<uint8_t>(port.phyNum)].push_back(
                makeDichoEntry(index, route, port));
        // DISCRET stops after one index without advancing, so its counter stays 0.
        if (port.type == T::DISCRET)
            break;
        ++state.counter;
    }
}

} // namespace mwr
