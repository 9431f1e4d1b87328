// The service layer's contract: the answers decoded field by field, each delivered only to
// the clients that asked for its kind, the link's wanted flags following the
// subscriptions, requests refused while the port is closed, and clients that leave while
// they are being told.
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "link/PanelLink.h"
#include "service/ServiceLink.h"

namespace merlux::service {
namespace {

using link::Bytes;
using link::test::PanelTelegram;

TEST(ServiceAnswers, QuiescentValueFields) {
    const QuiescentAnswer a = DecodeQuiescent(PanelTelegram(0x0F, 0x50, 0x6F, {12, 5, 250, 0x02}));
    EXPECT_EQ(a.groupIndex, 12);
    EXPECT_EQ(a.element, 5);
    EXPECT_EQ(a.value, 250);
    EXPECT_EQ(a.kind, 0x02);
}

TEST(ServiceAnswers, LineReadoutLedsAndAccess) {
    using P = ReadoutPhase;
    EXPECT_EQ(DecodeLineReadoutProgress(PanelTelegram(0x0F, 0x50, 0x14, {0, 0, 0x01}))->phase,
              P::Started);
    EXPECT_EQ(DecodeLineReadoutProgress(PanelTelegram(0x0F, 0x50, 0x14, {0, 0, 0xFF}))->phase,
              P::Finished);
    EXPECT_EQ(DecodeLineReadoutProgress(PanelTelegram(0x0F, 0x50, 0x14, {0, 0, 0x07}))->phase,
              P::Other);
    const auto e = DecodeLineReadoutElement(PanelTelegram(0x0F, 0x50, 0x2A, {0, 0, 0x11, 97}));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->identifier, 0x11);
    EXPECT_EQ(e->address, 97);
    const auto leds = DecodeLedTelegram(PanelTelegram(0x0F, 0x50, 0x69, {0x81, 0x24}));
    ASSERT_TRUE(leds);
    EXPECT_EQ(leds->byte8, 0x81);
    EXPECT_EQ(leds->byte9, 0x24);
    const auto access = DecodeAccessReply(PanelTelegram(0x0F, 0x50, 0xB9, {0, 0, 0x05, 0x50}));
    ASSERT_TRUE(access);
    EXPECT_EQ(access->state, kAccessUnlocked);
    EXPECT_EQ(access->detail, 0x50);
}

TEST(ServiceAnswers, DisplayFillRuns) {
    // Code 'A', attribute bit 5 (inverse), kind 0x70, runs (3,1,4), (0,0,0), then zeros.
    Bytes t = PanelTelegram(0x23, kDisplayUnlocked, 0xF7, {'A', 0x20, 0x70, 3, 1, 4, 0, 0, 0});
    const auto a = DecodeDisplayFill(t);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->access, kDisplayUnlocked);
    EXPECT_EQ(a->code, 'A');
    EXPECT_TRUE(a->inverse);
    EXPECT_EQ(a->kind, 0x70);
    ASSERT_EQ(a->runs.size(), 7u) << "bytes 11 to 31";
    EXPECT_EQ(a->runs[0].column, 3);
    EXPECT_EQ(a->runs[0].row, 1);
    EXPECT_EQ(a->runs[0].count, 4);
    EXPECT_EQ(a->runs[1].count, 0);
    // A short telegram holds one whole run (bytes 11 to 13); the checksum is no run.
    const auto shortFill = DecodeDisplayFill(PanelTelegram(0x0F, 0x80, 0xF7, {' ', 0, 1, 2, 3, 4}));
    ASSERT_TRUE(shortFill);
    EXPECT_EQ(shortFill->access, kDisplayLocked);
    EXPECT_FALSE(shortFill->inverse);
    ASSERT_EQ(shortFill->runs.size(), 1u);
    EXPECT_EQ(shortFill->runs[0].count, 4);
}

