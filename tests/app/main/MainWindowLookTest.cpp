// What the technician sees of the main window: the link's state in German words, tree
// colours that stay readable and visible when selected, and a window that fits a small
// service laptop's screen.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include "app/MessageSink.h"
#include "app/main/FrmMerlux.h"
#include "app/main/RibbonBar.h"
#include "app/platform/QtTranslations.h"
#include "app/widgets/Icons.h"
#include "app/widgets/TreeView.h"
#include "base/LangText.h"
#include "link/PanelLink.h"
#include "link/StateTree.h"
#include "model/ElementTypes.h"
#include "shell/TreeRules.h"
#include "tests/app/FakeSessionHost.h"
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

// A storm of live events: the first fire shows in the state overview at once, those within
// the repaint interval after it wait and come together at its end, each at the row the
// link's state gives it, also when fires go again in between.
TEST_F(MainWindowLook, AStormReachesTheStateOverviewInOneRepaintInTheLinksOrder) {
    window_->ConnectButton();
    host_->PlayHandshake();
    uint8_t seq = 1;
    auto fire = [&](uint8_t group, uint8_t element, uint8_t state) {
        link::Bytes t(15, 0);
        t[0] = link::kMidLength;
        t[1] = link::kPanelCpu;
        t[2] = link::kPanelCpu;
        t[3] = 2;
        t[4] = seq++;
        t[6] = 0x80;
        t[7] = group;
        t[8] = element;
        t[9] = state;
        link::SetChecksum(t);
        host_->Feed(t);
    };
    auto shown = [&] {
        std::vector<std::string> keys;
        for (QTreeWidgetItemIterator it(window_->StateTreeView()); *it; ++it) {
            if ((*it)->data(0, kKeyRole).toString() != link::category::kFires) continue;
            for (int i = 0; i < (*it)->childCount(); ++i) {
                keys.push_back((*it)->child(i)->data(0, kKeyRole).toString().toStdString());
            }
        }
        return keys;
    };
    auto held = [&] {
        std::vector<std::string> keys;
        for (const link::StateCategory& c : window_->Session().Link().Live().Tree().Categories()) {
            if (c.key != link::category::kFires) continue;
            for (const link::StateEntry& e : c.entries) keys.push_back(e.key);
        }
        return keys;
    };
    fire(1, 5, 0x01);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown(), held());
    for (uint8_t e : {9, 3, 7, 1}) fire(1, e, 0x01);
    fire(1, 5, 0xFF);
    fire(2, 2, 0x01);
    fire(1, 7, 0xFF);
    EXPECT_EQ(shown().size(), 1u);  // within the interval: still the first picture
    ASSERT_EQ(held().size(), 4u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == held(); }, 5000));
}

// A port that does not open is named in the message, with the reason.
TEST_F(MainWindowLook, AFailedConnectNamesTheDevice) {
    Messages().TakeTexts();
    host_->openFails = true;
    window_->SetPortDevice("/dev/ttyUSB7");
    window_->ConnectButton();
    const QStringList texts = Messages().TakeTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QString::fromStdString(LangText(1121))));
    EXPECT_TRUE(texts[0].endsWith("/dev/ttyUSB7: no such device")) << qPrintable(texts[0]);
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
    window_->ColourNode(groups, firstKey, kNodeBlue);
    window_->ColourNode(groups, secondKey, kNodeYellow);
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

// Every part of the widget lies inside the window and none of it is clipped by a parent.
::testing::AssertionResult WhollyShown(QWidget* w, QWidget* window) {
    if (!w) return ::testing::AssertionFailure() << "missing";
    const QString name =
        w->objectName().isEmpty() ? w->property("text").toString() : w->objectName();
    if (!w->isVisible()) return ::testing::AssertionFailure() << qPrintable(name) << " hidden";
    const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
    if (!window->rect().contains(inWindow) || w->visibleRegion() != QRegion(w->rect())) {
        return ::testing::AssertionFailure()
               << qPrintable(name) << " cut: " << inWindow.x() << "," << inWindow.y() << " "
               << inWindow.width() << "x" << inWindow.height();
    }
    return ::testing::AssertionSuccess();
}

