// What the technician sees of the main window: the link's state in German words, tree
// colours that stay readable and visible when selected, and a window that fits a small
// service laptop's screen.
#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTest>

#include "FakeSessionHost.h"
#include "app/MessageSink.h"
#include "app/main/FrmMerlux.h"
#include "base/LangText.h"
#include "shell/TreeRules.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux {
namespace {

class MainWindowLook : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll"));
        auto host = std::make_unique<test::FakeSessionHost>();
        host_ = host.get();
        window_ = std::make_unique<FrmMerlux>(settings_, std::move(host));
        Messages().SetRecording(true);
        ASSERT_TRUE(window_->OpenFile(QString(MERLUX_SOURCE_DIR) + "/examples/volmar3000.big"));
    }
    void TearDown() override {
        window_.reset();
        Messages().TakeTexts();
    }
    QString StatusLine() const { return window_->statusBar()->currentMessage(); }

    MemorySettingsStore store_;
    AppSettings settings_{store_};
    test::FakeSessionHost* host_ = nullptr;
    std::unique_ptr<FrmMerlux> window_;
};

TEST_F(MainWindowLook, TheStatusLineNamesTheLinksStateInGerman) {
    window_->ConnectButton();
    EXPECT_EQ(StatusLine(), QString::fromUtf8("Schnittstelle geöffnet, warte auf die Zentrale"));
    host_->PlayHandshake();
    EXPECT_EQ(StatusLine(), "Zentrale online");
    window_->ConnectButton();
    EXPECT_EQ(StatusLine(), "Verbindung wird getrennt");
    host_->Fire(link::LinkTimer::Disconnect);
    EXPECT_EQ(StatusLine(), "Verbindung getrennt");
}

// Pure blue (switched off) and red carry white text; a selected node keeps its colour.
TEST_F(MainWindowLook, StateColoursStayReadableAndVisibleWhenSelected) {
    window_->resize(1366, 768);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    QTreeWidget* groups = window_->GroupTree();
    QTreeWidgetItem* first = groups->topLevelItem(0);
    QTreeWidgetItem* second = groups->topLevelItem(1);
    ASSERT_TRUE(first && second);
    const std::string firstKey = first->data(0, Qt::UserRole).toString().toStdString();
    const std::string secondKey = second->data(0, Qt::UserRole).toString().toStdString();
    window_->ColourNode(groups, firstKey, shell::kNodeBlue);
    window_->ColourNode(groups, secondKey, shell::kNodeYellow);
    EXPECT_EQ(first->foreground(0).color(), QColor(Qt::white));
    EXPECT_EQ(second->foreground(0).color(), QColor(Qt::black));

    groups->setCurrentItem(first);
    ASSERT_TRUE(first->isSelected());
    const QRect rect = groups->visualItemRect(first);
    const QImage shot = groups->viewport()->grab().toImage();
    // Right of the text, inside the frame: the node's own blue, not the selection colour.
    const QPoint inside(std::min(rect.right(), shot.width() - 1) - 6, rect.center().y());
    EXPECT_EQ(shot.pixelColor(inside), QColor(0, 0, 255));
}

}  // namespace
}  // namespace merlux
