// The main window's panel commands through the fake host: for a tree, the node clicked, the
// menu entry or button chosen and the state the window shows (node colours, ticks, options),
// the exact telegrams the panel receives. The installation numbers its groups from 101, its
// controls from 201 and its alarm devices from 301, so a command that sends the shown number
// instead of the stored index is caught. The nodes are chosen by mouse as a technician does:
// a right click opens the menu on the node it marks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/MessageSink.h"
#include "app/main/FrmMerlux.h"
#include "app/widgets/TreeView.h"
#include "base/LangText.h"
#include "shell/TreeRules.h"
#include "tests/app/FakeSessionHost.h"
#include "tests/support/LangTextsGuard.h"
#include "tools/mkbig/BigBuilder.h"

namespace merlux {
namespace {

namespace fs = std::filesystem;

// Groups 101 (index 1) and 105 (index 5) with elements 1 to 3 each and an input/output
// element 101/004 that drives control 201 and alarm device 301; controls 201 to 204 of types
// 2, 6, 9 and 10; alarm devices 301 to 303.
const char* kInstallation = R"({
  "version": 9, "panelType": 1, "groupBase": 101, "controlBase": 200, "alarmBase": 300,
  "installationName": "Basisprüfung",
  "places": [{"place": 1, "type": 1, "lines": [{"kind": 0, "elements": [
    {"type": 2, "text": "Flur 1", "group": 1}, {"type": 2, "text": "Flur 2", "group": 1},
    {"type": 2, "text": "Flur 3", "group": 1}, {"type": 2, "text": "Keller 1", "group": 5},
    {"type": 2, "text": "Keller 2", "group": 5}, {"type": 4, "text": "Keller 3", "group": 5},
    {"type": 9, "text": "Koppler", "group": 1}]}]}],
  "groups": [{"index": 1, "text": "Flur"}, {"index": 5, "text": "Keller"}],
  "controls": [{"index": 1, "text": "Lüftung"}, {"index": 2, "text": "Klappe"},
               {"index": 3, "text": "Aufzug"}, {"index": 4, "text": "Tür"}],
  "alarms": [{"index": 1, "text": "Hupe"}, {"index": 2, "text": "Blitz"},
             {"index": 3, "text": "Sirene"}],
  "outputs": [
    {"type": 0, "number": 1, "sourceKind": 2, "source": 1},
    {"type": 0, "number": 2, "sourceKind": 6, "source": 2},
    {"type": 0, "number": 3, "sourceKind": 9, "source": 3},
    {"type": 0, "number": 4, "sourceKind": 10, "source": 4},
    {"type": 0, "number": 5, "sourceKind": 1, "source": 1},
    {"type": 0, "number": 6, "sourceKind": 1, "source": 2},
    {"type": 0, "number": 7, "sourceKind": 1, "source": 3},
    {"type": 2, "number": 1, "r3": 7, "sourceKind": 2, "source": 1},
    {"type": 2, "number": 1, "r3": 7, "sourceKind": 1, "source": 1}]
})";

std::string Hex(const link::Bytes& b) {
    std::ostringstream s;
    for (size_t i = 0; i < b.size(); ++i) {
        s << (i ? " " : "");
        s << "0123456789ABCDEF"[b[i] >> 4] << "0123456789ABCDEF"[b[i] & 15];
    }
    return s.str();
}

// A telegram as the tables of the command builders give it: the leading bytes in hex, "**"
// for the sequence number; every byte after them up to the length in byte 1 is 0 but the
// last, the checksum.
link::Bytes Expected(const std::string& lead, uint8_t sequence) {
    std::istringstream in(lead);
    link::Bytes b;
    for (std::string word; in >> word;) {
        b.push_back(word == "**" ? sequence : static_cast<uint8_t>(std::stoi(word, nullptr, 16)));
    }
    b.resize(b.front(), 0);
    link::SetChecksum(b);
    return b;
}

