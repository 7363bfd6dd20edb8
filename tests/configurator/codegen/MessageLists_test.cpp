// How an application sorts its messages for the setup generators.
#include "app_fixture.h"

#include "codegen/AppMessages.h"
#include "model/Message.h"

#include <gtest/gtest.h>

namespace codegentest {
namespace {

using namespace mwr;

// Joins the names with single spaces and no leading space. An empty list gives an empty string.
std::string names(const std::vector<Message*>& messages) {
    std::string text;
    for (const Message* message : messages)
        text += (text.empty() ? "" : " ") + message->name;
    return text;
}

TEST(MessageLists, MsgCompIsByteWiseNameOrder) {
    struct Case {
        std::string first, second;
        bool less;
    };
    // The order is plain character order, not numeric. "msg10" < "msg2" because '1' < '2', "B" <
    // "a" because uppercase letters come first, and a prefix sorts before its extension. Equal
    // names are not less, so the order is strict.
    const std::vector<Case> cases = {
        {"msg10", "msg2", true}, {"msg2", "msg10", false}, {"B", "a", true},
        {"ab", "abc", true},     {"abc", "ab", false},     {"same", "same", false},
    };
    for (const Case& c : cases) {
        // Only the name differs between the two messages; every other constructor argument is the
        // same.
        Message first(c.first, 4, "", "", 1), second(c.second, 4, "", "", 1);
        EXPECT_EQ(MsgComp(&first, &second), c.less) << c.first << " < " << c.second;
    }
}

TEST(MessageLists, BuildMsgsSortsByDirectionRouteKindAndNameAndSkipsOtherKinds) {
    AppFixture fixture;
    // Routes are added in mixed order, and "K_in" is added last yet must come first, so the lists
    // are sorted, not kept in insertion order.
    fixture.input(Kind::KORVAN, 0x1001, {{"k_in2", 4}, {"k_in10", 4}});
    fixture.input(Kind::AFDX, 0x1002, {{"a_in", 45}});
    fixture.input(Kind::ETH, 0x1003, {{"e_in", 8}});
    // The TSN input appears in none of the lists checked below.
    fixture.input(Kind::TSN, 0x1004, {{"tsn_in", 8}});
    fixture.input(Kind::ORDER, 0x1005, {{"order0", 4}});
    fixture.output(Kind::STATUS, 0x1006, {{"status0", 4}});
    fixture.output(Kind::KORVAN, 0x1007, {{"k_out", 4}});
    fixture.output(Kind::AFDX, 0x1008, {{"a_out", 45}});
    fixture.output(Kind::ETH, 0x1009, {{"e_out", 8}});
    fixture.input(Kind::KORVAN, 0x100A, {{"K_in", 4}});
    const Application& app = fixture.built();

    EXPECT_EQ(names(app.korvanInMsgs), "K_in k_in10 k_in2");
    EXPECT_EQ(names(app.afdxInMsgs), "a_in");
    EXPECT_EQ(names(app.ethInMsgs), "e_in");
    EXPECT_EQ(names(app.korvanOutMsgs), "k_out");
    EXPECT_EQ(names(app.afdxOutMsgs), "a_out");
    EXPECT_EQ(names(app.ethOutMsgs), "e_out");
    // The ORDER input and the STATUS output share the system list and are ordered by name
    // regardless of direction.
    EXPECT_EQ(names(app.systemMsgs), "order0 status0");

    // A second build starts from empty lists.
    fixture.built();
    EXPECT_EQ(names(app.korvanInMsgs), "K_in k_in10 k_in2");
    EXPECT_EQ(names(app.systemMsgs), "order0 status0");
}

TEST(MessageLists, GetRouteByMessageLooksAtInputsThenOutputs) {
    AppFixture fixture;
    Route& in = fixture.input(Kind::KORVAN, 0x1001, {{"in", 4}});
    Route& out = fixture.output(Kind::KORVAN, 0x1002, {{"out", 4}});
    // The input route is now also an output. The lookup must still return &in, because inputs are
    // searched first.
    fixture.app().outputRoutes.push_back(&in); // produced and consumed by the application
    Route& foreign = fixture.route(Kind::KORVAN, 0x1003, {{"in", 4}});

    const Application& app = fixture.app();
    // The lookup compares message objects, not names: "foreign" has a message named "in" too, yet
    // it is not found.
    EXPECT_EQ(app.getRouteByMessage(in.messages.begin()->get()), &in);
    EXPECT_EQ(app.getRouteByMessage(out.messages.begin()->get()), &out);
    // Same name, another object: not the application's.
    EXPECT_EQ(app.getRouteByMessage(foreign.messages.begin()->get()), nullptr);
}

TEST(MessageLists, ReadAndWriteMethodTexts) {
    // An empty in-method text falls back to ONE_READING, and an empty out-method text falls back
    // to SAMPLING.
    EXPECT_EQ(Message("m", 4, "POLLING", "", 1).getTypeMsgInAsString(), "TYPE_MSG_POLLING");
    EXPECT_EQ(Message("m", 4, "ONE_READING", "", 1).getTypeMsgInAsString(), "TYPE_MSG_ONE_READING");
    EXPECT_EQ(Message("m", 4, "", "", 1).getTypeMsgInAsString(), "TYPE_MSG_ONE_READING");
    EXPECT_EQ(Message("m", 4, "", "QUEUEING", 1).getTypeMsgOutAsString(), "TYPE_MSG_QUEUEING");
    EXPECT_EQ(Message("m", 4, "", "SAMPLING", 1).getTypeMsgOutAsString(), "TYPE_MSG_SAMPLING");
    EXPECT_EQ(Message("m", 4, "", "", 1).getTypeMsgOutAsString(), "TYPE_MSG_SAMPLING");
}

TEST(MessageLists, MacBytesMostSignificantFirst) {
    struct Case {
        uint64_t value;
        int bytes;
        std::string text;
    };
    // Bytes are printed most significant first, as two lowercase hex digits. Only the low `bytes`
    // bytes are used: 0xAB12345678FFFFFF with 6 bytes drops 0xAB12 and gives "0x34, 0x56, 0x78,
    // 0xff, 0xff, 0xff".
    const std::vector<Case> cases = {
        {0x030000000005ULL, 6, "0x03, 0x00, 0x00, 0x00, 0x00, 0x05"},
        {0x0200000A0BFFULL, 6, "0x02, 0x00, 0x00, 0x0a, 0x0b, 0xff"},
        {0xAB12345678FFFFFFULL, 6, "0x34, 0x56, 0x78, 0xff, 0xff, 0xff"},
        {0x1234, 2, "0x12, 0x34"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplicationHelper::getStrTableFromInt64(c.value, c.bytes), c.text);
}

} // namespace
} // namespace codegentest
