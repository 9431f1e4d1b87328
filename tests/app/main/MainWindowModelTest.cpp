/*
 * Drives the main window against a loaded example installation and checks what it shows and
 * offers: the four trees, the context menus for each kind of node, colouring, search, the
 * error-listing decoder, rejected and odd files, PDF output, the remembered last file and the
 * activity bar. The fixture loads the German texts, builds the window on an in-memory settings
 * store and attaches a spy to messageShown before opening the example, so every message from the
 * open onward is recorded. Helpers turn model keys into tree items, find menu actions by their
 * stored entry number and emit clicks with no event loop, so every test starts from the same
 * loaded state.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "app/main/FrmMerlux.h"
#include "app/widgets/TreeView.h"
#include "base/Files.h"
#include "base/LangText.h"
#include "link/PanelLink.h"
#include "shell/Ribbon.h"
#include "shell/TreeRules.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux {
namespace {

// Built from the source directory, so the example opens whatever the working folder is.
const QString kExample = MERLUX_SOURCE_DIR "/examples/volmar3000.big";

class MainWindowWithFile : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override {
        // Loaded first, so the texts the tests compare through LangText are the German ones the
        // window shows.
        ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll"));
        window_ = std::make_unique<FrmMerlux>(settings_);
        // The spy is attached before OpenFile, so a message raised while opening is recorded too.
        spy_ = std::make_unique<QSignalSpy>(window_.get(), &FrmMerlux::messageShown);
        ASSERT_TRUE(window_->OpenFile(kExample));
    }
    QTreeWidgetItem* ItemWithKey(QTreeWidget* tree, const std::string& key) {
        // Picks the model tree the widget displays by comparing it with the window's four tree
        // accessors; any other widget falls back to the installation data.
        const Tree& data = tree == window_->GroupTree()     ? window_->Trees().groups
                           : tree == window_->ControlTree() ? window_->Trees().controls
                           : tree == window_->AlarmTree()   ? window_->Trees().alarms
                                                            : window_->Trees().installation;
        // The key becomes an index path in the model and that path becomes the widget item; an
        // unknown key yields nullptr, which tests use both as a check and as an argument.
        auto path = FindNodeByKey(data, key);
        return path ? ItemAt(tree, *path) : nullptr;
    }
    // Actions are matched by their integer "entry" property rather than by caption, so the lookup
    // does not depend on the loaded language; returns nullptr when no action carries the number.
    QAction* Entry(QMenu* menu, int caption) {
        for (QAction* a : menu->actions()) {
            if (a->property("entry").toInt() == caption) return a;
        }
        return nullptr;
    }
    QString LastMessage() const {
        // An empty string when nothing was emitted, otherwise the first argument of the latest
        // messageShown emission.
        return spy_->isEmpty() ? QString() : spy_->last().at(0).toString();
    }
    // Emits itemClicked directly, so the window's slot runs at once without mouse events or an
    // event loop.
    void Click(QTreeWidget* tree, QTreeWidgetItem* item) { emit tree->itemClicked(item, 0); }

    MemorySettingsStore store_;
    // Declared after store_ and built on it, so member order makes the store exist first.
    AppSettings settings_{store_};
    std::unique_ptr<FrmMerlux> window_;
    std::unique_ptr<QSignalSpy> spy_;
};

TEST_F(MainWindowWithFile, TreesCarryTheModelsKeysAndTexts) {
    QTreeWidget* inst = window_->InstallationTree();
    ASSERT_EQ(inst->topLevelItemCount(), 4);
    EXPECT_EQ(inst->topLevelItem(0)->data(0, kKeyRole).toString(), "Version");
    EXPECT_EQ(inst->topLevelItem(1)->data(0, kKeyRole).toString(), "LBP1");
    // Only the displayed text carries the "|---" prefix; the key role holds the bare key.
    EXPECT_TRUE(inst->topLevelItem(1)->text(0).startsWith("|---"));
    EXPECT_TRUE(ItemWithKey(inst, "Platz1AS1EL1"));
    QTreeWidgetItem* group = window_->GroupTree()->topLevelItem(0);
    EXPECT_EQ(group->data(0, kKeyRole).toString(), "MG1");
    EXPECT_TRUE(group->text(0).startsWith(QString::fromUtf8("001  Erdgeschoss Süd")));
    EXPECT_EQ(window_->ControlTree()->topLevelItem(0)->data(0, kKeyRole).toString(), "S:001");
    // A successful open stores the file as the last file in the settings.
    EXPECT_EQ(settings_.LastFile(), kExample.toStdString());
    // The total label is the caption text followed by the count, 131 for this example.
    EXPECT_EQ(window_->findChild<QLabel*>("ElementTotal")->text(),
              QString::fromStdString(LangText(84)) + "131");
}

TEST_F(MainWindowWithFile, ElementMenuOnlyOnElementNodes) {
    QTreeWidget* inst = window_->InstallationTree();
    // An intermediate node, its parent and the top-level Version node get no menu; only an element
    // key such as Platz1AS1EL1 does.
    EXPECT_EQ(window_->MenuFor(inst, ItemWithKey(inst, "Platz1AS1")), nullptr);
    EXPECT_EQ(window_->MenuFor(inst, ItemWithKey(inst, "Platz1")), nullptr);
    EXPECT_EQ(window_->MenuFor(inst, inst->topLevelItem(0)), nullptr);
    QMenu* menu = window_->MenuFor(inst, ItemWithKey(inst, "Platz1AS1EL1"));
    ASSERT_TRUE(menu);
    // Offline the panel entries are off, the reset is on.
    EXPECT_FALSE(Entry(menu, 103)->isEnabled());
    EXPECT_TRUE(Entry(menu, 104)->isEnabled());
}

TEST_F(MainWindowWithFile, YellowGroupTicksTheInspectionEntry) {
    QTreeWidget* groups = window_->GroupTree();
    // MG2 is coloured yellow and then clicked, making it the current group whose state the menu
    // reflects.
    window_->ColourNode(groups, "MG2", kNodeYellow);
    Click(groups, ItemWithKey(groups, "MG2"));
    QMenu* menu = window_->MenuFor(groups, ItemWithKey(groups, "MG2"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(Entry(menu, 90)->text(), QString::fromStdString(LangText(113)));
    EXPECT_TRUE(Entry(menu, 90)->isChecked());
    EXPECT_EQ(Entry(menu, 91)->text(), QString::fromStdString(LangText(115)));
    EXPECT_FALSE(Entry(menu, 91)->isChecked());
    // Clicking another group updates the already built menu in place: entry 90 changes to text 112
    // and is unticked, so the menu follows the clicked group.
    Click(groups, ItemWithKey(groups, "MG3"));
    EXPECT_EQ(Entry(menu, 90)->text(), QString::fromStdString(LangText(112)));
    EXPECT_FALSE(Entry(menu, 90)->isChecked());
    // On a detail node "Alle auswählen/abwählen" is off, on a group node on.
    window_->MenuFor(groups, ItemWithKey(groups, "MGEL3"));
    // The return of MenuFor is ignored above because it reconfigures the same menu object still
    // held in menu.
    EXPECT_FALSE(Entry(menu, 98)->isEnabled());
    window_->MenuFor(groups, ItemWithKey(groups, "MG3"));
    EXPECT_TRUE(Entry(menu, 98)->isEnabled());
}

TEST_F(MainWindowWithFile, ShowElementsWaitsForALeftClickInTheGroupTree) {
    QTreeWidget* groups = window_->GroupTree();
    QTreeWidget* inst = window_->InstallationTree();
    QMenu* menu = window_->MenuFor(groups, ItemWithKey(groups, "MG5"));
    // Triggered before any left click in the group tree, entry 97 leaves the address node
    // unmarked.
    window_->TriggerMenuEntry(menu, 97);
    // The address node is found by its text, text 335 followed by "005/001".
    auto addressPath = FindNode(window_->Trees().installation, LangText(335) + "005/001");
    ASSERT_TRUE(addressPath);
    QTreeWidgetItem* address = ItemAt(inst, *addressPath);
    EXPECT_EQ(address->background(0).style(), Qt::NoBrush);
    Click(groups, ItemWithKey(groups, "MG5"));
    window_->TriggerMenuEntry(menu, 97);
    // Once the click has selected MG5, the same entry marks the address with background
    // (0,192,192).
    EXPECT_EQ(address->background(0).color(), QColor(0, 192, 192));

    // "Zurücksetzen" whitens the marks but keeps a yellow element.
    window_->ColourNode(inst, "Platz1AS1EL1", kNodeYellow);
    // Entry 104 from any element's menu resets the marks; the yellow set on EL1 and the (0,255,0)
    // of the second top-level node remain.
    window_->TriggerMenuEntry(window_->MenuFor(inst, ItemWithKey(inst, "Platz1AS1EL2")), 104);
    EXPECT_EQ(address->background(0).style(), Qt::NoBrush);  // white again
    EXPECT_EQ(ItemWithKey(inst, "Platz1AS1EL1")->background(0).color(), QColor(255, 255, 0));
    EXPECT_EQ(inst->topLevelItem(1)->background(0).color(), QColor(0, 255, 0));
}

TEST_F(MainWindowWithFile, SelectAllControlsTicksControlsButNoTypeNode) {
    QTreeWidget* controls = window_->ControlTree();
    // The click makes the first control current before entry 106 of its menu is triggered.
    Click(controls, controls->topLevelItem(0));
    window_->TriggerMenuEntry(window_->MenuFor(controls, controls->topLevelItem(0)), 106);
    for (int i = 0; i < controls->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = controls->topLevelItem(i);
        EXPECT_EQ(item->checkState(0), Qt::Checked) << i;
        // Each top-level control ends ticked while its first child, a type node, stays unticked.
        EXPECT_EQ(item->child(0)->checkState(0), Qt::Unchecked) << i;
    }
    // A type node cannot be ticked by hand either, nor does it open the menu.
    QTreeWidgetItem* type = controls->topLevelItem(0)->child(0);
    type->setCheckState(0, Qt::Checked);
    // The tick set directly is undone before setCheckState returns, so the window reverts ticks on
    // type nodes as they happen.
    EXPECT_EQ(type->checkState(0), Qt::Unchecked);
    EXPECT_EQ(window_->MenuFor(controls, type), nullptr);
}

TEST_F(MainWindowWithFile, SearchMarksTheAddressNodeGreen) {
    auto* group = window_->findChild<QLineEdit*>("SearchGroup");
    auto* element = window_->findChild<QLineEdit*>("SearchElement");
    QTest::keyClicks(group, "5");
    QTest::keyClicks(element, "3");
    // Group 5 and element 3 are typed into the two fields, and the Suchen button runs the search.
    window_->findChild<QPushButton*>("Suchen")->click();
    QTreeWidgetItem* current = window_->InstallationTree()->currentItem();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->text(0), QString::fromStdString(LangText(1150)) + "005/003");
    // The found node becomes the current item of the installation tree, labelled text 1150 plus
    // "005/003" and coloured (0,255,0).
    EXPECT_EQ(current->background(0).color(), QColor(0, 255, 0));
    // Enter in a field searches as the button does.
    element->clear();
    QTest::keyClicks(element, "12");
    QTest::keyClick(element, Qt::Key_Return);
    // Element 12 with group field still "5" does not exist, so Return reports the not-found
    // message.
    EXPECT_EQ(LastMessage(), "Der gesuchte Melder ist nicht im System vorhanden!");
    element->clear();
    QTest::keyClicks(element, "2");
    // The keypad Enter key in the group field searches too, using the element field's new value 2.
    QTest::keyClick(group, Qt::Key_Enter);
    ASSERT_TRUE(window_->InstallationTree()->currentItem());
    EXPECT_EQ(window_->InstallationTree()->currentItem()->text(0),
              QString::fromStdString(LangText(1150)) + "005/002");
}

TEST_F(MainWindowWithFile, ErrorListingDecodesTheConnection) {
    auto* panel = window_->findChild<QWidget*>("ErrorListing");
    auto combos = panel->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 4);    // line computer, error code, spec 1, spec 2
    combos[1]->setCurrentIndex(4);  // 00220
    // With error code index 4 and spec 1 at index 0x83, the decoded connection reads "3".
    combos[2]->setCurrentIndex(0x83);
    auto edits = panel->findChildren<QLineEdit*>();
    bool found = false;
    // Any read-only line edit showing "3" counts, so the test does not depend on which field holds
    // it.
    for (QLineEdit* e : edits) found = found || (e->isReadOnly() && e->text() == "3");
    EXPECT_TRUE(found);
}

// A file refused before its content is read (unreadable, version byte 0) leaves the open
// installation whole; one whose decoding failed had replaced it, so the window shows no
// file at all: never the old names over empty trees, nor a document of that mix.
TEST_F(MainWindowWithFile, ARejectedFileLeavesOneConsistentState) {
    // A private temp folder holds the test files and is removed at the end.
    const auto dir = std::filesystem::temp_directory_path() / "merlux_rejected_test";
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(QString::fromStdString((dir / name).string()));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString versionZero = write("leer.big", QByteArray(250000, '\0'));
    // The all-zero file is refused before decoding; the all-0xff file is read and fails to decode;
    // the third path is never written.
    const QString undecodable = write("kaputt.big", QByteArray(250000, '\xff'));  // 255 a line
    const QString missing = QString::fromStdString((dir / "fehlt.big").string());
    // Snapshot of the loaded state that the early refusals must leave unchanged; the asserts below
    // make sure it is not trivially empty.
    const QString name = window_->findChild<QLineEdit*>("NameField")->text();
    const QString fileLabel = window_->findChild<QLabel*>("FileName")->text();
    const int controls = window_->ControlTree()->topLevelItemCount();
    const size_t links = window_->Model().links.size();
    ASSERT_FALSE(name.isEmpty());
    ASSERT_GT(controls, 0);
    ASSERT_GT(links, 0u);

    // Both early refusals return false with message 85 and leave every snapshotted value, the open
    // path included, as it was.
    for (const QString& kept : {versionZero, missing}) {
        EXPECT_FALSE(window_->OpenFile(kept));
        EXPECT_EQ(LastMessage(), QString::fromStdString(LangText(85)));
        EXPECT_TRUE(window_->State().fileLoaded) << kept.toStdString();
        EXPECT_EQ(window_->findChild<QLineEdit*>("NameField")->text(), name);
        EXPECT_EQ(window_->findChild<QLabel*>("FileName")->text(), fileLabel);
        EXPECT_EQ(window_->ControlTree()->topLevelItemCount(), controls);
        EXPECT_EQ(window_->Model().links.size(), links);
        EXPECT_GT(window_->InstallationTree()->topLevelItemCount(), 0);
        EXPECT_EQ(window_->Paths().openFilePath, kExample.toStdString());
    }

    EXPECT_FALSE(window_->OpenFile(undecodable));
    EXPECT_EQ(LastMessage(), QString::fromStdString(LangText(85)));
    // The decoding failure clears the window: no loaded flag, an empty name, placeholder texts 83
    // and 63, four empty trees and no elements.
    EXPECT_FALSE(window_->State().fileLoaded);
    EXPECT_TRUE(window_->findChild<QLineEdit*>("NameField")->text().isEmpty());
    EXPECT_EQ(window_->findChild<QLabel*>("FileName")->text(),
              QString::fromStdString(LangText(83)));
    EXPECT_EQ(window_->findChild<QLabel*>("FileDate")->text(),
              QString::fromStdString(LangText(63)));
    for (QTreeWidget* tree : {window_->InstallationTree(), window_->GroupTree(),
                              window_->ControlTree(), window_->AlarmTree()}) {
        EXPECT_EQ(tree->topLevelItemCount(), 0);
    }
    EXPECT_TRUE(window_->Model().elements.empty());
    // The last file is still the good one, and nothing offers the vanished installation.
    EXPECT_EQ(settings_.LastFile(), kExample.toStdString());
    EXPECT_EQ(window_->Paths().lastFile, kExample.toStdString());
    EXPECT_TRUE(window_->Paths().openFilePath.empty());
    // Cleared so that only the two messages from the PDF command and Refresh are counted.
    spy_->clear();
    window_->RunCommand(shell::cmd::kPdf);
    window_->findChild<QPushButton*>("Refresh")->click();
    ASSERT_EQ(spy_->count(), 2);
    // Both refuse with the same text 82 while no file is loaded.
    for (const auto& m : *spy_) EXPECT_EQ(m.at(0).toString(), QString::fromStdString(LangText(82)));
    // kLastFile reopens the remembered example, restoring the loaded state and its name.
    window_->RunCommand(shell::cmd::kLastFile);
    EXPECT_TRUE(window_->State().fileLoaded);
    EXPECT_EQ(window_->findChild<QLineEdit*>("NameField")->text(), name);
    std::filesystem::remove_all(dir);
}

// A file that is not exactly 250000 bytes, or that names no known panel type, opens all
// the same, but the information panel and the status line say what is wrong with it.
TEST_F(MainWindowWithFile, AnOddFileOpensButSaysWhatIsWrong) {
    const auto dir = std::filesystem::temp_directory_path() / "merlux_odd_test";
    std::filesystem::create_directories(dir);
    QFile example(kExample);
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    // The good example is read whole, so the long and foreign-type cases are derived from it; the
    // type case alters a single byte.
    const QByteArray good = example.readAll();
    QByteArray foreignType = good;
    foreignType[245898] = 7;
    // Each case pairs a file name and its content with a fragment the oddity text must contain:
    // ten bytes for a short file, the example plus three bytes for a long one, and the altered
    // byte.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"zehn.big", QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a"), "unvollst"},
        {"lang.big", good + "xyz", "zu gro"},
        {"typ.big", foreignType, "unbekannt"},
    };
    auto* panelText = window_->findChild<QLabel*>("FileOddity");
    auto* statusText = window_->findChild<QLabel*>("FileOddityStatus");
    ASSERT_TRUE(panelText && statusText);
    // Hidden while the regular example is loaded.
    EXPECT_TRUE(panelText->isHidden());
    for (const auto& c : cases) {
        const QString path = QString::fromStdString((dir / c.name).string());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        // Each odd file still opens, and the panel label and the status label then show the same
        // visible text.
        ASSERT_TRUE(window_->OpenFile(path)) << c.name;
        EXPECT_FALSE(panelText->isHidden()) << c.name;
        EXPECT_TRUE(panelText->text().contains(QString::fromUtf8(c.says)))
            << c.name << ": " << panelText->text().toStdString();
        EXPECT_EQ(statusText->text(), panelText->text());
        EXPECT_FALSE(statusText->isHidden());
    }
    ASSERT_TRUE(window_->OpenFile(kExample));
    // Reopening the regular example hides both labels again, so the oddity display is reset on
    // each open.
    EXPECT_TRUE(panelText->isHidden());
    EXPECT_TRUE(statusText->isHidden());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace merlux

namespace merlux {
namespace {

TEST_F(MainWindowWithFile, PdfDocumentationIsWrittenOrRefusedWithText1135) {
    // A name typed without ".pdf" gets it.
    const auto out = std::filesystem::temp_directory_path() / "merlux_mainwindow_doc.pdf";
    std::filesystem::remove(out);
    // chopped(4) drops ".pdf", so the file only appears at out if WritePdf appends the extension.
    ASSERT_TRUE(window_->WritePdf(QString::fromStdString(out.string()).chopped(4)));
    auto bytes = ReadWholeFile(out);
    ASSERT_TRUE(bytes);
    // A PDF begins with these five header bytes.
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 5), "%PDF-");
    std::filesystem::remove(out);

    // A folder that cannot be written makes WritePdf return false, report a message starting with
    // text 1135 and leave no file.
    EXPECT_FALSE(window_->WritePdf("/nonexistent/folder/doc.pdf"));
    EXPECT_TRUE(LastMessage().startsWith(QString::fromStdString(LangText(1135))));
    EXPECT_FALSE(std::filesystem::exists("/nonexistent/folder/doc.pdf"));
}

// A file opened by a relative name is remembered whole: the last file reopens from any
// working folder.
TEST_F(MainWindowWithFile, TheLastFileIsRememberedByItsWholePath) {
    const QString before = QDir::currentPath();
    // The working folder changes only around OpenFile and is restored before any assertion could
    // end the test early.
    ASSERT_TRUE(QDir::setCurrent(MERLUX_SOURCE_DIR "/examples"));
    const bool opened = window_->OpenFile("volmar1000.big");
    QDir::setCurrent(before);
    ASSERT_TRUE(opened);
    const QString whole = QDir(MERLUX_SOURCE_DIR "/examples").absoluteFilePath("volmar1000.big");
    // The settings and the window's paths both hold the absolute path, not the relative name
    // passed in.
    EXPECT_EQ(QString::fromStdString(settings_.LastFile()), whole);
    EXPECT_EQ(QString::fromStdString(window_->Paths().lastFile), whole);
}

// The activity bar steps while polls arrive: a step shows at once, a burst within the
// repaint interval only when the interval ends, one step on (20 polls would bring the bar
// back to the step it shows).
TEST_F(MainWindowWithFile, ActivityBarStepsWhilePollsArrive) {
    auto* bar = window_->findChild<QProgressBar*>("Activity");
    ASSERT_TRUE(bar);
    link::PanelLink* link = window_->Link();
    ASSERT_TRUE(link);
    const int before = bar->value();
    // Single polls are fed until the bar moves, at most 20 times, since the first step shows at
    // once.
    for (int i = 0; i < 20 && bar->value() == before; ++i) {
        link->BytesReceived(std::vector<uint8_t>{link::kPoll});
    }
    const int shown = bar->value();
    ASSERT_NE(shown, before);
    // A burst of 20 polls inside the repaint interval must not move the bar while no event loop
    // runs.
    link->BytesReceived(std::vector<uint8_t>(20, link::kPoll));
    EXPECT_EQ(bar->value(), shown);  // no event loop ran: still the first step
    // qWaitFor runs the event loop, so the interval can end and the held-back step shows within 5
    // s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() != shown; }, 5000));
}

}  // namespace
}  // namespace merlux