class PanelCommands : public merlux::testing::LangTextsTest {
  protected:
    static void SetUpTestSuite() {
        file_ = new fs::path(fs::temp_directory_path() /
                             ("merlux_panelcommands_" + std::to_string(getpid()) + ".big"));
        const auto image = bigbuilder::BuildImageFromText(kInstallation);
        std::ofstream(*file_, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::ssize(image));
    }
    static void TearDownTestSuite() {
        fs::remove(*file_);
        delete file_;
    }
    void SetUp() override {
        ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll"));
        Start();
    }
    // A new window with the installation, online: the panel has played the handshake.
    void Start() {
        window_.reset();
        auto host = std::make_unique<test::FakeSessionHost>();
        host_ = host.get();
        window_ = std::make_unique<FrmMerlux>(settings_, std::move(host));
        ASSERT_TRUE(window_->OpenFile(QString::fromStdString(file_->string())));
        ASSERT_EQ(window_->Model().header.groupBase, 101);
        window_->resize(1600, 1000);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->ConnectButton();
        ASSERT_TRUE(host_->portOpen);
        host_->PlayHandshake();
        ASSERT_TRUE(window_->State().panelOnline);
        // The watchdog sees the panel polling: the switch-all buttons are enabled.
        host_->Feed({link::kPoll});
        host_->Fire(link::LinkTimer::Watchdog);
        host_->Take();
        Messages().TakeTexts();
        groups_ = window_->GroupTree();
        inst_ = window_->InstallationTree();
        controls_ = window_->ControlTree();
        alarms_ = window_->AlarmTree();
    }
    void TearDown() override {
        window_.reset();
        Messages().TakeTexts();
    }

