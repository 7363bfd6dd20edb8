#pragma once
// The bench of the hand-worked case of docs/timing.md: five sending hosts H1..H5, switches S1
// (hosts 1, 2) and S2 (hosts 3 to 5) feeding S3, which sends to hosts H6 and H7. Every host
// holds one KorvanPCI card (PCI_0 inside, KOR_1 on the cable); every cabled port is a
// backbone port (switches reach each other only so) and runs at 100M unless the case slows
// down the link to H6.
#include <string>
#include <vector>

namespace timing_test {

struct StarRoute {
    int from;         // sending host, 1 to 5
    int to;           // receiving host, 6 or 7
    std::string bag;  // "0x4"; empty for a route without BAG
    std::string lmax; // frame length without the 20 bytes of preamble and gap
};

// Routes 1 to 5 of the hand-worked case: BAG 4 ms, 480 + 20 = 500 bytes on the wire.
std::vector<StarRoute> handWorkedRoutes();

// The bench document with these routes, in this order (identifiers 0x1001 upwards).
std::string starBench(const std::vector<StarRoute>& routes, const std::string& speedToH6 = "100M");

} // namespace timing_test
