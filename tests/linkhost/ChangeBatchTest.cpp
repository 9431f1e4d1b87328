// The batch between the link thread and a window: order kept, only the latest activity and
// queue count, the far side as it is at delivery, nothing kept of the line without a tap.
#include <gtest/gtest.h>

#include "linkhost/ChangeBatch.h"
#include "tests/link/Recorder.h"

namespace merlux::linkhost {
namespace {

using link::test::Recorder;

// Records Activity and QueueCountShown as text lines next to the Recorder's own lines, so a test
// sees where in the order each was delivered.
class Lines : public Recorder {
  public:
    void Activity(int tray, int bar) override {
        lines.push_back("activity " + std::to_string(tray) + " " + std::to_string(bar));
    }
    void QueueCountShown(size_t n) override { lines.push_back("queue " + std::to_string(n)); }
};

// Collects every byte handed to it, received or written, in arrival order.
class Tap : public link::WireTap {
  public:
    link::Bytes in, out;
    void Received(std::span<const uint8_t> b) override { in.insert(in.end(), b.begin(), b.end()); }
    void Written(std::span<const uint8_t> b) override { out.insert(out.end(), b.begin(), b.end()); }
};

TEST(LinkHostBatch, KeepsOrderAndOnlyTheLatestActivityAndQueueCount) {
    ChangeBatch batch;
    Lines rec;
    batch.Subscribe(&rec);
    // Activity is called as (1,1) and then (2,7), and the queue count as 3 and then 1. Delivery
    // shows only (2,7) and 1, each in the slot of its first call, and the other changes in call
    // order around them.
    batch.Activity(1, 1);
    batch.EntryAdded("FeuerE", "FE001/005", "001/005", 38);
    batch.QueueCountShown(3);
    batch.Activity(2, 7);
    batch.CaptionChanged("FeuerE", "Feuer (1)");
    batch.QueueCountShown(1);
    batch.EntryRemoved("FeuerE", "FE001/005");
    EXPECT_TRUE(rec.lines.empty());  // nothing before the delivery
    batch.Deliver();
    EXPECT_EQ(rec.lines, (std::vector<std::string>{
                             "activity 2 7",
                             "add FeuerE FE001/005 '001/005' 38",
                             "queue 1",
                             "caption FeuerE 'Feuer (1)'",
                             "remove FeuerE FE001/005",
                         }));
    // Delivery empties the batch, so the next batch starts without the old activity value.
    EXPECT_TRUE(batch.Empty());
    // A new batch starts its own latest values.
    rec.lines.clear();
    batch.Activity(3, 0);
    batch.Deliver();
    EXPECT_EQ(rec.lines, std::vector<std::string>{"activity 3 0"});
}

TEST(LinkHostBatch, TellsTheFarSideAsItIsAtDelivery) {
    ChangeBatch batch;
    Recorder early, late;
    batch.Subscribe(&early);
    // The change is raised while early is subscribed, but only late, the subscriber at delivery,
    // is told.
    batch.LinkStateChanged(link::LinkState::Open);
    batch.Unsubscribe(&early);
    batch.Subscribe(&late);
    batch.Deliver();
    EXPECT_TRUE(early.states.empty());
    EXPECT_EQ(late.states, std::vector<link::LinkState>{link::LinkState::Open});
}

TEST(LinkHostBatch, KeepsTheLinesBytesOnlyForATap) {
    ChangeBatch batch;
    const uint8_t poll[] = {0x05};
    // Bytes received before a tap is set are not kept, and the batch stays empty.
    batch.Received(poll);
    EXPECT_TRUE(batch.Empty());
    Tap tap;
    batch.SetWireTap(&tap);
    const uint8_t answer[] = {0x02};
    // With the tap set, received and written bytes go to its two sides at delivery.
    batch.Received(poll);
    batch.Written(answer);
    batch.Deliver();
    EXPECT_EQ(tap.in, link::Bytes{0x05});
    EXPECT_EQ(tap.out, link::Bytes{0x02});
}

}  // namespace
}  // namespace merlux::linkhost