TEST(ServiceAnswers, DisplayTextFormatByteAndCodes) {
    // Double size, inverse, five characters at column 7 of row 3, kind 0xFA.
    const Bytes t =
        PanelTelegram(0x23, 0x81, 0xF8, {7, 3, 0xFA, 0xC5, 'H', 'a', 'l', 'l', 'o', 'X'});
    const auto a = DecodeDisplayText(t);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->column, 7);
    EXPECT_EQ(a->row, 3);
    EXPECT_EQ(a->kind, 0xFA);
    EXPECT_TRUE(a->doubleSize);
    EXPECT_TRUE(a->inverse);
    EXPECT_EQ(a->count, 5);
    EXPECT_EQ(a->codes, (std::vector<uint8_t>{'H', 'a', 'l', 'l', 'o'}));
    // A count of 31 in a 35-byte telegram: the 23 codes of bytes 12 to 34, not the checksum.
    const auto full = DecodeDisplayText(PanelTelegram(0x23, 0x81, 0xF8, {0, 0, 1, 0x1F}));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->count, 31);
    EXPECT_EQ(full->codes.size(), 23u);
    EXPECT_FALSE(full->doubleSize);
}

// A client that writes down what it hears and can leave while being told.
struct Client : ServiceClient {
    std::vector<std::string> heard;
    ServiceLink* leaveFrom = nullptr;
    void LinkStateChanged(link::LinkState s) override {
        heard.push_back(std::string("link ") + link::LinkStateName(s));
    }
    void QuiescentValue(const QuiescentAnswer& a) override {
        heard.push_back("quiescent " + std::to_string(a.value));
        if (leaveFrom) leaveFrom->Unsubscribe(this);
    }
    void Leds(const LedAnswer& a) override { heard.push_back("leds " + std::to_string(a.byte8)); }
    void AlarmCounter(const AlarmCounterAnswer& a) override {
        heard.push_back("alarm " + std::to_string(a.groupIndex) + " " + std::to_string(a.count));
    }
    void CustomerText(const CustomerTextAnswer& a) override {
        heard.push_back("text " + std::to_string(a.number) + "/" + std::to_string(a.byte9) + " " +
                        a.part1.substr(0, 3) + a.part2.substr(0, 3));
    }
    void EventMemory(const EventMemoryAnswer& a) override {
        if (a.phase == EventMemoryAnswer::Phase::Start) {
            heard.push_back("events " + std::to_string(a.events));
        }
    }
};

class ServiceLinkTest : public ::testing::Test {
  protected:
    ServiceLinkTest() : panel(host, inst) {
        inst.filePath = "/data/ANLAGE1.BIG";
        services.Attach(&panel);
    }
    void Feed(uint8_t code, std::vector<uint8_t> params, uint8_t length = 0x0F) {
        panel.BytesReceived(PanelTelegram(length, 0x50, code, std::move(params)));
    }
    void Connect() {
        ASSERT_EQ(panel.ConnectButton(), link::ConnectOutcome::Connected);
        panel.ClearQueue();
    }

    link::FixedInstallation inst;
    link::test::FakeHost host;
    link::PanelLink panel;
    ServiceLink services;
    Client a, b;
};

TEST_F(ServiceLinkTest, EachClientHearsOnlyTheKindsItAskedFor) {
    services.Subscribe(&a, {AnswerKind::QuiescentValue});
    services.Subscribe(&b, {AnswerKind::Leds, AnswerKind::AlarmCounter});
    Connect();
    a.heard.clear();
    b.heard.clear();
    Feed(0x6F, {1, 2, 42, 0});
    Feed(0x69, {0x04, 0});
    Feed(0x73, {3, 5, 3});
    Feed(0x73, {0, 1, 1});
    EXPECT_EQ(a.heard, std::vector<std::string>{"quiescent 42"});
    EXPECT_EQ(b.heard, (std::vector<std::string>{"leds 4", "alarm 3 8", "alarm 0 2"}));
}

