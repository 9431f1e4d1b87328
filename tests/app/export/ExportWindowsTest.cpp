// The export windows on the offscreen platform over the example installation: the XML
// export's choices and a file equal to merlux-cli's, a missing label library, the
// successor export's assignment rules and the notes it shows, and both reached from the
// main window's commands.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "app/data/FrmAusgaenge.h"
#include "app/data/FrmMelder.h"
#include "app/data/GridExport.h"
#include "app/export/ExportWindows.h"
#include "app/export/FrmExport.h"
#include "app/export/FrmExportMelderAuswahl.h"
#include "app/export/FrmExportXML.h"
#include "app/main/FrmMerlux.h"
#include "app/platform/QtSettingsStore.h"
#include "app/project/TabExpert.h"
#include "app/widgets/Help.h"
#include "base/LangText.h"
#include "base/Settings.h"
#include "export/InstallationSources.h"
#include "model/ProgrammingFile.h"
#include "model/StartValues.h"
#include "shell/Ribbon.h"
#include "tests/export/ToolRun.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux {
namespace {

namespace fs = std::filesystem;

// Each test gets its own copy of the example installation, loaded from the programming file, and
// an output directory that TearDown removes with everything written into it. The German language
// library is loaded once for the whole suite, so LangText gives the German wordings the messages
// are compared with.
class ExportWindowsTest : public merlux::testing::LangTextsTest {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll"));
    }
    void SetUp() override {
        // The path is kept because the CLI comparison feeds the same file to merlux-cli.
        big = fs::path(MERLUX_SOURCE_DIR) / "examples" / "volmar3000.big";
        LoadResult r = OpenProgrammingFile(big);
        ASSERT_TRUE(r.Ok());
        // The installation is moved out of the load result only after Ok() has been asserted, so
        // the optional is never dereferenced empty.
        model = std::move(*r.installation);
        dir = testing::FreshDir("exportwindows");
    }
    void TearDown() override { fs::remove_all(dir); }
    static std::string Read(const fs::path& p) {
        // Binary mode keeps line endings as written, so the two exports are compared byte for
        // byte.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The document without its creation time.
    static std::string Timeless(const fs::path& p) {
        // Every created="…" attribute is emptied, so two exports made at different moments compare
        // equal.
        return std::regex_replace(Read(p), std::regex("created=\"[^\"]*\""), "created=\"\"");
    }

    fs::path big, dir;
    Installation model;
};

TEST_F(ExportWindowsTest, XmlWindowWritesWhatTheCliWrites) {
    FrmExportXML w(model, MERLUX_LANG_DIR, QString());
    w.show();
    EXPECT_EQ(w.windowTitle(), "XML Export");
    for (const char* option : {"elements", "zones", "loopComputers", "outputs"})
        EXPECT_TRUE(w.findChild<QCheckBox*>(option)->isChecked()) << option;
    auto* panel = w.findChild<QComboBox*>("panel");
    auto* country = w.findChild<QComboBox*>("country");
    auto* network = w.findChild<QLineEdit*>("network");
    // The combo index is the panel number minus one: panel 1 is index 0, so setCurrentIndex(3)
    // below means panel 4, matching --panel 4.
    EXPECT_EQ(panel->count(), 99);
    EXPECT_EQ(panel->currentIndex(), PanelNumber(model.image->Bytes()) - 1);
    EXPECT_EQ(country->count(), 12);
    // The preselected country comes from the file header's xmlLanguageIndex, mapped through
    // XmlCountryIndex.
    EXPECT_EQ(country->currentIndex(), XmlCountryIndex(model.header.xmlLanguageIndex));
    EXPECT_EQ(network->text(), "000");
    EXPECT_EQ(network->maxLength(), 3);

    // Italy, network 12, panel 04, no zones.
    country->setCurrentIndex(5);
    // The network field holds at most three characters; "12" matches the CLI's --net 12.
    network->setText("12");
    panel->setCurrentIndex(3);
    w.findChild<QCheckBox*>("zones")->setChecked(false);
    // ExportTo writes to the given path directly, with no file dialog.
    ASSERT_TRUE(w.ExportTo(QString::fromStdString((dir / "window.xml").string())));
    // After a successful export the progress bar stands at 300; the failing export below leaves it
    // at 0.
    EXPECT_EQ(w.Progress()->value(), 300);

    // The CLI is run from the build's bin directory with the same country, network and panel as
    // chosen in the window.
    const auto cli = testing::RunShell(
        std::string(MERLUX_BINARY_DIR) + "/bin/merlux-cli xml " + testing::Quoted(big) + " -o " +
        testing::Quoted(dir / "cli.xml") + " --country 5 --net 12 --panel 4");
    ASSERT_EQ(cli.exitCode, 0) << cli.Output();
    // The CLI always writes the zones; the window's choice leaves them out.
    const std::string fromWindow = Timeless(dir / "window.xml");
    std::string fromCli = Timeless(dir / "cli.xml");
    // The greedy match spans from the first <zones> to the last </zones>. The comparison therefore
    // expects the window to write an empty zones element when zones is unchecked.
    fromCli = std::regex_replace(fromCli, std::regex("<zones>[\\s\\S]*</zones>"), "<zones/>");
    EXPECT_EQ(fromWindow, fromCli);
    // The Italian label text appears only if the label library for the chosen country was found
    // and read.
    EXPECT_NE(fromWindow.find("-Rivelatore "), std::string::npos) << "Italian labels";
    EXPECT_EQ(fromWindow.find("<zone "), std::string::npos);
    for (const char* f : {"window.xml", "cli.xml"}) {
        // Both files must be well-formed XML; this needs xmllint on the PATH.
        const auto lint = testing::RunShell("xmllint --noout " + testing::Quoted(dir / f));
        EXPECT_EQ(lint.exitCode, 0) << f << lint.Output();
    }
}

TEST_F(ExportWindowsTest, XmlWindowWithoutItsLabelLibraryWritesNothing) {
    // The language directory given here is the empty output directory, so the country's label
    // library cannot be found and the export must stop before writing anything.
    FrmExportXML w(model, dir, QString());
    QSignalSpy messages(&w, &DataWindow::messageShown);
    w.findChild<QComboBox*>("country")->setCurrentIndex(5);
    EXPECT_FALSE(w.ExportTo(QString::fromStdString((dir / "x.xml").string())));
    ASSERT_EQ(messages.count(), 1);
    // The message is texts 172 and 173 placed around the missing library's file name.
    EXPECT_EQ(messages.last().at(0).toString().toStdString(),
              LangText(172) + "Lang_1040.dll" + LangText(173));
    // The failed export leaves neither a file nor any progress behind.
    EXPECT_FALSE(fs::exists(dir / "x.xml"));
    EXPECT_EQ(w.Progress()->value(), 0);
}

TEST_F(ExportWindowsTest, AssignmentRulesAndTheNotesOfTheExport) {
    // FrmExport builds successor export assignments. Each exportable line gets a panel and a loop
    // letter, and a letter is used at most once per panel.
    FrmExport w(model, QString());
    w.show();
    QSignalSpy messages(&w, &DataWindow::messageShown);
    const auto lines = ExportableLinesOf(model);
    ASSERT_GE(lines.size(), 2u);
    // The line list has one row per line that ExportableLinesOf returns for the model.
    ASSERT_EQ(w.Lines()->topLevelItemCount(), static_cast<int>(lines.size()));
    EXPECT_EQ(w.LoopList()->currentText(), "C");
    EXPECT_EQ(w.PanelList()->currentText(), "1");

    w.Lines()->topLevelItem(0)->setSelected(true);
    w.AddSelected();
    ASSERT_EQ(w.Assigned()->topLevelItemCount(), 1);
    // Column 1 of an assignment holds the panel and column 2 the loop letter; the source line is
    // marked dark green.
    EXPECT_EQ(w.Assigned()->topLevelItem(0)->text(1), "1");
    EXPECT_EQ(w.Assigned()->topLevelItem(0)->text(2), "C");
    EXPECT_EQ(w.Lines()->topLevelItem(0)->foreground(0).color(), QColor(Qt::darkGreen));
    // The letter is taken for panel 1, and no letter stays chosen.
    EXPECT_EQ(w.LoopList()->findText("C"), -1);
    EXPECT_EQ(w.LoopList()->currentIndex(), -1);
    // With no letter chosen, adding is refused: text 209 is shown and the assignment count stays
    // 1.
    w.Lines()->topLevelItem(1)->setSelected(true);
    w.AddSelected();
    EXPECT_EQ(messages.last().at(0).toString().toStdString(), LangText(209));
    EXPECT_EQ(w.Assigned()->topLevelItemCount(), 1);
    // Another panel has all its letters.
    w.PanelList()->setCurrentIndex(1);
    // Every panel offers eight letters; panel 1 now offers seven because C is taken.
    EXPECT_EQ(w.LoopList()->count(), 8);
    w.PanelList()->setCurrentIndex(0);
    EXPECT_EQ(w.LoopList()->count(), 7);

    // "Entfernen": the letter comes back and the line turns black.
    w.Assigned()->topLevelItem(0)->setSelected(true);
    // Removing the assignment gives C back to panel 1 and clears the source line's green.
    w.RemoveSelected();
    EXPECT_EQ(w.Assigned()->topLevelItemCount(), 0);
    EXPECT_EQ(w.LoopList()->count(), 8);
    EXPECT_NE(w.Lines()->topLevelItem(0)->foreground(0).color(), QColor(Qt::darkGreen));

    w.Lines()->clearSelection();
    w.Lines()->topLevelItem(1)->setSelected(true);
    // A letter must be chosen explicitly; without one, adding is refused as shown above.
    w.LoopList()->setCurrentIndex(w.LoopList()->findText("B"));
    w.AddSelected();
    const fs::path target = dir / "projekt.txt";
    // The export writes the target and a notes file at SuccessorNotesPath(target), then shows the
    // notes in a window titled with text 627.
    ASSERT_TRUE(w.ExportTo(QString::fromStdString(target.string())));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_TRUE(fs::exists(SuccessorNotesPath(target)));
    ASSERT_NE(w.NotesWindow(), nullptr);
    EXPECT_EQ(w.NotesWindow()->windowTitle().toStdString(), LangText(627));
    EXPECT_TRUE(w.NotesWindow()->isVisible());
}

// All eight letters of a panel taken: its loop list is empty.
TEST(ExportAssignment, AllEightLoopsLeaveNoLetter) {
    // Nine lines, so a ninth is left over once all eight letters of panel "2" are used.
    std::vector<ExportableLine> lines;
    for (int l = 1; l <= 9; ++l) lines.push_back({"Linie " + std::to_string(l), "X", l, 3});
    shell::LineAssignment a(lines);
    const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    // Add returns 0 on success. The letters of panel "2" are used up, while panel "3" keeps all
    // eight.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(a.Add({i}, "2", letters[i]), 0);
    EXPECT_TRUE(a.Loops("2").empty());
    EXPECT_EQ(a.Loops("3").size(), 8u);
    // The ninth line, given no letter, is refused with 209, the same code the window shows as
    // text.
    EXPECT_EQ(a.Add({8}, "2", ""), 209);
    a.Add({0, 1}, "3", "A");  // an assigned line is not added twice
    EXPECT_EQ(a.Assignments().size(), 8u);
    a.Remove(7);
    EXPECT_EQ(a.Loops("2"), std::vector<std::string>{"H"});
    EXPECT_FALSE(a.Assigned(7));
}

nlohmann::json ReadXls(const fs::path& file) {
    // A Python script turns the spreadsheet into a JSON array of rows. If the script fails, an
    // empty array comes back, so the callers' size checks fail instead of the JSON parse throwing.
    const auto read = testing::RunShell(
        "/usr/bin/python3 " MERLUX_SOURCE_DIR "/tests/export/read_xls.py " + testing::Quoted(file));
    EXPECT_EQ(read.exitCode, 0) << read.Output();
    return read.exitCode == 0 ? nlohmann::json::parse(read.Output()) : nlohmann::json::array();
}

// The detector overview's "Export": all detectors, or only those whose quiescent value
// (as the table shows it now) deviates.
TEST_F(ExportWindowsTest, DetectorExportAllOrDeviating) {
    QtSettingsStore store;
    // The proposed path is fixed when the choice window opens: the standard path is set only
    // around the call, yet ProposedPath still holds it after the path is cleared.
    AppSettings(store).SetStandardPfad(dir.string());
    FrmMelder w(model);
    FrmExportMelderAuswahl* choice = w.OpenExportChoice();
    AppSettings(store).SetStandardPfad("");
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->windowTitle().toStdString(), LangText(628));
    EXPECT_EQ(choice->ProposedPath().toStdString(),
              (dir / ("Melder " + model.header.installationName)).string())
        << "the save dialog starts in the standard path";
    AppSettings(store).SetStandardPfad(dir.string());
    // ProposedSheetPath reads the standard path when called, so it is set again just for this
    // check.
    EXPECT_EQ(ProposedSheetPath(SheetTable::Outputs, "Halle").toStdString(),
              (dir / (SheetTitleWord(SheetTable::Outputs) + "Halle")).string())
        << "so do the grid windows' exports";
    AppSettings(store).SetStandardPfad("");
    // A second request returns the window that is already open.
    EXPECT_EQ(w.OpenExportChoice(), choice) << "one choice window";
    const int tableRows = w.Table()->Model()->rowCount();
    ASSERT_GT(tableRows, 2);
    // Column 5 holds the quiescent value as the table shows it. Row 1 gets "0" and row 2 gets
    // "123".
    w.Table()->Model()->SetCell(1, 5, "0");
    w.Table()->Model()->SetCell(2, 5, "123");

