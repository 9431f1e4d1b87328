// The detector overview's batch reading of quiescent values: the value texts with a
// multi-sensor's two answers, stopping, and a whole run against the simulated panel on a
// virtual wire over the example hospital; the trend's polling of one element on the same wire.
#include <gtest/gtest.h>

#include <regex>

#include "base/Text.h"
#include "link/ModelInstallation.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"
#include "service/DetectorBatch.h"
#include "service/QuiescentTrend.h"
#include "service/ServiceLink.h"
#include "tools/panelsim/VirtualLine.h"

namespace merlux::service {
namespace {

Installation Hospital() {
    LoadResult r = OpenProgrammingFile(MERLUX_SOURCE_DIR "/examples/volmar3000.big");
    if (!r.Ok()) throw std::runtime_error(r.failure->reason);
    return std::move(*r.installation);
}

bool IsMultisensorRow(const Installation& m, size_t r) {
    const auto& d = m.detectorList[r];
    return IsMultisensor(m, Pad3(m.header.GroupNumber(d.group)), Pad3(d.element));
}

// The first detector-list row whose element is a multi-sensor.
size_t FirstMultisensorRow(const Installation& m) {
    for (size_t r = 0; r < m.detectorList.size(); ++r) {
        if (IsMultisensorRow(m, r)) return r;
    }
    throw std::runtime_error("no multi-sensor");
}

TEST(DetectorBatch, TextsOfOneAndOfTwoAnswers) {
    const Installation m = Hospital();
    std::vector<link::CommandTelegram> sent;
    std::vector<std::pair<size_t, std::string>> stored;
    bool finished = false;
    DetectorBatch batch(m,
                        [&](const link::CommandTelegram& c) {
                            sent.push_back(c);
                            return true;
                        },
                        {[&](size_t r, const std::string& t) { stored.emplace_back(r, t); },
                         nullptr, [&] { finished = true; }});
    ASSERT_TRUE(batch.Start());
    ASSERT_EQ(sent.size(), 1u);
    const auto& first = m.detectorList[0];
    EXPECT_EQ(sent[0].bytes, link::QuiescentValue(true, first.group, first.element).bytes);

    // Row 1 is a plain detector: a signed answer of 250 reads -6.
    ASSERT_FALSE(IsMultisensorRow(m, 0));
    batch.QuiescentValue({first.group, first.element, 250, kKindSigned});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], (std::pair<size_t, std::string>{0, "-6"}));
    EXPECT_EQ(sent.size(), 2u);  // row 2 asked for

    // An answer of an unknown kind stores nothing and asks for the same row again.
    batch.QuiescentValue({first.group, 2, 40, 7});
    EXPECT_EQ(stored.size(), 1u);
    EXPECT_EQ(sent.back().bytes, sent[1].bytes);

    // A late second answer for row 1 is not stored again.
    batch.QuiescentValue({first.group, first.element, 30, kKindSigned});
    EXPECT_EQ(stored.size(), 1u);
    batch.Stop();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(batch.Running());
    const size_t before = sent.size();
    batch.QuiescentValue({first.group, 2, 40, kKindSigned});  // after the stop: nothing
    EXPECT_EQ(sent.size(), before);
    EXPECT_EQ(stored.size(), 1u);
}

TEST(DetectorBatch, AMultiSensorsTemperatureWaitsForItsSmokeValue) {
    const Installation m = Hospital();
    const size_t ms = FirstMultisensorRow(m);
    ASSERT_GT(ms, 0u);
    int sends = 0;
    DetectorBatch batch(m, [&](const link::CommandTelegram&) {
        ++sends;
        return true;
    });
    ASSERT_TRUE(batch.Start());
    // Answer every row before the multi-sensor plainly.
    for (size_t r = 0; r < ms; ++r) {
        const auto& d = m.detectorList[r];
        batch.QuiescentValue({d.group, d.element, 30, kKindSigned});
    }
    const auto& d = m.detectorList[ms];
    const int asked = sends;
    batch.QuiescentValue({d.group, d.element, 22, kKindTemperature});
    EXPECT_EQ(sends, asked) << "the panel's second answer is awaited, nothing asked";
    EXPECT_TRUE(batch.Texts()[ms].empty());
    batch.QuiescentValue({d.group, d.element, 250, kKindSigned});
    EXPECT_EQ(batch.Texts()[ms], "22 C/-6");
    // A temperature of an element that is not a multi-sensor is its text at once.
    const auto& next = m.detectorList[ms + 1];
    ASSERT_FALSE(IsMultisensorRow(m, ms + 1));
    batch.QuiescentValue({next.group, next.element, 19, kKindTemperature});
    EXPECT_EQ(batch.Texts()[ms + 1], "19 C");
}

TEST(DetectorBatch, AClosedLinkOrAClosedPortEndsIt) {
    const Installation m = Hospital();
    bool finished = false;
    DetectorBatch refused(m, [](const link::CommandTelegram&) { return false; },
                          {nullptr, nullptr, [&] { finished = true; }});
    EXPECT_FALSE(refused.Start());
    EXPECT_TRUE(finished);
    DetectorBatch batch(m, [](const link::CommandTelegram&) { return true; });
    ASSERT_TRUE(batch.Start());
    batch.LinkStateChanged(link::LinkState::Closed);
    EXPECT_FALSE(batch.Running());
}

