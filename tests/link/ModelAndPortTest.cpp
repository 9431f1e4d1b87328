// The link's view of a real installation (node keys of the overview trees found by their
// texts), the Qt serial host's report of a port that cannot be opened, and its hand-over
// of received bytes over a pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "Recorder.h"
#include "app/platform/QtSerialLink.h"
#include "base/LangText.h"
#include "base/Text.h"
#include "link/ModelInstallation.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux::link::test {
namespace {

TEST(LinkModelInstallation, FindsTheNodesOfTheExampleInstallation) {
    LoadResult r = OpenProgrammingFile(std::string(MERLUX_SOURCE_DIR) + "/examples/volmar3000.big");
    ASSERT_TRUE(r.Ok());
    const merlux::Installation& m = *r.installation;
    const OverviewTrees trees = BuildOverviewTrees(m);
    const ModelInstallation facts(m, trees);
    EXPECT_EQ(facts.LoadedFilePath(), m.path.string());
    EXPECT_EQ(facts.GroupBase(), m.header.groupBase);
    // Group 2 is used in the example; group 250 is not.
    EXPECT_EQ(facts.GroupNodeKey(2), "MG2");
    EXPECT_EQ(facts.GroupNodeKey(250), std::nullopt);
    EXPECT_EQ(facts.ControlNodeKey(1), "S:" + Pad3(1 + m.header.controlBase));
    // Every element in a group has its element node found by its address.
    int found = 0;
    for (const Element& e : m.elements) {
        if (e.groupRaw == 0) continue;
        const auto key = facts.ElementNodeKey(static_cast<int>(e.groupNumber), e.number);
        ASSERT_TRUE(key.has_value()) << e.addr;
        EXPECT_EQ(key->rfind("Platz", 0), 0u);
        ++found;
    }
    EXPECT_GT(found, 0);
    EXPECT_FALSE(facts.ControlText(1).empty());
}

class NoPort : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) app_ = new QCoreApplication(argc, argv);
    }
    static QCoreApplication* app_;
};
QCoreApplication* NoPort::app_ = nullptr;

TEST_F(NoPort, AnErrorOnOpeningReachesTheCaller) {
    const merlux::testing::SavedLangTexts saved;
    LangTexts().Set(1121, "Fehler beim Öffnen der Schnittstelle");
    FixedInstallation inst;
    inst.filePath = "/data/anlage1.big";
    QtSerialLink host;
    host.SetDevice("/dev/merlux-no-such-port");
    PanelLink link(host, inst);
    host.SetEngine(&link);
    Recorder rec;
    link.Subscribe(&rec);
    EXPECT_EQ(link.ConnectButton(), ConnectOutcome::OpenFailed);
    EXPECT_TRUE(link.ConnectFailed());
    EXPECT_FALSE(link.LastPortError().empty());
    ASSERT_FALSE(rec.messages.empty());
    EXPECT_EQ(rec.messages.back(), "Fehler beim Öffnen der Schnittstelle");
    EXPECT_EQ(link.State(), LinkState::Closing);
    link.TimerFired(LinkTimer::Disconnect);  // what the 500 ms one-shot does
    EXPECT_EQ(link.State(), LinkState::Closed);
}

// Counts the engine's inputs: one Received call per hand-over from the host.
class CountingTap : public WireTap {
  public:
    void Received(std::span<const uint8_t> bytes) override {
        ++calls;
        bytes_ += bytes.size();
    }
    void Written(std::span<const uint8_t>) override {}
    int calls = 0;
    size_t bytes_ = 0;
};

// A burst on the line reaches the engine in the batches the port reads, not one call a
// byte; the engine still takes every byte.
TEST_F(NoPort, ReceivedBytesReachTheEngineInBatches) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    FixedInstallation inst;
    inst.filePath = "/data/anlage1.big";
    QtSerialLink host;
    host.SetDevice(QString::fromLocal8Bit(ptsname(master)));
    PanelLink link(host, inst);
    host.SetEngine(&link);
    CountingTap tap;
    link.SetWireTap(&tap);
    ASSERT_EQ(link.ConnectButton(), ConnectOutcome::Connected);
    const std::vector<uint8_t> polls(300, kPoll);
    ASSERT_EQ(write(master, polls.data(), polls.size()), static_cast<ssize_t>(polls.size()));
    const QDeadlineTimer deadline(10000);
    while (tap.bytes_ < polls.size() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    EXPECT_EQ(tap.bytes_, polls.size());
    EXPECT_LT(tap.calls, 30);
    EXPECT_EQ(link.LinkActivityCount(), 300);
    link.SetWireTap(nullptr);
    host.ClosePort();
    close(master);
}

}  // namespace
}  // namespace merlux::link::test