    ASSERT_TRUE(choice->ExportTo(QString::fromStdString((dir / "alle.xls").string()), false));
    const auto all = ReadXls(dir / "alle.xls");
    // The sheet has a title row, a header row, and then one row per table row.
    ASSERT_EQ(all.size(), static_cast<size_t>(tableRows) + 2) << "title, headers, every detector";
    EXPECT_EQ(all[1].dump(), R"(["Melder","Typ","Kundentext","Ruhewert"])");
    ASSERT_TRUE(choice->ExportTo(QString::fromStdString((dir / "alle.xlsx").string()), false));
    EXPECT_EQ(ReadXls(dir / "alle.xlsx"), all) << "the .xlsx holds the cells of the .xls";

    // All values are blanked except those of rows 1 and 2. The deviating export then keeps one
    // detector row: the "0" row is left out and "123" stays.
    for (int r = 0; r < tableRows; ++r)
        if (r != 1 && r != 2) w.Table()->Model()->SetCell(r, 5, "");
    ASSERT_TRUE(choice->ExportTo(QString::fromStdString((dir / "abw.xls").string()), true));
    const auto deviating = ReadXls(dir / "abw.xls");
    ASSERT_EQ(deviating.size(), 3u) << deviating.dump();
    EXPECT_EQ(deviating[2][3], "123");

