// The detector overview's batch reading of quiescent values against merlux-panelsim over a
// real pseudo-terminal: the serial host, the link and the service layer as the program has
// them. Every detector row gets a value, a multi-sensor row "v C/-n" or "v C/n", and
// closing the window stops the requests.
#include <gtest/gtest.h>

#include <QTest>
#include <regex>

#include "app/data/FrmMelder.h"
#include "base/LangText.h"
#include "link/PanelLink.h"
#include "tests/app/PanelSimOnline.h"

namespace merlux {
namespace {

constexpr int kTimeoutMs = 60000;

// Counts the quiescent-value requests that left and the answers that came; `waiting`: a
// request went out and its answer has not come yet.
struct QuiescentTraffic : link::LinkObserver {
    int requests = 0, answers = 0;
    bool waiting = false;
    void TelegramSent(std::span<const uint8_t> t) override {
        if (t.size() <= 6 || t[6] != 0x6F) return;
        ++requests;
        waiting = true;
    }
    void TelegramReceived(std::span<const uint8_t> t) override {
        if (t.size() <= 6 || t[6] != 0x6F) return;
        ++answers;
        waiting = false;
    }
};

class DetectorsOnline : public merlux::testing::PanelSimOnline {
  protected:
    DetectorsOnline() : PanelSimOnline(kTimeoutMs) {}
    void Prepare() override {
        link_->Subscribe(&traffic_);
        Tell("quiescent-interval 20");
    }

    QuiescentTraffic traffic_;
};

TEST_F(DetectorsOnline, EveryRowGetsItsValueAndClosingStopsTheRequests) {
    FrmMelder w(*model_);
    w.SetServices(&services_);
    w.show();
    w.ShowTable();
    w.ReadQuiescentValues();
    ASSERT_TRUE(w.Reading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Reading(); }, kTimeoutMs))
        << w.ProgressLabel()->text().toStdString();
    GridModel* t = w.Table()->Model();
    const std::regex plain("-?[0-9]+"), multi("[0-9]+ C/-?[0-9]+");
    int multisensors = 0;
    for (int r = 0; r < t->rowCount(); ++r) {
        const bool ms = t->Cell(r, 3) == "MS";
        multisensors += ms;
        EXPECT_TRUE(std::regex_match(t->Cell(r, 5).toStdString(), ms ? multi : plain))
            << "row " << r << ": " << t->Cell(r, 5).toStdString();
    }
    EXPECT_GT(multisensors, 0);

    // Again, and close the window after a few answers: the request already queued may still
    // go out; once it is answered the queue stays empty (a running batch would have queued
    // the next request while handling the answer).
    w.ReadQuiescentValues();
    const int answersBefore = traffic_.answers;
    ASSERT_TRUE(QTest::qWaitFor([&] { return traffic_.answers >= answersBefore + 3; }, kTimeoutMs));
    w.close();
    EXPECT_FALSE(w.Reading());
    const int requests = traffic_.requests;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !traffic_.waiting && link_->QueueCount() == 0; }, kTimeoutMs));
    EXPECT_LE(traffic_.requests, requests + 1);
    EXPECT_EQ(link_->QueueCount(), 0u);
}

}  // namespace
}  // namespace merlux
