/*
 * Checks the route model: buffer size from frame size, the length checks with their limits per
 * kind, the pipeline constructors, copying, cloning and reverse cloning, equivalence, dictionary
 * identifiers, type words, and how messages and variables are added. Each route kind is built
 * through a factory so the same checks run on the base class and on the subclasses.
 */
#include "support/ThrownText.h"
#include "model/Exceptions.h"
#include "model/RouteKinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace mwr;

TEST(Route, BufferSizeIsIn128ByteUnitsMinusOne) {
    struct Case {
        uint32_t frameSize;
        uint32_t bufferSize;
    };
    for (const Case& c :
         std::vector<Case>{{0, 0}, {1, 0}, {32, 0}, {33, 1}, {160, 1}, {161, 2}, {1518, 12}}) {
        Route route;
        route.frameSize = c.frameSize;
        EXPECT_EQ(route.getBufferSize(), c.bufferSize) << c.frameSize;
    }
}

TEST(Route, LengthChecksFollowEachKindsLimit) {
    struct Case {
        std::string label;
        std::function<std::unique_ptr<Route>()> make;
        uint16_t lmin, lmax;
        uint32_t frameSize;
        std::string title, detail; // empty title: accepted
    };
    auto plain = [] { return std::make_unique<Route>(); };
    auto tsn = [] { return std::make_unique<TsnRoute>(); };
    auto eth = [] { return std::make_unique<EthRoute>(); };
    auto afdx = [] { return std::make_unique<AfdxRoute>(); };
    auto mother = [] { return std::make_unique<EthMotherRoute>(); };
    // The upper limit is 1600 for a plain route, 1522 for TSN and 1518 for Eth and AFDX, while an
    // Eth mother route accepts 1600. An lmin or lmax of 0 skips every check, so even an lmin of 3
    // passes.
    const std::vector<Case> cases = {
        {"plain 1600", plain, 64, 1600, 1600, "", ""},
        {"plain 1601", plain, 64, 1601, 2000, "Bad lmax value", "lmax > 1600"},
        {"tsn 1522", tsn, 64, 1522, 2000, "", ""},
        {"tsn 1523", tsn, 64, 1523, 2000, "Bad lmax value", "lmax > 1522"},
        {"eth 1519", eth, 64, 1519, 2000, "Bad lmax value", "lmax > 1518"},
        {"afdx 1519", afdx, 64, 1519, 2000, "Bad lmax value", "lmax > 1518"},
        {"eth mother 1600", mother, 64, 1600, 2000, "", ""},
        {"lmin 63", plain, 63, 100, 200, "Bad lmin value", "lmin < 64"},
        {"lmin above lmax", plain, 200, 100, 200, "Bad lmin or lmax value", "lmin > lmax "},
        {"lmax above frame", plain, 64, 100, 99, "Bad lmax or frame size value", "lmax > frames_size"},
        {"lmin 0 skips", plain, 0, 9999, 0, "", ""},
        {"lmax 0 skips", plain, 3, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<Route> route = c.make();
        route->lmin = c.lmin;
        route->lmax = c.lmax;
        route->frameSize = c.frameSize;
        // A row with an empty title must not throw. A row with a title must throw
        // mwr_read_exception with that title and detail; any other exception type escapes and
        // fails the test.
        try {
            route->testLminLmax();
            EXPECT_TRUE(c.title.empty());
        } catch (const mwr_read_exception& error) {
            EXPECT_EQ(error.title, c.title);
            EXPECT_EQ(error.detail, c.detail);
        }
    }
}

TEST(Route, PipelineConstructorsSetTheirFlags) {
    PathName entry("E", "C", ""), target("F", "D", "P");
    // The two-name constructor sets up a configuration route with one buffer, and the one-name
    // constructor leaves the transmitter empty; a default route has no buffers.
    Route config(entry, target);
    EXPECT_TRUE(config.isConfigRoute);
    EXPECT_FALSE(config.isStatusReportRoute);
    EXPECT_EQ(config.transmitter, entry);
    EXPECT_EQ(config.receivers, std::vector<PathName>{target});
    EXPECT_EQ(config.nbBuffers, 1u);
    Route status(target);
    EXPECT_TRUE(status.isStatusReportRoute);
    EXPECT_FALSE(status.isConfigRoute);
    EXPECT_TRUE(status.transmitter.isEmpty());
    EXPECT_EQ(Route().nbBuffers, 0u);
}

TEST(Route, CopyTakesParametersButNotPayload) {
    RouteIdPool ids;
    Route source;
    source.korvanId = 0x2000;
    source.storageMethod = 3;
    source.nbBuffers = 7;
    source.frameSize = 100;
    source.bandwidth = 1.23456f;
    source.producerAppName = "APP";
    source.generateReturnRoute = true;
    source.isOverseerOrderRoute = true;
    source.addMessage(std::make_unique<Message>("M", 4, "", "", 1));
    source.receivers = {PathName("E", "C", "P")};
    Route target;
    target.frameSize = 500;
    // The copy draws a fresh identifier from the pool instead of taking the source's 0x2000, and
    // it keeps the target's own frame size.
    source.Copy(target, ids);
    EXPECT_EQ(target.korvanId, 0x1001);
    EXPECT_EQ(target.storageMethod, 3u);
    EXPECT_EQ(target.nbBuffers, 1u); // only queue2queue keeps its buffer count
    EXPECT_EQ(target.frameSize, 500u);
    // The bandwidth is cut to three decimals, not rounded: 1.23456 gives 1.234, not 1.235.
    EXPECT_FLOAT_EQ(target.bandwidth, 1.234f);
    EXPECT_TRUE(target.producerAppName.empty());
    EXPECT_FALSE(target.generateReturnRoute);
    EXPECT_FALSE(target.isOverseerOrderRoute);
    EXPECT_TRUE(target.messages.empty());
    EXPECT_EQ(target.receivers, source.receivers);
}

TEST(Route, ClonesKeepTheirKindAndKindMembers) {
    RouteIdPool ids;
    TsnRoute tsn;
    tsn.ipDst = 0x0A000001;
    // Clone keeps the dynamic type and the members of that kind; a TSN route's dictionary
    // identifier is its destination IP.
    std::unique_ptr<Route> tsnClone = tsn.Clone(ids);
    ASSERT_NE(dynamic_cast<TsnRoute*>(tsnClone.get()), nullptr);
    EXPECT_EQ(tsnClone->type, RouteType::TSN);
    EXPECT_EQ(tsnClone->getDicoId(), 0x0A000001u);

    Arinc429Route labels;
    labels.labels = {1, 2};
    auto labelClone = labels.Clone(ids);
    EXPECT_EQ(dynamic_cast<Arinc429Route&>(*labelClone).labels, labels.labels);

    AfdxRoute afdx;
    afdx.vlNum = 42;
    auto afdxClone = afdx.Clone(ids);
    EXPECT_EQ(afdxClone->getDicoId(), 42u);
    EXPECT_TRUE(afdxClone->isEquivalent(afdx));
}

TEST(Route, RevertCopyExchangesSourceAndDestination) {
    EthRoute route;
    route.ipSrc = 0x0A000001;
    route.ipDst = 0x0A000002;
    route.macSrc = 0x1;
    route.macDst = 0x2;
    route.ipMaskSrc = 0xFFFF0000;
    route.arpSupport = true;
    RouteIdPool ids;
    // RevertClone swaps the IP and MAC ends. The source mask moves to the destination side and the
    // source side falls back to the default mask, while the ARP flag carries over unchanged.
    auto back = route.RevertClone(ids);
    ASSERT_NE(dynamic_cast<EthRoute*>(back.get()), nullptr);
    EXPECT_EQ(back->ipSrc, 0x0A000002u);
    EXPECT_EQ(back->ipDst, 0x0A000001u);
    EXPECT_EQ(back->macSrc, 0x2u);
    EXPECT_EQ(back->macDst, 0x1u);
    EXPECT_EQ(back->ipMaskDst, 0xFFFF0000u);
    EXPECT_EQ(back->ipMaskSrc, EthMotherRoute::DEFAULT_IP_MASK);
    EXPECT_TRUE(back->arpSupport);
}

TEST(Route, EquivalenceComparesEndsConsumersAndKindMembers) {
    Route a, b;
    a.transmitter = b.transmitter = PathName("E", "C", "P");
    a.receivers = {PathName("E", "C", "Q")};
    b.receivers = {PathName("E", "C", "R"), PathName("E", "C", "Q")};
    a.consumerAppNames = {"X"};
    b.consumerAppNames = {"X"};
    // Receivers are compared one way only: each of the caller's receivers must be among the
    // other's. Consumer names are not matched the same way, since {"X"} against {"X", "Y"} fails.
    EXPECT_TRUE(a.isEquivalent(b));
    EXPECT_FALSE(b.isEquivalent(a)); // R is not among a's receivers
    b.consumerAppNames = {"X", "Y"};
    EXPECT_FALSE(a.isEquivalent(b));

    Arinc825Route can1, can2;
    can1.arinc825Id = 1;
    can2.arinc825Id = 2;
    EXPECT_FALSE(can1.isEquivalent(can2));
    EXPECT_FALSE(can1.isEquivalent(a)); // other kind
}

TEST(Route, DicoIdOfSpecialTsnRoutesIsTheRouteIdentifier) {
    TsnRoute tsn;
    tsn.korvanId = 0x1234;
    tsn.ipDst = 7;
    EXPECT_EQ(tsn.getDicoId(), 7u);
    // For a route from the TSN master to the PTP cards, the dictionary identifier becomes the
    // route's own identifier instead of the destination IP.
    tsn.isTsnMasterToPtpCardsRoute = true;
    EXPECT_EQ(tsn.getDicoId(), 0x1234u);
}

TEST(Route, DefaultInitCapsLmaxAtTheKindLimit) {
    struct Case {
        std::string label;
        std::function<std::unique_ptr<Route>()> make;
        uint16_t lmax;
    };
    const std::vector<Case> cases = {
        {"plain", [] { return std::make_unique<Route>(); }, 1600},
        {"afdx", [] { return std::make_unique<AfdxRoute>(); }, 1518},
        {"eth", [] { return std::make_unique<EthRoute>(); }, 1518},
        {"tsn", [] { return std::make_unique<TsnRoute>(); }, 1522},
    };
    for (const Case& c : cases) {
        auto route = c.make();
        // A frame size of 4000 is above every kind's limit, so each resulting lmax shows that
        // kind's cap.
        route->frameSize = 4000;
        route->defInit();
        EXPECT_EQ(route->lmax, c.lmax) << c.label;
    }
}

TEST(Route, TypeWords) {
    // Type words are matched exactly, so a lower-case word throws.
    EXPECT_EQ(Route::str2trt("MIL1553"), RouteType::MIL1553);
    EXPECT_EQ(Route::str2trt("A664P7"), RouteType::A664P7);
    EXPECT_EQ(mwr_test::thrownText([&] { Route::str2trt("mil1553"); }), "cannot find route type for mil1553");
}

TEST(Message, ReadAndWriteMethodsAndVariables) {
    // The read and write method words must be exact upper case; an unknown word leaves the flag
    // false without throwing.
    EXPECT_TRUE(Message("M", 4, "POLLING", "QUEUEING", 1).isPolling);
    EXPECT_FALSE(Message("M", 4, "polling", "", 1).isPolling);
    EXPECT_TRUE(Message("M", 4, "", "QUEUEING", 1).isQueueing);
    EXPECT_FALSE(Message("M", 4, "", "SAMPLING", 1).isQueueing);

    Message message("M", 8, "", "", 1);
    // addVariable refuses a second variable with the same name and returns false, keeping the
    // first one, whose "short" type gives size 2.
    EXPECT_TRUE(message.addVariable(std::make_unique<Variable>("v", 0, "short")));
    EXPECT_FALSE(message.addVariable(std::make_unique<Variable>("v", 4, "int")));
    EXPECT_EQ((*message.variables.begin())->size, 2u);
    // A type word that is not known throws, and the message names the variable.
    EXPECT_EQ(mwr_test::thrownText([&] { Variable bad("speed", 0, "float"); }),
              "Unknown type for variable speed");
    Route route;
    // Messages are kept sorted by name and a repeated name is refused, so "a" comes first even
    // though it was added second.
    EXPECT_TRUE(route.addMessage(std::make_unique<Message>("b", 1, "", "", 1)));
    EXPECT_TRUE(route.addMessage(std::make_unique<Message>("a", 1, "", "", 1)));
    EXPECT_FALSE(route.addMessage(std::make_unique<Message>("a", 2, "", "", 1)));
    EXPECT_EQ((*route.messages.begin())->name, "a");
}
