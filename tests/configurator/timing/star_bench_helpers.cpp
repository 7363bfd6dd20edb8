/*
 * Builds the star bench as XML text. korvanPort, host and switchEquipment write the equipment,
 * link cables two ports named equipment.card.port, and route writes one TRAFFIC_ROUTE per
 * StarRoute. starBench joins them: the seven hosts and three switches first, then the nine links,
 * then the routes in the order given.
 */
#include "StarBench.h"

namespace timing_test {

namespace {

std::string korvanPort(int phyNum, const std::string& speed) {
    const std::string number = std::to_string(phyNum);
    // The same digits serve as the decimal port name and the hexadecimal phyNum, so they agree
    // only for numbers 1 to 9. Here the port numbers go up to 4.
    return "<PORT portName=\"KOR_" + number + "\" portType=\"KORVAN\" portPhyNum=\"0x" + number +
           "\"><PORT_PARAMETERS portFreq=\"" + speed + "\" isBackbone=\"Yes\"/></PORT>\n";
}

std::string host(int number, const std::string& speed) {
    const std::string n = std::to_string(number);
    // Hosts get eqpPhyNum 0x1 to 0x7, while switches get 0x1 followed by their number (0x11 to
    // 0x13), so equipment numbers never collide.
    return "<EQUIPMENT eqpName=\"H" + n + "\" eqpType=\"host\" eqpPhyNum=\"0x" + n +
           "\"><CARDS_LIST><CARD cardName=\"PCI_" + n +
           "\" cardType=\"KorvanPCI\" cardPhyNum=\"0x0\"><PORTS_LIST>\n"
           "<PORT portName=\"PCI_0\" portType=\"PCI\" portPhyNum=\"0x0\"/>\n" +
           korvanPort(1, speed) + "</PORTS_LIST></CARD></CARDS_LIST></EQUIPMENT>\n";
}

std::string switchEquipment(int number, const std::vector<std::string>& speeds) {
    const std::string n = std::to_string(number);
    std::string text = "<EQUIPMENT eqpName=\"S" + n + "\" eqpType=\"korvanswitch\" eqpPhyNum=\"0x1" + n +
                       "\"><CARDS_LIST><CARD cardName=\"BS_" + n +
                       "\" cardType=\"KorvanBS\" cardPhyNum=\"0x0\"><PORTS_LIST>\n"
                       "<PORT portName=\"ARM_0\" portType=\"ARM\" portPhyNum=\"0x0\"/>\n";
    // Entry i of `speeds` becomes port KOR_(i+1). For S3 the third entry is speedToH6, because
    // KOR_3 is cabled to H6.
    for (size_t i = 0; i < speeds.size(); ++i)
        text += korvanPort(static_cast<int>(i) + 1, speeds[i]);
    return text + "</PORTS_LIST></CARD></CARDS_LIST></EQUIPMENT>\n";
}

std::string link(const std::string& a, const std::string& b) {
    return "<PORTS_LINK portName1=\"" + a + "\" portName2=\"" + b + "\"/>\n";
}

std::string hostPort(int number, const char* port) {
    const std::string n = std::to_string(number);
    return "H" + n + ".PCI_" + n + "." + port;
}

std::string route(const StarRoute& r) {
    // Both frameSize and the later lmax take the same r.lmax, and both transmitter and receiver
    // are the hosts' PCI_0 ports.
    std::string text = "<TRAFFIC_ROUTE type=\"KORVAN\" storageMethod=\"queue2queue\" frameSize=\"" + r.lmax +
                       "\" nbBuffers=\"0x2\" transmitterPortName=\"" + hostPort(r.from, "PCI_0") +
                       "\">\n<RECEIVERS_PORTS_LIST><RECEIVER_PORT receiverPortName=\"" +
                       hostPort(r.to, "PCI_0") + "\"/></RECEIVERS_PORTS_LIST>\n";
    // A route without a BAG has no DETERMINIST_PARAMETERS at all, which is what leaves its ports
    // unbounded in the timing tests.
    if (!r.bag.empty())
        text += "<DETERMINIST_PARAMETERS bag=\"" + r.bag + "\" jitter=\"0x0\" lmax=\"" + r.lmax +
                "\" lmin=\"0x40\"/>\n";
    return text + "</TRAFFIC_ROUTE>\n";
}

} // namespace

std::vector<StarRoute> handWorkedRoutes() {
    return {{1, 6, "0x4", "0x1E0"},
            {2, 6, "0x4", "0x1E0"},
            {3, 6, "0x4", "0x1E0"},
            {4, 7, "0x4", "0x1E0"},
            {5, 7, "0x4", "0x1E0"}};
}

std::string starBench(const std::vector<StarRoute>& routes, const std::string& speedToH6) {
    std::string text = "<KORVAN_CONFIGURATION><PHYSICAL_ARCHITECTURE><EQUIPMENTS_LIST>\n";
    // H6's own cabled port also gets speedToH6, so both ends of the slowed link run at the same
    // speed.
    for (int n = 1; n <= 7; ++n)
        text += host(n, n == 6 ? speedToH6 : "100M");
    text += switchEquipment(1, {"100M", "100M", "100M"});
    text += switchEquipment(2, {"100M", "100M", "100M", "100M"});
    text += switchEquipment(3, {"100M", "100M", speedToH6, "100M"});
    text += "</EQUIPMENTS_LIST><PORTS_LINKS_LIST>\n";
    // H1 and H2 go to S1 ports 1 and 2. S1's port 3 is kept for the uplink to S3.
    text += link(hostPort(1, "KOR_1"), "S1.BS_1.KOR_1") + link(hostPort(2, "KOR_1"), "S1.BS_1.KOR_2");
    // H3, H4 and H5 go to S2 ports 1, 2 and 3 (n - 2). S2's port 4 is the uplink.
    for (int n = 3; n <= 5; ++n)
        text += link(hostPort(n, "KOR_1"), "S2.BS_2.KOR_" + std::to_string(n - 2));
    text += link("S1.BS_1.KOR_3", "S3.BS_3.KOR_1") + link("S2.BS_2.KOR_4", "S3.BS_3.KOR_2");
    // S3's ports 1 and 2 face S1 and S2, and ports 3 and 4 lead to H6 and H7.
    text += link("S3.BS_3.KOR_3", hostPort(6, "KOR_1")) + link("S3.BS_3.KOR_4", hostPort(7, "KOR_1"));
    text += "</PORTS_LINKS_LIST></PHYSICAL_ARCHITECTURE><LOGICAL_ARCHITECTURE><TRAFFIC_ROUTES_LIST>\n";
    for (const StarRoute& r : routes)
        text += route(r);
    return text + "</TRAFFIC_ROUTES_LIST></LOGICAL_ARCHITECTURE></KORVAN_CONFIGURATION>\n";
}

} // namespace timing_test