    QSignalSpy messages(&w, &DataWindow::messageShown);
    // A file in a folder that does not exist cannot be written. The one message is shown by the
    // detector window, not by the choice window.
    EXPECT_FALSE(
        choice->ExportTo(QString::fromStdString((dir / "fehlt" / "a.xls").string()), false));
    EXPECT_EQ(messages.count(), 1);
}

TEST_F(ExportWindowsTest, OutputsWindowExportsItsGrid) {
    FrmAusgaenge w(model);
    bool hasButton = false;
    for (QPushButton* b : w.findChildren<QPushButton*>()) hasButton |= b->text() == "Exportieren";
    EXPECT_TRUE(hasButton);
    const auto& grid = w.Grid()->Model()->Grid();
    // ExportGrid returns an empty string on success.
    ASSERT_EQ(ExportGrid(SheetTable::Outputs, grid, model.header.installationName,
                         QString::fromStdString((dir / "a.xls").string())),
              "");
    const auto rows = ReadXls(dir / "a.xls");
    ASSERT_EQ(rows.size(), grid.rows.size() + 2);
    // The header row starts with the grid's first column header.
    EXPECT_EQ(rows[1][0], grid.columns[0].header);
}

TEST_F(ExportWindowsTest, F1OpensEachWindowsHelpPage) {
    QStringList opened;
    // The help browser is replaced by a recorder that only collects page names, and is put back
    // before the checks so later tests use the original.
    auto keep = HelpBrowser();
    HelpBrowser() = [&](const QUrl& page) {
        opened << page.fileName();
        return true;
    };
    FrmExport project(model, QString());
    FrmExportXML xml(model, MERLUX_LANG_DIR, QString());
    FrmExportMelderAuswahl choice([] { return SheetRows{}; }, "", QString());
    TabExpert view;
    ProjectGridWindow users("FrmBenutzer", "Benutzer", {"Nr"}, {500}, {}, nullptr);
    // F1 reaches each window without it being shown. The last two windows share the project view's
    // page.
    for (QWidget* w : std::initializer_list<QWidget*>{&project, &xml, &choice, &view, &users})
        QTest::keyClick(w, Qt::Key_F1);
    HelpBrowser() = keep;
    EXPECT_EQ(opened, (QStringList{"export.html", "xmlexport.html", "tabellenexport.html",
                                   "projektansicht.html", "projektansicht.html"}))
        << "every page is in the help folder";
}

