// The traffic monitor keeps what crossed the line while it is open and saves it as a
// capture that reads back with the same telegrams and directions and replays to the same
// state; a file that cannot be written is reported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/LinkSession.h"
#include "app/MessageSink.h"
#include "app/service/FrmTelegramm.h"
#include "base/Files.h"
#include "link/Commands.h"
#include "link/ModelInstallation.h"
#include "link/Replay.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"
#include "tests/app/FakeSessionHost.h"

namespace merlux {
namespace {

using link::CaptureDirection;
using link::CaptureKind;
using link::CaptureRecord;

size_t Count(const std::deque<CaptureRecord>& records, CaptureDirection d, CaptureKind k) {
    return std::count_if(records.begin(), records.end(),
                         [&](const CaptureRecord& r) { return r.direction == d && r.kind == k; });
}

class TrafficCapture : public ::testing::Test {
  protected:
    void SetUp() override {
        LoadResult r =
            OpenProgrammingFile(std::string(MERLUX_SOURCE_DIR) + "/examples/volmar3000.big");
        ASSERT_TRUE(r.Ok());
        model_ = std::move(*r.installation);
        trees_ = BuildOverviewTrees(model_);
        auto owned = std::make_unique<test::FakeSessionHost>();
        host_ = owned.get();
        session_ = std::make_unique<LinkSession>(std::move(owned));
        session_->Rebuild(model_, trees_);
        dir_ = std::filesystem::temp_directory_path() /
               ("merlux_traffic_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    Installation model_;
    OverviewTrees trees_;
    test::FakeSessionHost* host_ = nullptr;
    std::unique_ptr<LinkSession> session_;
    std::filesystem::path dir_;
};

TEST_F(TrafficCapture, SavedCaptureReadsBackAndReplaysToTheSameState) {
    auto* monitor = new FrmTelegramm(*session_);
    ASSERT_EQ(session_->ConnectButton("/dev/null"), link::ConnectOutcome::Connected);
    host_->PlayHandshake();
    ASSERT_TRUE(session_->PanelOnline());
    ASSERT_TRUE(session_->Send(link::InitRequest()));
    ASSERT_EQ(host_->Drain().size(), 1u);
    const auto& kept = monitor->Capture().Records();
    // Both directions, as line bytes and as whole telegrams.
    for (CaptureDirection d : {CaptureDirection::ToPanel, CaptureDirection::FromPanel}) {
        for (CaptureKind k : {CaptureKind::LineBytes, CaptureKind::Telegram}) {
            EXPECT_GT(Count(kept, d, k), 0u) << "direction " << int(d) << " kind " << int(k);
        }
    }
    // Every telegram the monitor shows is in the capture.
    EXPECT_EQ(Count(kept, CaptureDirection::ToPanel, CaptureKind::Telegram),
              size_t(monitor->TransmitArea()->blockCount()));
    EXPECT_EQ(Count(kept, CaptureDirection::FromPanel, CaptureKind::Telegram),
              size_t(monitor->ReceiveArea()->blockCount()));

    const auto file = dir_ / "Datenverkehr.pcapng";
    ASSERT_TRUE(monitor->SaveCapture(QString::fromStdString(file.string())));
    const auto bytes = ReadWholeFile(file);
    ASSERT_TRUE(bytes);
    const link::CaptureReadResult read = link::ReadCapture(*bytes);
    ASSERT_EQ(read.error, "");
    EXPECT_FALSE(read.truncated);
    ASSERT_EQ(read.records.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(read.records[i].direction, kept[i].direction) << i;
        EXPECT_EQ(read.records[i].kind, kept[i].kind) << i;
        EXPECT_EQ(read.records[i].bytes, kept[i].bytes) << i;
        EXPECT_EQ(read.records[i].microseconds, kept[i].microseconds) << i;
    }

    const link::ModelInstallation facts(model_, trees_);
    link::Replayer replayer(facts);
    replayer.Run(read.records);
    EXPECT_TRUE(replayer.Link().PanelOnline());
    EXPECT_EQ(replayer.Link().Values().cpuVersionText, session_->Link().Values().cpuVersionText);

    // A folder that does not exist: reported, nothing written.
    Messages().SetRecording(true);
    const auto missing = dir_ / "no" / "x.pcapng";
    EXPECT_FALSE(monitor->SaveCapture(QString::fromStdString(missing.string())));
    EXPECT_EQ(Messages().TakeTexts().size(), 1);
    Messages().SetRecording(false);
    EXPECT_FALSE(std::filesystem::exists(missing));
    delete monitor;
}

TEST_F(TrafficCapture, KeepsRecordingAcrossANewFileAndStopsWhenClosed) {
    auto* monitor = new FrmTelegramm(*session_);
    session_->Rebuild(model_, trees_);  // a file loaded while the monitor stays open
    ASSERT_EQ(session_->ConnectButton("/dev/null"), link::ConnectOutcome::Connected);
    host_->Feed({link::kPoll});
    const auto& kept = monitor->Capture().Records();
    EXPECT_GT(Count(kept, CaptureDirection::FromPanel, CaptureKind::LineBytes), 0u);
    EXPECT_GT(Count(kept, CaptureDirection::ToPanel, CaptureKind::LineBytes), 0u);

    // Closed, the monitor no longer taps the line (a tap left behind would be a dangling
    // pointer, across a new file too).
    delete monitor;
    host_->Feed({link::kPoll});
    session_->Rebuild(model_, trees_);  // the link goes on over the new file
    host_->Feed({link::kPoll});
}

}  // namespace
}  // namespace merlux
