// The data windows on the offscreen platform, built directly over the example
// installations: what each grid shows, what a click on a link or output row asks the main
// window to mark, the start values against the dump, the summer-time writes and the
// detector overview's list, table and RTF.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "app/data/DataWindows.h"
#include "app/data/FrmAusgaenge.h"
#include "app/data/FrmMelder.h"
#include "app/data/FrmSV.h"
#include "app/data/FrmStartwerte.h"
#include "app/data/GridExport.h"
#include "app/data/SummerWindows.h"
#include "app/data/TableWindows.h"
#include "app/doc/FrmDrucken.h"
#include "app/main/FrmMerlux.h"
#include "app/service/FrmBed.h"
#include "app/service/PanelParts.h"
#include "app/widgets/TreeView.h"
#include "base/LangText.h"
#include "base/Rtf.h"
#include "link/ModelInstallation.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"
#include "model/StartValues.h"
#include "service/ServiceLink.h"
#include "shell/Ribbon.h"
#include "tests/export/ToolRun.h"
#include "tests/support/LangTextsGuard.h"
#include "tools/panelsim/VirtualLine.h"

namespace merlux {
namespace {

namespace fs = std::filesystem;

class DataWindows : public merlux::testing::LangTextsTest {
  protected:
    // Every expected string below is German, so the test stops in SetUp if the language file does
    // not load rather than failing on each comparison.
    void SetUp() override { ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll")); }
    // The example installations are looked up under the source tree given at compile time, so the
    // tests run from any working directory.
    static fs::path ExamplePath(const std::string& name) {
        return fs::path(MERLUX_SOURCE_DIR) / "examples" / name;
    }
    // Turns a failed load into an exception that carries the path and the failure reason. A test
    // then aborts with a readable message instead of dereferencing an empty installation.
    static Installation Load(const fs::path& path) {
        LoadResult r = OpenProgrammingFile(path);
        if (!r.Ok()) throw std::runtime_error(path.string() + ": " + r.failure->reason);
        return std::move(*r.installation);
    }
    // Reads the whole file as raw bytes. Comparing two such vectors checks two files byte for
    // byte, size included.
    static std::vector<char> Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The row of the grid whose cell `column` reads `text`.
    static int RowWith(DataGrid* grid, int column, const QString& text) {
        // Linear scan over the model's rows that stops at the first match. It returns -1 when no
        // row matches, which is why callers ASSERT_GE before using the row.
        for (int r = 0; r < grid->Model()->rowCount(); ++r) {
            if (grid->Model()->Cell(r, column) == text) return r;
        }
        return -1;
    }
    // Each call makes a fresh folder named after the case and the process id, so test processes
    // running side by side do not share it. A leftover folder of the same name is wiped first. The
    // path is recorded so TearDown removes it.
    fs::path Temp(const std::string& name) {
        const fs::path dir = fs::temp_directory_path() /
                             ("merlux_datawin_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        dirs_.push_back(dir);
        return dir;
    }
    // Owner permissions are restored on each folder and its direct entries before removal, because
    // one test makes a file read-only. The error_code overloads keep cleanup from throwing. Only
    // the first level of entries gets its permissions reset.
    void TearDown() override {
        for (const auto& d : dirs_) {
            std::error_code ec;
            fs::permissions(d, fs::perms::owner_all, ec);
            for (const auto& e : fs::directory_iterator(d, ec)) {
                fs::permissions(e.path(), fs::perms::owner_all, ec);
            }
            fs::remove_all(d, ec);
        }
    }
    // Folders handed out by Temp during the current test, removed in TearDown.
    std::vector<fs::path> dirs_;
};

// The time programme of the smaller example has a single row, and its time and day columns read
// 07:00 and Mo-Fr.
TEST_F(DataWindows, TimeProgrammeOfTheVolmar1000) {
    const Installation m = Load(ExamplePath("volmar1000.big"));
    FrmUebersichtZ w(m);
    EXPECT_EQ(w.windowTitle(), "Zeitprogramm");
    ASSERT_EQ(w.Grid()->Model()->rowCount(), 1);
    EXPECT_EQ(w.Grid()->Model()->Cell(0, 1), "07:00");
    EXPECT_EQ(w.Grid()->Model()->Cell(0, 2), "Mo-Fr");
}

// The group table has eleven columns with German headers and one row per used group. It has no row
// for group 0, its group numbers are centred, and the width of column 1 comes from the grid's own
// unit conversion.
TEST_F(DataWindows, GroupTableColumnsAndTheRowsItSkips) {
    const Installation m = Load(ExamplePath("volmar3000.big"));
    FrmMelderTab w(m);
    EXPECT_EQ(w.windowTitle(), "Tabellenansicht Meldergruppen");
    GridModel* g = w.Grid()->Model();
    ASSERT_EQ(g->columnCount(), 11);
    EXPECT_EQ(g->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Meldergruppe");
    EXPECT_EQ(g->headerData(10, Qt::Horizontal, Qt::DisplayRole).toString(), "Meldergruppentext");
    EXPECT_EQ(g->rowCount(), m.usedGroups);
    // RowWith returning -1 proves that no row carries group number "0".
    EXPECT_EQ(RowWith(w.Grid(), 1, "0"), -1);
    EXPECT_EQ(g->data(g->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::Alignment(Qt::AlignCenter));
    // The expected width is computed through the grid's own Pixels conversion of 1350, not written
    // as a fixed pixel count.
    EXPECT_EQ(w.Grid()->columnWidth(1), w.Grid()->Pixels(1350));
}

// Both grids are exported to .xls files and read back through a Python helper that prints the
// sheet as JSON rows. The test then checks that a target inside a folder that does not exist makes
// ExportGrid report an error.
TEST_F(DataWindows, GroupTableAndControlLinksExportTheirGrids) {
    const Installation m = Load(ExamplePath("volmar3000.big"));
    const fs::path dir = Temp("export");
    FrmMelderTab groups(m);
    FrmSV links(m);
    // Case holds references to the windows' grid data, so the two windows declared above must stay
    // alive for the whole loop.
    struct Case {
        SheetTable table;
        const shell::GridData& grid;
        const char* name;
    };
    for (const Case& c : {Case{SheetTable::DetectorGroups, groups.Grid()->Model()->Grid(), "g.xls"},
                          Case{SheetTable::ControlLinks, links.Grid()->Model()->Grid(), "l.xls"}}) {
        const fs::path file = dir / c.name;
        // ExportGrid returns an empty string on success and an error text otherwise, so the ASSERT
        // prints the reason if writing fails.
        ASSERT_EQ(ExportGrid(c.table, c.grid, m.header.installationName,
                             QString::fromStdString(file.string())),
                  "");
        // The shell command line is built from the source directory and the quoted file path. Its
        // standard output is parsed as JSON only after the exit code is checked.
        const auto read =
            testing::RunShell("/usr/bin/python3 " MERLUX_SOURCE_DIR "/tests/export/read_xls.py " +
                              testing::Quoted(file));
        ASSERT_EQ(read.exitCode, 0) << read.Output();
        const auto rows = nlohmann::json::parse(read.Output());
        // The title line, the header row and one sheet row per grid row.
        ASSERT_EQ(rows.size(), c.grid.rows.size() + 2) << c.name;
        // The installation name must appear in the dumped JSON of the first sheet row.
        EXPECT_NE(rows[0].dump().find(m.header.installationName), std::string::npos);
    }
    // The "fehlt" folder is never created, so the write must fail and the returned text must be
    // non-empty.
    EXPECT_NE(ExportGrid(SheetTable::DetectorGroups, groups.Grid()->Model()->Grid(), "",
                         QString::fromStdString((dir / "fehlt" / "g.xls").string())),
              "");
}

// The control-links window lists the free link numbers, shows one grid row per used link and a
// total label. A click on link 41 asks once for one red tree mark and paints columns 1 to 6 green.
// Clicking another row clears that paint.
TEST_F(DataWindows, ControlLinksFreeListAndARowClick) {
    const Installation m = Load(ExamplePath("volmar3000.big"));
    FrmSV w(m);
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Steuerverknüpfungen"));
    // The free list is 2000 minus the used links; a file using 150 links would list 1850 free
    // numbers.
    EXPECT_EQ(w.FreeLinks()->count(), 2000 - m.linkCount);
    EXPECT_EQ(w.Grid()->Model()->rowCount(), m.linkCount);
    EXPECT_EQ(w.Total()->text(),
              QString::fromUtf8("Steuerverknüpfungen gesamt: %1").arg(m.linkCount));

    // QSignalSpy records each emission with its arguments. marks.at(0).at(0) is the first
    // emission's first argument, read back as TreeMarks.
    QSignalSpy marks(&w, &FrmSV::treeMarksRequested);
    // The row is found by the link number in column 0, and the trailing note names the link's kind
    // and its element address.
    const int row = RowWith(w.Grid(), 0, "41");  // kind 11: element 001/007
    ASSERT_GE(row, 0);
    w.ClickRow(row);
    ASSERT_EQ(marks.count(), 1);
    const auto m41 = marks.at(0).at(0).value<shell::TreeMarks>();
    EXPECT_EQ(m41.red.size(), 1u);
    GridModel* g = w.Grid()->Model();
    // Columns 1 to 6 carry pure green (0,255,0), while column 7 has no background value at all, so
    // the highlight stops at column 6.
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(g->data(g->index(row, c), Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
    }
    EXPECT_FALSE(g->data(g->index(row, 7), Qt::BackgroundRole).isValid());
    // Clicking row 0 moves the mark, and the earlier row's background value becomes invalid again.
    w.ClickRow(0);  // the previous row's mark goes
    EXPECT_FALSE(g->data(g->index(row, 1), Qt::BackgroundRole).isValid());
}

// Output rows lead to two different requests. A panel output row asks for lamps 1 to 4 in red and
// lights exactly LEDs 1 to 4 of the window's 16. An element output row asks for one green tree
// mark whose path ends at the named node.
TEST_F(DataWindows, OutputRowsLightTheLedPanelOrFindTheElement) {
    const Installation m = Load(ExamplePath("volmar3000.big"));
    FrmAusgaenge w(m);
    QSignalSpy lamps(&w, &FrmAusgaenge::lampsRequested);
    QSignalSpy marks(&w, &FrmAusgaenge::treeMarksRequested);
    const int panelRow = RowWith(w.Grid(), 1, "ZR-Ausgang 4");
    ASSERT_GE(panelRow, 0);
    w.ClickRow(panelRow);
    ASSERT_EQ(lamps.count(), 1);
    const auto lit = lamps.at(0).at(0).value<std::vector<shell::Lamp>>();
    EXPECT_EQ(lit, (std::vector<shell::Lamp>{{1, shell::LampColour::Red},
                                             {2, shell::LampColour::Red},
                                             {3, shell::LampColour::Red},
                                             {4, shell::LampColour::Red}}));
    ASSERT_NE(w.Leds(), nullptr);
    // LEDs 1 to 4 must be lit and 5 to 16 dark; the streamed LED number identifies a failing one.
    for (int led = 1; led <= 16; ++led) EXPECT_EQ(w.Leds()->Led(led)->Lit(), led <= 4) << led;
    const int elementRow = RowWith(w.Grid(), 1, "Elementausgang Platz 1");
    ASSERT_GE(elementRow, 0);
    w.ClickRow(elementRow);
    ASSERT_EQ(marks.count(), 1);
    const auto found = marks.at(0).at(0).value<shell::TreeMarks>();
    ASSERT_EQ(found.green.size(), 1u);
    // The green mark is a path into the installation tree. Here it is resolved against a tree
    // built afresh from the same installation.
    EXPECT_EQ(NodeAt(BuildInstallationTree(m), found.green[0])->key, "Platz1AS3EL4");
}

// For each of three examples, each key of the start-values dump is a field id. The variant's type
// decides how the field is read: a string means an edit's text or a row of checkboxes as 0/1, a
// bool means one checkbox, and a list means one edit per loop.
TEST_F(DataWindows, StartValuesOfTheExamplesAsTheDumpHasThem) {
    for (const char* name : {"volmar3000.big", "volmar1000.big", "maximal.big"}) {
        const Installation m = Load(ExamplePath(name));
        FrmStartwerte w(m);
        EXPECT_EQ(w.windowTitle(), "Startwerte");
        // The dump's keys are numeric strings, parsed with stoi into the field id. The dump and
        // the window both read the same image bytes.
        for (const auto& [key, value] : StartValuesDump(m.image->Bytes())) {
            QWidget* field = w.Field(std::stoi(key));
            ASSERT_NE(field, nullptr) << name << " " << key;
            if (const auto* text = std::get_if<std::string>(&value)) {
                if (auto* edit = qobject_cast<QLineEdit*>(field)) {
                    EXPECT_EQ(edit->text().toStdString(), *text) << name << " " << key;
                } else {  // eight boxes as "0"/"1", box 1 first
                    // The tick string is built in findChildren order, which must match the dump's
                    // order of box 1 first.
                    std::string ticks;
                    for (auto* b : field->findChildren<QCheckBox*>())
                        ticks += b->isChecked() ? '1' : '0';
                    EXPECT_EQ(ticks, *text) << name << " " << key;
                }
            } else if (const auto* ticked = std::get_if<bool>(&value)) {
                EXPECT_EQ(qobject_cast<QCheckBox*>(field)->isChecked(), *ticked)
                    << name << " " << key;
            } else {
                // The remaining variant alternative is the list of loop texts, and std::get would
                // throw if the value held another type.
                const auto& loops = std::get<std::vector<std::string>>(value);
                const auto edits = field->findChildren<QLineEdit*>();
                // The edit count must equal the loop count before the edits are indexed below.
                ASSERT_EQ(static_cast<size_t>(edits.size()), loops.size());
                for (size_t i = 0; i < loops.size(); ++i) {
                    EXPECT_EQ(edits[static_cast<int>(i)]->text().toStdString(), loops[i]);
                }
            }
        }
    }
}

// The test works on a copy so the example file is never written. Update with no year chosen leaves
// the copy unchanged. Writing 2010 changes only the summer table range, and that range then equals
// the block for 2010. A declined write leaves the file as it was.
TEST_F(DataWindows, SummerTimeBlockWrittenIntoACopyOnly60BytesChange) {
    const fs::path dir = Temp("summer");
    const fs::path copy = dir / "kopie.big";
    fs::copy_file(ExamplePath("volmar3000.big"), copy);
    const Installation m = Load(copy);
    FrmSommerzeit w(m);
    QSignalSpy messages(&w, &DataWindow::messageShown);
    // confirm replaces the question dialog, and returning true accepts every question.
    w.confirm = [](const QString&) { return true; };
    w.Update();  // no year chosen yet: nothing written
    EXPECT_EQ(Bytes(copy), Bytes(ExamplePath("volmar3000.big")));

    // Choosing 2004 fills ten rows, 2004 to 2013. Each shown date is the last Sunday of March or
    // October; 28.03.04, for example, was a Sunday.
    w.Rows()->ChooseYear(2004);
    EXPECT_EQ(w.Rows()->Start(1)->text(), "28.03.04");
    EXPECT_EQ(w.Rows()->End(1)->text(), "31.10.04");
    EXPECT_EQ(w.Rows()->Start(10)->text(), "31.03.13");
    EXPECT_EQ(w.Rows()->End(10)->text(), "27.10.13");

    w.Rows()->ChooseYear(2010);
    w.Update();
    EXPECT_EQ(messages.last().at(0).toString(),
              QString::fromStdString("Sommerzeiten in Datei: " + copy.string() + " aktualisiert!"));
    // Equal sizes show that the write neither grows nor shrinks the file.
    const auto before = Bytes(ExamplePath("volmar3000.big")), after = Bytes(copy);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // Every byte outside [kSummerTableOffset, kSummerTableOffset + kSummerTableSize) must be
        // unchanged, and the ASSERT reports the first offset that differs.
        if (i < kSummerTableOffset || i >= kSummerTableOffset + kSummerTableSize) {
            ASSERT_EQ(before[i], after[i]) << "offset " << i;
        }
    }
    // The expected block comes from the same helpers for 2010. The lambda compares each block byte
    // with the file's char converted to uint8_t, so bytes above 127 also match where char is
    // signed.
    const auto block = SummerTableBytes(*ChooseSummerBlock(2010));
    EXPECT_TRUE(std::equal(block.begin(), block.end(), after.begin() + kSummerTableOffset,
                           [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }));
    // Declined: nothing written.
    w.Rows()->ChooseYear(2004);
    // With 2004 chosen and the question declined, the copy must keep the 2010 content.
    w.confirm = [](const QString&) { return false; };
    w.Update();
    EXPECT_EQ(Bytes(copy), after);
}

// A file three bytes longer than the example draws a second question that names its size, 250003.
// Declining leaves the file and writes no backup. Accepting writes the file and keeps the old
// content in a .bak beside it.
TEST_F(DataWindows, SummerTimeAsksBeforeWritingAFileOfTheWrongSize) {
    const fs::path dir = Temp("summersize");
    const fs::path copy = dir / "lang.big";
    fs::copy_file(ExamplePath("volmar3000.big"), copy);
    // The temporary ofstream opens in append mode, adds "xyz" and closes at the end of the
    // statement, before Bytes reads the file.
    std::ofstream(copy, std::ios::binary | std::ios::app) << "xyz";  // 250003 bytes
    const auto original = Bytes(copy);
    FrmSommerzeit w(Load(copy));
    QStringList questions;
    bool answer = false;
    // Every question is recorded. The first one is always answered yes, and the second one gets
    // whatever `answer` holds.
    w.confirm = [&](const QString& q) {
        questions << q;
        return questions.size() == 1 || answer;  // the first question: write at all
    };
    w.Rows()->ChooseYear(2010);
    w.Update();
    // Exactly two questions are asked: whether to write at all, then the size warning.
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[1].contains("250003")) << questions[1].toStdString();
    EXPECT_EQ(Bytes(copy), original) << "declined: unchanged";
    EXPECT_FALSE(fs::exists(dir / "lang.bak"));

    answer = true;
    questions.clear();
    // The year is still 2010, and Update asks both questions again.
    w.Update();
    EXPECT_EQ(questions.size(), 2);
    EXPECT_NE(Bytes(copy), original);
    // The backup takes the file's name with .bak in place of .big.
    EXPECT_EQ(Bytes(dir / "lang.bak"), original) << "the previous content is kept";
}

// The folder holds four .big files of either case plus one text file, and each is written with
// 2020. The read-only file and the 20-byte file are reported as not written, and the read-only
// file stays unchanged.
TEST_F(DataWindows, SummerBatchReportsEveryFile) {
    const fs::path dir = Temp("batch");
    fs::copy_file(ExamplePath("volmar3000.big"), dir / "a.big");
    fs::copy_file(ExamplePath("volmar1000.big"), dir / "B.BIG");
    fs::copy_file(ExamplePath("volmar1000.big"), dir / "nur_lesen.big");
    // Without write permission for the owner the write must fail; TearDown restores the
    // permissions before deleting.
    fs::permissions(dir / "nur_lesen.big", fs::perms::owner_read | fs::perms::group_read);
    // A 20-byte file of zeros, which the batch must report as not written.
    std::ofstream(dir / "kaputt.big", std::ios::binary) << std::string(20, '\0');
    std::ofstream(dir / "notiz.txt") << "keine BIG Datei";
    FrmSommerzeitBatch w(QString::fromStdString(dir.string()));
    EXPECT_EQ(w.windowTitle(), "Sommerzeiten");
    w.SetFolder(QString::fromStdString(dir.string()));
    // The count of 4 includes B.BIG, so the file filter ignores case, and it excludes notiz.txt.
    EXPECT_EQ(w.Files()->count(), 4);  // *.big in any case, not the text file
    w.confirm = [](const QString&) { return true; };
    w.Rows()->ChooseYear(2020);
    QSignalSpy messages(&w, &DataWindow::messageShown);
    w.Update();
    ASSERT_EQ(w.Files()->count(), 4);
    QStringList results;
    for (int i = 0; i < w.Files()->count(); ++i) results << w.Files()->item(i)->text();
    // The anchored patterns require written entries to end right after "geschrieben", while failed
    // entries may carry more text after "nicht geschrieben".
    EXPECT_TRUE(results.filter(QRegularExpression("^a\\.big: geschrieben$")).size() == 1)
        << results.join("\n").toStdString();
    EXPECT_TRUE(results.filter(QRegularExpression("^B\\.BIG: geschrieben$")).size() == 1);
    EXPECT_TRUE(results.filter(QRegularExpression("^kaputt\\.big: nicht geschrieben")).size() == 1);
    EXPECT_TRUE(results.filter(QRegularExpression("^nur_lesen\\.big: nicht geschrieben")).size() ==
                1);
    // The summary counts the two written files and the two that failed.
    EXPECT_EQ(messages.last().at(0).toString(), "2 Dateien aktualisiert, 2 nicht geschrieben.");
    EXPECT_EQ(Bytes(dir / "nur_lesen.big"), Bytes(ExamplePath("volmar1000.big")));
}

// The detector overview without a link shows its list with and without group headings and a table
// view with a progress label. The quiescent-value button is visible only in the table. It refuses
// to read offline, and it saves RTF identical to RtfRichDocument of its document.
TEST_F(DataWindows, DetectorOverviewListTableAndRtf) {
    const Installation m = Load(ExamplePath("volmar3000.big"));
    FrmMelder w(m);
    EXPECT_TRUE(w.windowTitle().startsWith(QString::fromUtf8("Melderübersicht  volmar3000.big")));
    // BuildNow fills the list at once, so the text can be read without waiting for events.
    w.BuildNow();
    const QString list = w.List()->toPlainText();
    EXPECT_TRUE(list.startsWith("Melderliste: ")) << list.left(80).toStdString();
    EXPECT_TRUE(list.contains("Meldergruppe 001"));
    EXPECT_TRUE(list.contains("\t001 / 001  OM\tFlur EG"));
    // Unchecking the groups box rebuilds the list at once. The heading lines disappear, and the
    // detector type between the address and the tab becomes empty.
    w.WithGroups()->setChecked(false);
    EXPECT_FALSE(w.List()->toPlainText().contains("Meldergruppe 001"));
    EXPECT_TRUE(w.List()->toPlainText().contains("\t001 / 001  \tFlur EG"));

    // isVisibleTo(&w) checks visibility relative to the window, so it works even though w is never
    // shown.
    EXPECT_FALSE(w.QuiescentButton()->isVisibleTo(&w));
    w.ShowTable();
    EXPECT_TRUE(w.QuiescentButton()->isVisibleTo(&w));
    // The label starts at "0/N", with N the table's row count.
    EXPECT_EQ(w.ProgressLabel()->text(), QString("0/%1").arg(w.Table()->Model()->rowCount()));
    EXPECT_EQ(w.Table()->Model()->Cell(0, 3), "OM");
    w.ShowList();
    EXPECT_FALSE(w.QuiescentButton()->isVisibleTo(&w));

    // Offline the batch reading refuses with text 1143.
    QSignalSpy messages(&w, &DataWindow::messageShown);
    // No SetServices call was made, so the reading has no link and answers with one message,
    // language text 1143.
    w.ReadQuiescentValues();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString().toStdString(), LangText(1143));

    const fs::path dir = Temp("rtf");
    ASSERT_TRUE(w.Save(QString::fromStdString((dir / "liste.rtf").string())));
    std::ifstream in(dir / "liste.rtf", std::ios::binary);
    const std::string rtf{std::istreambuf_iterator<char>(in), {}};
    // The saved file must equal, byte for byte, the RTF text produced from the window's document.
    EXPECT_EQ(rtf, RtfRichDocument(w.Document()));
    EXPECT_FALSE(w.Save(QString::fromStdString((dir / "fehlt" / "liste.rtf").string())));
}

// VirtualLine couples a simulated panel to the PC side of the link, and the service layer attaches
// to that side. The test connects and waits for the panel to be online. It then reads every
// detector's quiescent value until Reading() turns false, checks each cell's format, and checks
// that closing the window stops further requests.
TEST_F(DataWindows, QuiescentValuesOfEveryDetectorFromTheSimulatedPanel) {
    const Installation m = Load(ExamplePath("volmar3000.big"));
    const OverviewTrees trees = BuildOverviewTrees(m);
    const link::ModelInstallation facts(m, trees);
    panelsim::VirtualLine line(m, facts);
    service::ServiceLink services;
    services.Attach(&line.Pc());
    ASSERT_EQ(line.Pc().ConnectButton(), link::ConnectOutcome::Connected);
    // RunUntil drives the simulated line until the predicate holds or the limit passes, and it
    // returns whether the predicate held.
    ASSERT_TRUE(line.RunUntil([&] { return line.Pc().PanelOnline(); }, 10000));
    line.PanelCommand("quiescent-interval 20");

    FrmMelder w(m);
    w.SetServices(&services);
    w.ShowTable();
    w.ReadQuiescentValues();
    ASSERT_TRUE(w.Reading());
    ASSERT_TRUE(line.RunUntil([&] { return !w.Reading(); }, 120000));
    GridModel* t = w.Table()->Model();
    // At the end the label reads "N/N"; a table of 240 rows shows "240/240".
    EXPECT_EQ(w.ProgressLabel()->text(), QString("%1/%1").arg(t->rowCount()));
    // A plain row holds an optionally negative integer. A multi-sensor row holds a number, " C/",
    // then an optionally negative number, such as "25 C/-3".
    const std::regex plain("-?[0-9]+"), multi("[0-9]+ C/-?[0-9]+");
    int multisensors = 0;
    for (int r = 0; r < t->rowCount(); ++r) {
        const bool ms = t->Cell(r, 3) == "MS";
        multisensors += ms;
        EXPECT_TRUE(std::regex_match(t->Cell(r, 5).toStdString(), ms ? multi : plain))
            << "row " << r << ": " << t->Cell(r, 5).toStdString();
    }
    // The example must contain at least one multi-sensor, or the multi pattern would never be
    // tested.
    EXPECT_GT(multisensors, 0);

    // Closing the window stops the requests: no more reach the panel.
    w.ReadQuiescentValues();
    // Running the line a short while lets the second batch start, so Reading() is still true when
    // the window closes.
    line.Run(200);
    ASSERT_TRUE(w.Reading());
    w.close();
    EXPECT_FALSE(w.Reading());
    // This run lets the request already on the line be answered before the count is taken.
    line.Run(200);  // the request on the line when it closed
    // The panel's count of received commands with the quiescent-value code is taken here as the
    // baseline.
    const int asked = line.Panel().CommandsReceived(0x6F);
    line.Run(3000);
    // After 3000 more of line time the count is unchanged, so no request followed the close.
    EXPECT_EQ(line.Panel().CommandsReceived(0x6F), asked);
}

// The test drives the main window's commands. Without a file, the control-links command answers
// with text 82, while the error-code catalogue opens anyway. After a file is opened, the links
// window opens once and marks the tree, and Drucken opens the print selection. Opening another
// file removes the data windows but keeps the catalogue.
TEST_F(DataWindows, OpenedFromTheMainWindowsCommandsAndMarkingItsTree) {
    // The settings live in memory, so the test writes no settings to disk.
    MemorySettingsStore store;
    AppSettings settings(store);
    FrmMerlux main(settings);
    QSignalSpy messages(&main, &FrmMerlux::messageShown);
    main.RunCommand(shell::cmd::kControlLinks);  // no file yet
    EXPECT_EQ(messages.last().at(0).toString().toStdString(), LangText(82));
    EXPECT_EQ(main.Windows().Window(shell::cmd::kControlLinks), nullptr);
    main.RunCommand(shell::cmd::kErrorCodes);  // needs no file
    auto* codes = qobject_cast<FrmErrCodes*>(main.Windows().Window(shell::cmd::kErrorCodes));
    ASSERT_NE(codes, nullptr);
    EXPECT_TRUE(codes->isVisible());

    ASSERT_TRUE(main.OpenFile(QString::fromStdString(ExamplePath("volmar3000.big").string())));
    main.RunCommand(shell::cmd::kControlLinks);
    auto* links = qobject_cast<FrmSV*>(main.Windows().Window(shell::cmd::kControlLinks));
    ASSERT_NE(links, nullptr);
    // A second command must return the same window instance, not open another.
    main.RunCommand(shell::cmd::kControlLinks);  // one instance
    EXPECT_EQ(main.Windows().Window(shell::cmd::kControlLinks), links);
    // Clicking link 41 reaches the main window, which paints the tree item of address 001/007 red
    // and selects it.
    links->ClickRow(RowWith(links->Grid(), 0, "41"));
    const auto path = FindNode(main.Trees().installation, "Adresse: 001/007");
    ASSERT_TRUE(path);
    QTreeWidgetItem* item = ItemAt(main.InstallationTree(), *path);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->background(0).color(), QColor(255, 0, 0));
    EXPECT_TRUE(item->isSelected());

    // "Drucken" opens the print selection with the control-link section ticked.
    for (QPushButton* b : links->findChildren<QPushButton*>()) {
        // Every button captioned "Drucken" is clicked. The print selection must then open with
        // only the control-links option among the two checked.
        if (b->text() == "Drucken") b->click();
    }
    auto* print = main.findChild<FrmDrucken*>();
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->Option("Steuerverknuepfungen")->isChecked());
    EXPECT_FALSE(print->Option("Meldergruppen")->isChecked());
    print->close();

