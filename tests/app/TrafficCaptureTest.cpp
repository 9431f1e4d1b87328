// The traffic monitor keeps what crossed the line while it is open and saves it as a
// capture that the replay plays back to the same state; a file that cannot be written is
// reported.
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeSessionHost.h"
#include "app/FrmTelegramm.h"
#include "app/LinkSession.h"
#include "app/MessageSink.h"
#include "base/Files.h"
#include "link/ModelInstallation.h"
#include "link/Replay.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"

namespace merlux {
namespace {

TEST(TrafficCapture, SavedCaptureReplaysToTheSameState) {
    LoadResult r = OpenProgrammingFile(std::string(MERLUX_SOURCE_DIR) + "/examples/volmar3000.big");
    ASSERT_TRUE(r.Ok());
    const Installation model = std::move(*r.installation);
    const OverviewTrees trees = BuildOverviewTrees(model);
    // The session takes ownership of the host; the raw pointer is kept so the test can keep
    // driving it, and it stays valid while `session` lives.
    auto owned = std::make_unique<test::FakeSessionHost>();
    test::FakeSessionHost* host = owned.get();
    LinkSession session(std::move(owned));
    session.Rebuild(model, trees);

    // Created before connecting so the capture includes the handshake. It is built with `new` so
    // the explicit `delete` below can show that closing stops the tap.
    auto* monitor = new FrmTelegramm(session);
    ASSERT_EQ(session.ConnectButton("/dev/null"), link::ConnectOutcome::Connected);
    host->PlayHandshake();
    ASSERT_TRUE(session.PanelOnline());
    const auto& capture = monitor->Capture().Records();
    ASSERT_FALSE(capture.empty());
    EXPECT_TRUE(std::any_of(capture.begin(), capture.end(), [](const link::CaptureRecord& c) {
        return c.kind == link::CaptureKind::Telegram;
    }));

    // A per-process directory keeps concurrent runs from writing the same file.
    const auto dir =
        std::filesystem::temp_directory_path() / ("merlux_traffic_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "Datenverkehr.pcapng";
    ASSERT_TRUE(monitor->SaveCapture(QString::fromStdString(file.string())));
    const auto bytes = ReadWholeFile(file);
    ASSERT_TRUE(bytes);
    const link::CaptureReadResult read = link::ReadCapture(*bytes);
    ASSERT_EQ(read.error, "");
    // Reading the saved file back must return as many records as the monitor held.
    EXPECT_EQ(read.records.size(), capture.size());

    const link::ModelInstallation facts(model, trees);
    link::Replayer replayer(facts);
    // A fresh replayer over the same installation facts plays the read records, and must end
    // online with the same CPU version text as the live link.
    replayer.Run(read.records);
    EXPECT_TRUE(replayer.Link().PanelOnline());
    EXPECT_EQ(replayer.Link().Values().cpuVersionText, session.Link().Values().cpuVersionText);

    // Recording is switched on only around the failing save, so exactly its one message is
    // counted.
    Messages().SetRecording(true);
    // The subdirectory "no" is never created, so writing fails and `SaveCapture` returns false.
    EXPECT_FALSE(monitor->SaveCapture(QString::fromStdString((dir / "no" / "x.pcapng").string())));
    EXPECT_EQ(Messages().TakeTexts().size(), 1);
    Messages().SetRecording(false);

    // Closed, the monitor no longer taps the line.
    delete monitor;
    // Fed after the monitor is deleted, this poll must not reach it; the test fails by crashing if
    // it does.
    host->Feed({link::kPoll});
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace merlux