TEST_F(ExportWindowsTest, ReachedFromTheMainWindowsCommands) {
    MemorySettingsStore store;
    AppSettings settings(store);
    FrmMerlux main(settings);
    QSignalSpy messages(&main, &FrmMerlux::messageShown);
    // With no file open, the command only shows text 82 and registers no window.
    main.RunCommand(shell::cmd::kXmlExport);  // no file yet
    EXPECT_EQ(messages.last().at(0).toString().toStdString(), LangText(82));
    EXPECT_EQ(main.Windows().Window(shell::cmd::kXmlExport), nullptr);
    ASSERT_TRUE(main.OpenFile(QString::fromStdString(big.string())));
    main.RunCommand(shell::cmd::kXmlExport);
    main.RunCommand(shell::cmd::kExport);
    // Windows are registered under their command id.
    auto* xml = qobject_cast<FrmExportXML*>(main.Windows().Window(shell::cmd::kXmlExport));
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->isVisible());
    EXPECT_NE(qobject_cast<FrmExport*>(main.Windows().Window(shell::cmd::kExport)), nullptr);
    // Running the command again reuses the open window rather than creating a second one.
    main.RunCommand(shell::cmd::kXmlExport);  // one instance
    EXPECT_EQ(main.Windows().Window(shell::cmd::kXmlExport), xml);
}

}  // namespace
}  // namespace merlux