    QTreeWidgetItem* Item(QTreeWidget* tree, const std::string& key) {
        const Tree& data = tree == window_->GroupTree()     ? window_->Trees().groups
                           : tree == window_->ControlTree() ? window_->Trees().controls
                           : tree == window_->AlarmTree()   ? window_->Trees().alarms
                                                            : window_->Trees().installation;
        auto path = FindNodeByKey(data, key);
        return path ? ItemAt(tree, *path) : nullptr;
    }
    // The tab that holds the widget comes to the front.
    static void Reveal(QWidget* widget) {
        for (QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget())) {
                tabs->setCurrentWidget(w);
            }
        }
        QApplication::processEvents();
    }
    // The tree's tab comes to the front, and the node into view.
    QPoint Show(QTreeWidget* tree, QTreeWidgetItem* item) {
        Reveal(tree);
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
        tree->scrollToItem(item);
        QApplication::processEvents();
        return tree->visualItemRect(item).center();
    }
    void LeftClick(QTreeWidget* tree, const std::string& key) {
        QTreeWidgetItem* item = Item(tree, key);
        ASSERT_TRUE(item) << key;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, Show(tree, item));
        ASSERT_EQ(tree->currentItem(), item) << key;
    }
    // A right click: Qt marks the node on the press, the context menu opens on the release.
    QMenu* RightClick(QTreeWidget* tree, const std::string& key) {
        QTreeWidgetItem* item = Item(tree, key);
        EXPECT_TRUE(item) << key;
        if (!item) return nullptr;
        const QPoint at = Show(tree, item);
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    QAction* Entry(QMenu* menu, int caption) {
        for (QAction* a : menu ? menu->actions() : QList<QAction*>{}) {
            if (a->property("entry").toInt() == caption) return a;
        }
        return nullptr;
    }
    // Chooses the entry by mouse, as the technician does; the menu closes.
    void Choose(QMenu* menu, int caption) {
        ASSERT_TRUE(menu) << "no menu opened for entry " << caption;
        QAction* a = Entry(menu, caption);
        ASSERT_TRUE(a) << caption;
        ASSERT_TRUE(a->isEnabled()) << caption;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        EXPECT_FALSE(menu->isVisible());
    }
    // The node shown in `colour` (a state the panel reported), then its menu entry.
    void Menu(QTreeWidget* tree, const std::string& key, int caption, uint32_t colour = 0) {
        if (colour) window_->ColourNode(tree, key, colour);
        Choose(RightClick(tree, key), caption);
    }
    void Click(const char* name) {
        auto* b = window_->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(b) << name;
        Reveal(b);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The panel reports, after taking what was queued before.
    void PanelSays(uint8_t code, const std::vector<uint8_t>& params) {
        PanelTakes();
        host_->PanelSays(code, params);
        PanelTakes();
    }
    // The panel grants the line now: what is queued goes out before the next command.
    void PanelTakes() {
        for (link::Bytes& t : host_->Drain()) taken_.push_back(std::move(t));
    }
    void Tick(QTreeWidget* tree, const std::string& key, bool on = true) {
        QTreeWidgetItem* item = Item(tree, key);
        ASSERT_TRUE(item) << key;
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    // The telegrams the panel received since the last call, each checked against its
    // expected form with the sequence number it carries.
    void ExpectSent(const std::vector<std::string>& expected) {
        std::vector<link::Bytes> sent;
        sent.swap(taken_);
        for (link::Bytes& t : host_->Drain()) sent.push_back(std::move(t));
        std::vector<std::string> want, got;
        for (size_t i = 0; i < sent.size(); ++i) {
            got.push_back(Hex(sent[i]));
            if (i < expected.size() && sent[i].size() > 4) {
                want.push_back(Hex(Expected(expected[i], sent[i][4])));
            }
        }
        for (size_t i = sent.size(); i < expected.size(); ++i) {
            want.push_back(Hex(Expected(expected[i], 0)));
        }
        EXPECT_EQ(got, want);
    }

    static fs::path* file_;
    MemorySettingsStore store_;
    AppSettings settings_{store_};
    test::FakeSessionHost* host_ = nullptr;
    std::unique_ptr<FrmMerlux> window_;
    std::vector<link::Bytes> taken_;
    // The trees of the window Start() made.
    QTreeWidget *groups_ = nullptr, *inst_ = nullptr, *controls_ = nullptr, *alarms_ = nullptr;
};

fs::path* PanelCommands::file_ = nullptr;

// Issue of a technician: group 101 clicked, then the menu opened by a right click on 105;
// "Meldergruppe abschalten" must switch 105 off, not 101.
TEST_F(PanelCommands, TheRightClickedGroupIsTheOneSwitched) {
    QTreeWidget* groups = window_->GroupTree();
    LeftClick(groups, "MG1");
    Choose(RightClick(groups, "MG5"), 91);
    ExpectSent({"23 50 10 02 ** 00 B2 05 00 FE"});
    // The menu's captions and ticks follow the right-clicked node.
    window_->ColourNode(groups, "MG1", kNodeBlue);
    LeftClick(groups, "MG5");
    QMenu* menu = RightClick(groups, "MG1");
    ASSERT_TRUE(menu);
    EXPECT_EQ(Entry(menu, 91)->text().toStdString(), LangText(114));
    EXPECT_TRUE(Entry(menu, 91)->isChecked());
    Choose(menu, 91);
    ExpectSent({"23 50 10 02 ** 00 B2 01 00 02"});
}

// "Anzeigen" of a control or alarm device opened by a right click alone marks its output.
TEST_F(PanelCommands, ShowMarksTheOutputOfTheRightClickedControl) {
    QTreeWidget* inst = window_->InstallationTree();
    for (const auto& [tree, key, caption, output] :
         {std::tuple{window_->ControlTree(), "S:201", 108, LangText(1014) + " 201"},
          std::tuple{window_->AlarmTree(), "A:301", 111, LangText(848) + " 301"}}) {
        auto path = FindNode(window_->Trees().installation, output);
        ASSERT_TRUE(path) << output;
        QTreeWidgetItem* node = ItemAt(inst, *path);
        EXPECT_EQ(node->background(0).style(), Qt::NoBrush) << output;
        Choose(RightClick(tree, key), caption);
        EXPECT_EQ(node->background(0).color(), QColor(255, 0, 255)) << output;
    }
    ExpectSent({});
}

// Every panel command of the tree menus and of the buttons and panes: what is clicked in
// which state, and the telegrams the panel receives, in the order it receives them. Group
// 105 is stored as index 5, element 105/002 is element 2 of it (the fifth element of the
// line), control 202 is index 2 (type 6), alarm device 302 index 2.
TEST_F(PanelCommands, EveryCommandSendsItsTelegram) {
    const std::string element = "Platz1AS1EL5";
    auto tickAllOutputs = [&] {
        for (const char* k : {"S:201", "S:202", "S:203", "S:204"}) Tick(controls_, k);
        Tick(alarms_, "A:302");
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        // The group menu.
        {"inspection of a white group",
         [&] { Menu(groups_, "MG5", 90); },
         {"23 50 10 02 ** 00 B3 05 00 02"}},
        {"inspection of a yellow group",
         [&] { Menu(groups_, "MG5", 90, kNodeYellow); },
         {"23 50 10 02 ** 00 B3 05 00 FE"}},
        {"switching a white group",
         [&] { Menu(groups_, "MG5", 91); },
         {"23 50 10 02 ** 00 B2 05 00 FE"}},
        {"switching a blue group",
         [&] { Menu(groups_, "MG5", 91, kNodeBlue); },
         {"23 50 10 02 ** 00 B2 05 00 02"}},
        {"inspection of the ticked groups",
         [&] {
             window_->ColourNode(groups_, "MG5", kNodeYellow);
             Tick(groups_, "MG1");
             Tick(groups_, "MG5");
             Menu(groups_, "MG1", 92);
         },
         {"23 50 10 02 ** 00 B3 01 00 02", "23 50 10 02 ** 00 B3 05 00 FE"}},
        {"switching the ticked groups",
         [&] {
             window_->ColourNode(groups_, "MG1", kNodeBlue);
             Tick(groups_, "MG1");
             Tick(groups_, "MG5");
             Menu(groups_, "MG5", 93);
         },
         {"23 50 10 02 ** 00 B2 01 00 02", "23 50 10 02 ** 00 B2 05 00 FE"}},
        {"a group's alarm counter",
         [&] { Menu(groups_, "MG5", 95); },
         {"0F 50 10 02 ** 00 73 05 00 00 01"}},
        {"a group's alarm counter reset",
         [&] {
             Menu(groups_, "MG5", 95);
             PanelTakes();
             auto* counter = window_->findChild<QDialog*>("FrmGroupAlarmCounter");
             ASSERT_TRUE(counter);
             for (QPushButton* b : counter->findChildren<QPushButton*>()) {
                 if (b->text().toStdString() == LangText(196)) QTest::mouseClick(b, Qt::LeftButton);
             }
         },
         {"0F 50 10 02 ** 00 73 05 00 00 01", "0F 50 10 02 ** 00 73 05 00 00 02"}},
        {"the alarm counter list", [&] { Menu(groups_, "MG5", 94); }, {}},
        {"a group's customer text",
         [&] { Menu(groups_, "MG5", 96); },
         {"0F 50 60 02 ** 00 77 05 00 03 01", "0F 50 60 02 ** 00 77 05 00 03 02"}},
        // The element menu.
        {"an element's quiescent value",
         [&] { Menu(inst_, element, 99); },
         {"0F 50 60 02 ** 00 6F 05 02 01 01"}},
        {"an element's state",
         [&] { Menu(inst_, element, 100); },
         {"23 50 10 02 ** 00 62 05 02 00"}},
        {"an element's customer text",
         [&] { Menu(inst_, element, 101); },
         {"0F 50 60 02 ** 00 77 05 02 03 01", "0F 50 60 02 ** 00 77 05 02 03 02"}},
        {"inspection of a white element",
         [&] { Menu(inst_, element, 102); },
         {"23 50 10 02 ** 00 B3 05 02 02"}},
        {"inspection of a yellow element",
         [&] { Menu(inst_, element, 102, kNodeYellow); },
         {"23 50 10 02 ** 00 B3 05 02 FE"}},
        {"switching a white element",
         [&] { Menu(inst_, element, 103); },
         {"23 50 10 02 ** 00 B2 05 02 FE"}},
        {"switching a blue element",
         [&] { Menu(inst_, element, 103, kNodeBlue); },
         {"23 50 10 02 ** 00 B2 05 02 02"}},
        {"a test alarm", [&] { Menu(inst_, element, 105); }, {"23 50 10 02 ** 00 87 05 02 02"}},
        // The control and alarm menus.
        {"a control's customer text",
         [&] { Menu(controls_, "S:202", 107); },
         {"0F 50 60 02 ** 00 77 02 FE 03 01", "0F 50 60 02 ** 00 77 02 FE 03 02"}},
        {"an alarm device's customer text",
         [&] { Menu(alarms_, "A:302", 110); },
         {"0F 50 60 02 ** 00 77 02 FD 03 01", "0F 50 60 02 ** 00 77 02 FD 03 02"}},
        // The controls view's buttons over controls of types 2, 6, 9 and 10 and an alarm
        // device; SwitchOutput goes to the head of the queue: the last queued is sent first.
        {"Auslösung Ein",
         [&] {
             tickAllOutputs();
             Click("AusloesungEin");
             Click("Ausloesung");
         },
         {"0F 50 10 02 ** 00 83 01 FE 01", "0F 50 10 02 ** 00 83 02 EF 01",
          "0F 50 10 02 ** 00 83 03 FE 01", "0F 50 10 02 ** 00 83 04 EA 01",
          "0F 50 10 02 ** 00 83 02 FD 01"}},
        {"Auslösung Aus",
         [&] {
             tickAllOutputs();
             Click("Ausloesung");
         },
         {"0F 50 10 02 ** 00 83 01 FE FF", "0F 50 10 02 ** 00 83 02 EF FF",
          "0F 50 10 02 ** 00 83 03 FE FF", "0F 50 10 02 ** 00 83 04 EA FF",
          "0F 50 10 02 ** 00 83 02 FD FF"}},
        {"Schalten Ein",
         [&] {
             tickAllOutputs();
             Click("SchaltenEin");
             Click("Schalten");
         },
         {"0F 50 10 02 ** 00 B2 02 FD 02", "0F 50 10 02 ** 00 B2 04 EA 02",
          "0F 50 10 02 ** 00 B2 03 FE 02", "0F 50 10 02 ** 00 B2 02 EF 02",
          "0F 50 10 02 ** 00 B2 01 FE 02"}},
        {"Schalten Ab",
         [&] {
             tickAllOutputs();
             Click("Schalten");
         },
         {"0F 50 10 02 ** 00 B2 02 FD FE", "0F 50 10 02 ** 00 B2 04 EA FE",
          "0F 50 10 02 ** 00 B2 03 FE FE", "0F 50 10 02 ** 00 B2 02 EF FE",
          "0F 50 10 02 ** 00 B2 01 FE FE"}},
        // The switch-all buttons switch back on what they show switched off: the controls'
        // button after the panel's answer, the alarm devices' after its own press.
        {"all controls off, then on after the panel's answer",
         [&] {
             Click("AlleSteuerungenAb");
             PanelSays(0xFD, {0, 0, 0x01});
             Click("AlleSteuerungenAb");
         },
         {"23 50 10 02 ** 00 FD 00 FE FE 00 FF FF", "23 50 10 02 ** 00 FD 00 FE 02 00 FF FF"}},
        {"all alarm devices off, on, off",
         [&] {
             Click("AlleAlarmierungenAb");
             Click("AlleAlarmierungenAb");
             Click("AlleAlarmierungenAb");
         },
         {"23 50 10 02 ** 00 FD 00 FD FE 00 FF FF", "23 50 10 02 ** 00 FD 00 FD 02 00 FF FF",
          "23 50 10 02 ** 00 FD 00 FD FE 00 FF FF"}},
        // The status bar's panes. The printer is on after the handshake.
        {"the buzzer", [&] { Click("LoudspeakerPane"); }, {"0F 50 10 02 ** 00 B0 02 02"}},
        {"the printer off and on again",
         [&] {
             Click("PrinterPane");
             PanelTakes();
             Click("PrinterPane");
         },
         {"0F 50 10 02 ** 00 B2 00 BF FE", "0F 50 10 02 ** 00 B2 00 BF 02"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        taken_.clear();
        c.act();
        ExpectSent(c.sent);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != window_.get() && w->isVisible()) w->close();
        }
    }
}

// The alarm devices carry check boxes: "Auslösung" and "Schalten" act on exactly the ticked
// ones, whether ticked by hand or by "Alle auswählen", and on none after "Alle abwählen".
TEST_F(PanelCommands, AlarmCommandsActOnExactlyTheTickedAlarmDevices) {
    QTreeWidget* alarms = window_->AlarmTree();
    for (int i = 0; i < alarms->topLevelItemCount(); ++i) {
        EXPECT_TRUE(alarms->topLevelItem(i)->flags() & Qt::ItemIsUserCheckable) << i;
    }
    Click("AusloesungEin");

    Tick(alarms, "A:301");
    Tick(alarms, "A:303");
    Click("Ausloesung");
    ExpectSent({"0F 50 10 02 ** 00 83 01 FD 01", "0F 50 10 02 ** 00 83 03 FD 01"});
    Tick(alarms, "A:301", false);
    Click("Ausloesung");
    ExpectSent({"0F 50 10 02 ** 00 83 03 FD 01"});

    // "Alle auswählen" on an unticked device ticks all three; SwitchOutput goes to the head
    // of the queue, so the last one queued is sent first.
    Choose(RightClick(alarms, "A:302"), 109);
    Click("Schalten");
    ExpectSent({"0F 50 10 02 ** 00 B2 03 FD FE", "0F 50 10 02 ** 00 B2 02 FD FE",
                "0F 50 10 02 ** 00 B2 01 FD FE"});
    // On a ticked device it unticks them all: nothing is sent any more.
    Choose(RightClick(alarms, "A:302"), 109);
    for (int i = 0; i < alarms->topLevelItemCount(); ++i) {
        EXPECT_EQ(alarms->topLevelItem(i)->checkState(0), Qt::Unchecked) << i;
    }
    Click("Schalten");
    Click("Ausloesung");
    ExpectSent({});
}

}  // namespace
}  // namespace merlux