TEST(DetectorBatch, EveryDetectorOfTheHospitalAgainstTheSimulatedPanel) {
    const Installation m = Hospital();
    const OverviewTrees trees = BuildOverviewTrees(m);
    const link::ModelInstallation facts(m, trees);
    panelsim::VirtualLine line(m, facts);
    ServiceLink services;
    services.Attach(&line.Pc());
    ASSERT_EQ(line.Pc().ConnectButton(), link::ConnectOutcome::Connected);
    ASSERT_TRUE(line.RunUntil([&] { return line.Pc().PanelOnline(); }, 10000));
    line.PanelCommand("quiescent-interval 20");

    DetectorBatch batch(m, [&](const link::CommandTelegram& c) { return services.Send(c); });
    services.Subscribe(&batch, {AnswerKind::QuiescentValue});
    ASSERT_TRUE(batch.Start());
    ASSERT_TRUE(line.RunUntil([&] { return !batch.Running(); }, 120000));
    services.Unsubscribe(&batch);

    const std::regex plain("-?[0-9]+"), multi("[0-9]+ C/-?[0-9]+");
    ASSERT_EQ(batch.Answered(), static_cast<int>(batch.Texts().size()));
    ASSERT_EQ(batch.Texts().size(), 134u);
    int multisensors = 0;
    for (size_t r = 0; r < batch.Texts().size(); ++r) {
        const bool ms = IsMultisensorRow(m, r);
        multisensors += ms;
        EXPECT_TRUE(std::regex_match(batch.Texts()[r], ms ? multi : plain))
            << "row " << r << ": " << batch.Texts()[r];
    }
    EXPECT_GT(multisensors, 0);
}

// The trend window's polling against the simulated panel: what it draws and how many
// requests reach the panel.
class TrendOnTheWire : public ServiceClient {
  public:
    explicit TrendOnTheWire(ServiceLink& services)
        : poll([&services](const link::CommandTelegram& c) { services.Send(c); }, nullptr) {}
    void QuiescentValue(const QuiescentAnswer& a) override {
        if (const auto drawn = poll.Take(a)) {
            ++this->drawn;
            foreign += drawn->groupIndex != poll.GroupIndex() || drawn->element != poll.Element();
        }
    }
    QuiescentPoll poll;
    int drawn = 0;
    int foreign = 0;
};

// A multi-sensor followed for an hour: one request at a time, so the panel sees one request
// per measuring interval (the double answer once queued two requests per answer, and the
// requests doubled until the line was flooded). Then another element: the first one's late
// answers are not drawn in its trend.
TEST(QuiescentTrend, AnHourOfAMultiSensorKeepsThePanelsPace) {
    const Installation m = Hospital();
    const OverviewTrees trees = BuildOverviewTrees(m);
    const link::ModelInstallation facts(m, trees);
    panelsim::VirtualLine line(m, facts);
    ServiceLink services;
    services.Attach(&line.Pc());
    ASSERT_EQ(line.Pc().ConnectButton(), link::ConnectOutcome::Connected);
    ASSERT_TRUE(line.RunUntil([&] { return line.Pc().PanelOnline(); }, 10000));

    const DetectorRow ms = m.detectorList[FirstMultisensorRow(m)];
    const DetectorRow plain = m.detectorList[0];
    ASSERT_FALSE(IsMultisensorRow(m, 0));
    TrendOnTheWire trend(services);
    services.Subscribe(&trend, {AnswerKind::QuiescentValue});
    const int before = line.Panel().CommandsReceived(0x6F);
    trend.poll.Open(ms.group, ms.element);
    constexpr uint64_t kHourMs = 3600 * 1000;
    line.Run(kHourMs);
    const int requests = line.Panel().CommandsReceived(0x6F) - before;
    const int turns = static_cast<int>(kHourMs / panelsim::SimPanel::kQuiescentIntervalMs);
    EXPECT_GE(requests, turns / 2) << "the polling went on";
    EXPECT_LE(requests, turns + 2) << "more requests than the panel measures";
    EXPECT_NEAR(trend.drawn, 2 * requests, 4) << "both answers of each turn drawn";
    EXPECT_TRUE(trend.poll.Pair());

    // Close and open the plain detector while the multi-sensor's answer is on its way.
    trend.poll.Close();
    trend.poll.Open(plain.group, plain.element);
    trend.drawn = 0;
    const int reopened = line.Panel().CommandsReceived(0x6F);
    line.Run(60 * 1000);
    EXPECT_EQ(trend.foreign, 0);
    EXPECT_GT(trend.drawn, 100);
    EXPECT_LE(line.Panel().CommandsReceived(0x6F) - reopened, 60 * 1000 / 250 + 3);
    trend.poll.Close();
    services.Unsubscribe(&trend);
}

}  // namespace
}  // namespace merlux::service