// A caption fits when its text is no wider than the space the style leaves for it.
::testing::AssertionResult CaptionFits(QAbstractButton* b) {
    const int text = b->fontMetrics().horizontalAdvance(b->text());
    if (b->width() >= b->sizeHint().width() && text <= b->width()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "\"" << qPrintable(b->text()) << "\" needs "
                                         << b->sizeHint().width() << " px, has " << b->width();
}

// From a service laptop's 1366 x 768 up: no ribbon caption cut, the search box and the
// switch-all buttons in sight without scrolling, the right tabs' captions whole.
TEST_F(MainWindowLook, TheWindowFitsFrom1366x768Up) {
    settings_.SetLastFile(
        "/home/techniker/Kunden/Krankenhaus Suedstadt/Anlage 2026/"
        "Programmierung/volmar3000_stand_2026_12_01.big");
    for (const QSize size : {QSize(1366, 768), QSize(1600, 900), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        FrmMerlux window(settings_);
        window.resize(size);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Relayout();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ASSERT_EQ(window.size(), size);

        auto* ribbonTabs = window.Ribbon()->findChild<QTabWidget*>();
        ASSERT_TRUE(ribbonTabs);
        for (int t = 0; t < ribbonTabs->count(); ++t) {
            ribbonTabs->setCurrentIndex(t);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            for (QToolButton* b : ribbonTabs->widget(t)->findChildren<QToolButton*>()) {
                if (!b->isVisibleTo(&window)) continue;
                EXPECT_TRUE(CaptionFits(b));
                EXPECT_TRUE(WhollyShown(b, &window));
            }
        }
        for (const char* name : {"SearchGroup", "SearchElement", "Suchen", "AlleSteuerungenAb",
                                 "AlleAlarmierungenAb", "FreeGroups"}) {
            EXPECT_TRUE(WhollyShown(window.findChild<QWidget*>(name), &window));
        }
        for (const char* name : {"Suchen", "AlleSteuerungenAb", "AlleAlarmierungenAb"}) {
            EXPECT_TRUE(CaptionFits(window.findChild<QPushButton*>(name)));
        }
        auto* rightTabs = window.findChild<QTabWidget*>("RightTabs");
        for (int t = 0; t < rightTabs->count(); ++t) {
            const QString caption = rightTabs->tabText(t);
            EXPECT_LE(rightTabs->tabBar()->fontMetrics().horizontalAdvance(caption),
                      rightTabs->tabBar()->tabRect(t).width() - 16)
                << qPrintable(caption);
        }
        // The group tree keeps room for several rows.
        EXPECT_GE(window.GroupTree()->viewport()->height(), 8 * window.fontMetrics().height());
    }
}

}  // namespace
}  // namespace merlux

namespace merlux {
namespace {

// Qt's own buttons speak German with the program; without the translation files they stay
// English and nothing complains.
TEST(QtTranslations, QtsOwnButtonsAreGermanWhenTheProgramIs) {
    QTemporaryDir empty;
    EXPECT_EQ(InstallQtTranslations(*qApp, "de", empty.path()), nullptr);
    EXPECT_EQ(InstallQtTranslations(*qApp, QtLanguageFor("English")), nullptr);
    QTranslator* german = InstallQtTranslations(*qApp, QtLanguageFor("Deutsch"));
    ASSERT_NE(german, nullptr) << "Qt's German translations (qt6-translations-l10n)";
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), "Abbrechen");
    QCoreApplication::removeTranslator(german);
    delete german;
}

}  // namespace
}  // namespace merlux

namespace merlux {
namespace {

// Every element type has a picture of its own in the trees and the element overview (a
// multisensor once looked like an element without identifier), the printed legend's symbol.
TEST(TreeImages, EveryElementTypeHasItsOwnPicture) {
    std::vector<std::pair<int, QImage>> seen;
    for (int code = 1; code <= 24; ++code) {
        if (!FindElementType(code)) continue;  // 21 is no element type
        const QImage image = TreeImage(code).pixmap(32, 32).toImage();
        ASSERT_FALSE(image.isNull()) << code;
        for (const auto& [before, other] : seen) {
            EXPECT_NE(image, other) << "types " << before << " and " << code;
        }
        seen.emplace_back(code, image);
    }
}

}  // namespace
}  // namespace merlux
