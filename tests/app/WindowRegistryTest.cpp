// The window registry under the main window: one instance per command, the online windows
// closed when the link ends (and only those), F1 to the window's topic, a command without a
// window answered plainly; the link session keeping its subscribers across a new file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "FakeSessionHost.h"
#include "app/Help.h"
#include "app/LinkSession.h"
#include "app/MessageSink.h"
#include "app/WindowRegistry.h"
#include "app/main/FrmMerlux.h"
#include "base/LangText.h"
#include "shell/Ribbon.h"

namespace merlux {
namespace {

constexpr int kOnlineTest = 901;
constexpr int kOfflineTest = 902;

class WindowRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto host = std::make_unique<test::FakeSessionHost>();
        host_ = host.get();
        window_ = std::make_unique<FrmMerlux>(settings_, std::move(host));
        Messages().TakeTexts();
        auto make = [this](const WindowContext& c) {
            ++built_;
            auto* w = new QWidget(c.parent, Qt::Window);
            return w;
        };
        ASSERT_TRUE(window_->Windows().Register({kOnlineTest, "Kundentexte.html", true, make}));
        ASSERT_TRUE(window_->Windows().Register({kOfflineTest, "", false, make}));
    }
    void TearDown() override {
        window_.reset();
        Messages().TakeTexts();
    }
    void Connect() {
        ASSERT_TRUE(window_->OpenFile(QString(MERLUX_SOURCE_DIR) + "/examples/volmar3000.big"));
        window_->ConnectButton();
        ASSERT_TRUE(host_->portOpen);
    }
    void Disconnect() {
        window_->ConnectButton();
        host_->Fire(link::LinkTimer::Disconnect);
        ASSERT_FALSE(host_->portOpen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    MemorySettingsStore store_;
    AppSettings settings_{store_};
    test::FakeSessionHost* host_ = nullptr;
    std::unique_ptr<FrmMerlux> window_;
    int built_ = 0;
};

TEST_F(WindowRegistryTest, ACommandChosenTwiceRaisesItsOneWindow) {
    window_->RunCommand(kOfflineTest);
    QPointer<QWidget> first = window_->Windows().Window(kOfflineTest);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    window_->RunCommand(kOfflineTest);
    EXPECT_EQ(window_->Windows().Window(kOfflineTest), first.data());
    EXPECT_EQ(built_, 1);
    // Closed, it is gone; the command builds it afresh.
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    window_->RunCommand(kOfflineTest);
    EXPECT_EQ(built_, 2);
}

TEST_F(WindowRegistryTest, TheLinkEndingClosesTheOnlineWindowsOnly) {
    Connect();
    window_->RunCommand(kOnlineTest);
    window_->RunCommand(kOfflineTest);
    QPointer<QWidget> online = window_->Windows().Window(kOnlineTest);
    QPointer<QWidget> offline = window_->Windows().Window(kOfflineTest);
    ASSERT_TRUE(online && offline);
    Disconnect();
    EXPECT_FALSE(online) << "the online window went with the link";
    ASSERT_TRUE(offline);
    EXPECT_TRUE(offline->isVisible());
}

TEST_F(WindowRegistryTest, AFailedConnectIsNoEndOfALink) {
    ASSERT_TRUE(window_->OpenFile(QString(MERLUX_SOURCE_DIR) + "/examples/volmar3000.big"));
    window_->RunCommand(kOnlineTest);
    QPointer<QWidget> online = window_->Windows().Window(kOnlineTest);
    host_->openFails = true;
    window_->ConnectButton();
    host_->Fire(link::LinkTimer::Disconnect);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(online);
}

TEST_F(WindowRegistryTest, F1OpensTheWindowsTopic) {
    QStringList opened;
    auto keep = HelpBrowser();
    HelpBrowser() = [&](const QUrl& page) {
        opened << page.fileName();
        return true;
    };
    window_->RunCommand(kOnlineTest);
    QWidget* w = window_->Windows().Window(kOnlineTest);
    ASSERT_TRUE(w);
    QTest::keyClick(w, Qt::Key_F1);
    HelpBrowser() = keep;
    EXPECT_EQ(opened, QStringList{"Kundentexte.html"});
}

TEST_F(WindowRegistryTest, ACommandWithoutAWindowSaysSoPlainly) {
    window_->RunCommand(950);
    const QStringList texts = Messages().TakeTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QString::fromUtf8("Befehl 950: Diese Funktion steht in dieser Version "
                                          "noch nicht zur Verfügung."));
    EXPECT_EQ(window_->Windows().Window(950), nullptr);
}

TEST_F(WindowRegistryTest, ASecondEntryForACommandIsRefused) {
    EXPECT_FALSE(window_->Windows().Register(
        {kOnlineTest, "", false, [](const WindowContext&) { return new QWidget; }}));
    EXPECT_FALSE(window_->Windows().Register({903, "", false, nullptr}));
    window_->RunCommand(kOnlineTest);
    EXPECT_EQ(built_, 1) << "the first entry stays";
}

// An observer of the session hears the new link after a file was loaded.
TEST_F(WindowRegistryTest, SessionSubscribersStayAcrossANewFile) {
    struct States : link::LinkObserver {
        std::vector<link::LinkState> seen;
        void LinkStateChanged(link::LinkState s) override { seen.push_back(s); }
    } states;
    window_->Session().Subscribe(&states);
    Connect();  // loads a file first: a new link
    EXPECT_FALSE(states.seen.empty());
    EXPECT_EQ(states.seen.back(), link::LinkState::Open);
    window_->Session().Unsubscribe(&states);
}

}  // namespace
}  // namespace merlux