    main.RunCommand(shell::cmd::kOutputs);  // after the busy notice
    EXPECT_NE(qobject_cast<FrmAusgaenge*>(main.Windows().Window(shell::cmd::kOutputs)), nullptr);
    main.OpenWindow(win::kDetectorOverview);
    EXPECT_NE(main.Windows().Window(win::kDetectorOverview), nullptr);
    // Another file closes the windows of the file's data, not the catalogue.
    QPointer<QWidget> linksWindow = links;
    ASSERT_TRUE(main.OpenFile(QString::fromStdString(ExamplePath("volmar1000.big").string())));
    // Closed windows are deleted later. Sending the posted DeferredDelete events runs those
    // deletions now, so the QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(linksWindow.isNull());
    EXPECT_EQ(main.Windows().Window(win::kDetectorOverview), nullptr);
    // The error-code catalogue does not depend on the file, so it survives the change of file.
    EXPECT_NE(main.Windows().Window(shell::cmd::kErrorCodes), nullptr);
}

// The identifiers window has 22 rows, where row 16 reads "82H" with an icon and rows are 500 units
// high. The error-code window has 118 rows, with a yellow heading band over four columns, and the
// row of code 00209 is 700 units high.
TEST_F(DataWindows, IdentifiersAndErrorCodes) {
    FrmKennung k;
    EXPECT_EQ(k.windowTitle(), "Elementkennungen");
    GridModel* g = k.Grid()->Model();
    ASSERT_EQ(g->rowCount(), 22);
    EXPECT_EQ(g->Cell(16, 2), "82H");
    EXPECT_TRUE(g->data(g->index(16, 1), Qt::DecorationRole).isValid());
    EXPECT_EQ(k.Grid()->rowHeight(0), k.Grid()->Pixels(500));

    FrmErrCodes e;
    EXPECT_EQ(e.windowTitle(), "Errorlisting Codes");
    GridModel* c = e.Grid()->Model();
    ASSERT_EQ(c->rowCount(), 118);
    EXPECT_EQ(e.Grid()->columnSpan(0, 1), 4);  // the heading band
    EXPECT_EQ(c->data(c->index(0, 2), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    const int row209 = RowWith(e.Grid(), 1, "00209");
    EXPECT_EQ(e.Grid()->rowHeight(row209), e.Grid()->Pixels(700));

    // Ctrl+C copies the selection as tab-separated text.
    e.Grid()->selectionModel()->select(QItemSelection(c->index(row209, 1), c->index(row209, 2)),
                                       QItemSelectionModel::Select);
    // The cells of one selected row are joined by a tab, and the row ends with a newline.
    EXPECT_EQ(e.Grid()->SelectedText(), QString::fromUtf8("00209\tZähler\n"));
}

// The texts window has two tabs and at least one control row. Manual alarms has 16 rows with a
// tooltip on the first header. The info-texts window shows the first info text in field 1.
TEST_F(DataWindows, TextsManualAlarmsAndInfoTexts) {
    const Installation m = Load(ExamplePath("volmar3000.big"));
    FrmSteuerText t(m);
    EXPECT_EQ(t.Tabs()->tabText(0), "Steuerungen");
    EXPECT_EQ(t.Tabs()->tabText(1), "Alarmierungen");
    EXPECT_GT(t.Controls()->Model()->rowCount(), 0);
    FrmManAlarm a(m);
    EXPECT_EQ(a.Grid()->Model()->rowCount(), 16);
    EXPECT_EQ(a.Grid()->Model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Nummer der Manuellen Alarmierung");
    FrmkTexte i(m);
    EXPECT_EQ(i.windowTitle(), "Infotexte");
    QString expected = QString::fromStdString(m.infoTexts[0]);
    // NUL characters in the stored text are not shown by the field, so they are removed before the
    // comparison. The field holds at most the first 160 characters.
    expected.remove(QChar(0));
    EXPECT_EQ(i.Field(1)->toPlainText(), expected.left(160));
}

}  // namespace
}  // namespace merlux