TEST_F(ServiceLinkTest, WantedFlagsFollowTheSubscriptions) {
    Connect();
    Feed(0x6F, {1, 2, 42, 0});
    services.Subscribe(&a, {AnswerKind::QuiescentValue});
    services.Subscribe(&b, {AnswerKind::QuiescentValue});
    Feed(0x6F, {1, 2, 43, 0});
    EXPECT_EQ(a.heard.back(), "quiescent 43");
    // One client stopping leaves the other its values (the trend window closing while the
    // batch reading runs).
    services.Subscribe(&a, {AnswerKind::Leds});
    Feed(0x6F, {1, 2, 44, 0});
    EXPECT_EQ(b.heard.back(), "quiescent 44");
    EXPECT_NE(a.heard.back(), "quiescent 44");
    services.Unsubscribe(&b);
    // Nobody wants them: the link no longer takes them (a re-subscribed client sees none).
    Feed(0x6F, {1, 2, 45, 0});
    services.Subscribe(&b, {AnswerKind::QuiescentValue});
    EXPECT_EQ(b.heard.back(), "quiescent 44");
}

TEST_F(ServiceLinkTest, AClientLeavingWhileToldDoesNotSilenceTheNext) {
    a.leaveFrom = &services;
    services.Subscribe(&a, {AnswerKind::QuiescentValue});
    services.Subscribe(&b, {AnswerKind::QuiescentValue});
    Connect();
    Feed(0x6F, {1, 2, 42, 0});
    Feed(0x6F, {1, 2, 43, 0});
    EXPECT_EQ(a.heard.back(), "quiescent 42");
    EXPECT_EQ(b.heard.back(), "quiescent 43");
}

TEST_F(ServiceLinkTest, RequestsNeedAnOpenPort) {
    EXPECT_FALSE(services.Send(link::QuiescentValue(true, 1, 2)));
    EXPECT_FALSE(services.RequestCustomerText(3, 0));
    EXPECT_TRUE(panel.Queue().Empty());
    Connect();
    EXPECT_TRUE(services.Send(link::QuiescentValue(true, 1, 2)));
    ASSERT_EQ(panel.QueueCount(), 1u);
    EXPECT_EQ(panel.Queue().At(0)[6], 0x6F);
    EXPECT_TRUE(services.RequestCustomerText(3, 0));
    EXPECT_EQ(panel.QueueCount(), 3u);
}

TEST_F(ServiceLinkTest, CustomerTextSaysWhoseItIs) {
    services.Subscribe(&a, {AnswerKind::CustomerText, AnswerKind::EventMemory});
    Connect();
    services.RequestCustomerText(7, link::kCustomerTextControl);
    std::vector<uint8_t> half(24, ' ');
    half[2] = 3;
    half[3] = 1;
    half[4] = 'A';
    Feed(0xF0, half, 0x23);
    half[3] = 2;
    half[4] = 'B';
    Feed(0xF0, half, 0x23);
    Feed(0xF5, {0x01, 0x2C, 0x01});
    EXPECT_EQ(a.heard, (std::vector<std::string>{"link open", "text 7/254 A  B  ", "events 300"}));
}

TEST_F(ServiceLinkTest, SubscriptionsOutliveANewLink) {
    services.Subscribe(&a, {AnswerKind::QuiescentValue});
    // A new file builds a new link; the service layer serves it with the same clients.
    link::PanelLink next(host, inst);
    services.Attach(&next);
    ASSERT_EQ(next.ConnectButton(), link::ConnectOutcome::Connected);
    next.BytesReceived(PanelTelegram(0x0F, 0x50, 0x6F, {1, 2, 9, 0}));
    EXPECT_EQ(a.heard.back(), "quiescent 9");
    Connect();  // the old link has no service layer any more
    panel.BytesReceived(PanelTelegram(0x0F, 0x50, 0x6F, {1, 2, 10, 0}));
    EXPECT_EQ(a.heard.back(), "quiescent 9");
    services.Attach(nullptr);
}

}  // namespace
}  // namespace merlux::service
