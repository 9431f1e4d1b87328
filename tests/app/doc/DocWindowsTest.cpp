// The documentation windows offscreen: the print selection's main path into PDF files
// (read back with qpdf, pdftotext and pdftoppm), its failures without printers, the legend
// saved as JPEG, the build-up and line-overview windows, and the main window's commands
// that open them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/doc/DocWindows.h"
#include "app/main/FrmMerlux.h"
#include "app/widgets/Icons.h"
#include "base/LangText.h"
#include "model/ProgrammingFile.h"
#include "shell/Ribbon.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux {
namespace {

// Paths to the example files in the source tree, fixed at compile time.
const QString kMaximal = MERLUX_SOURCE_DIR "/examples/maximal.big";
const QString kVolmar3000 = MERLUX_SOURCE_DIR "/examples/volmar3000.big";

// The status is -1 when the program did not finish in time or did not exit normally; otherwise it
// is the exit code.
struct ToolRun {
    int status = -1;
    QString out;
};

// Runs an external tool, waits up to 120000 ms and returns its status with its standard output
// decoded as UTF-8. A program that cannot start also leaves the status at -1.
ToolRun Tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    ToolRun r;
    if (!p.waitForFinished(120000)) return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

// The language file is loaded once for the suite. Each test gets a fresh main window with the
// largest example opened and an empty printer list, so no system printer is involved.
class DocWindowsTest : public merlux::testing::LangTextsTest {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll"));
    }
    void SetUp() override {
        window_ = std::make_unique<FrmMerlux>(settings_);
        ASSERT_TRUE(window_->OpenFile(kMaximal));
        // An empty printer set leaves only the PDF entry in the print selection's list.
        window_->Documentation().SetPrinters({});  // no printers on this machine
    }
    void TearDown() override { window_.reset(); }
    // The print selection as a data window's "Drucken" opens it.
    FrmDrucken* OpenPrint(shell::PrintPreset preset = shell::PrintPreset::None) {
        WindowContext c = window_->Context();
        c.printPreset = preset;
        return qobject_cast<FrmDrucken*>(window_->OpenWindow(shell::cmd::kPrint, c));
    }

    MemorySettingsStore store_;
    // settings_ is built from store_, so store_ must be declared first. window_ is declared after
    // both because it refers to settings_.
    AppSettings settings_{store_};
    std::unique_ptr<FrmMerlux> window_;
};

// Komplett ticks every option and every line. Printing to PDF into a temporary folder then yields
// ten section files plus one per line, each checked with qpdf, searched with pdftotext and
// rendered page by page. Komplett clicked again clears everything.
TEST_F(DocWindowsTest, CompleteDocumentationIntoPdfFiles) {
    window_->RunCommand(shell::cmd::kPrint);
    auto* print = window_->findChild<FrmDrucken*>("FrmDrucken");
    ASSERT_TRUE(print);
    EXPECT_EQ(print->windowTitle(), QString::fromStdString(LangText(672)));
    EXPECT_EQ(print->ProjectField()->text(),
              QString::fromStdString(window_->Model().header.installationName));
    // No system printer: the list holds the PDF choice alone, nothing selected.
    ASSERT_EQ(print->PrinterList()->count(), 1);
    // Index -1: no entry is chosen until the test picks one.
    EXPECT_EQ(print->PrinterList()->currentIndex(), -1);

    print->Option("Komplett")->click();
    EXPECT_TRUE(print->Option("Deckblatt")->isChecked());
    EXPECT_EQ(print->LineList()->selectedItems().size(), print->LineList()->count());
    EXPECT_GT(print->LineList()->count(), 0);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList messages;
    print->SetMessageSink([&](const QString& t) { messages << t; });
    // The folder chooser returns the temporary folder instead of opening a dialog.
    print->SetFolderChooser([&] { return dir.path(); });
    // Index 0 is the PDF entry, the only one in the list.
    print->PrinterList()->setCurrentIndex(0);
    const std::vector<JobOutcome> outcomes = print->Print();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    // Worked number: a file with 5 lines must give 15 outcomes.
    ASSERT_EQ(static_cast<int>(outcomes.size()), 10 + print->LineList()->count());
    for (const JobOutcome& o : outcomes) {
        ASSERT_TRUE(o.ok) << o.title.toStdString() << ": " << o.error.toStdString();
        EXPECT_TRUE(QFile::exists(o.file));
    }
    const QStringList files = QDir(dir.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    EXPECT_EQ(files.size(), static_cast<qsizetype>(outcomes.size()));
    // No file ending in .part may remain once printing is done.
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.part"}).isEmpty());

    // Every file is a sound PDF whose text says what its section is.
    const struct {
        int index;
        QString text;
    } expected[] = {{0, "Anlagendokumentation"},
                    {1, QString::fromStdString(LangText(792))},
                    {2, QString::fromStdString(LangText(1094))},
                    {3, QString::fromStdString(LangText(612))},
                    {4, QString::fromStdString(LangText(804))},
                    {5, QString::fromStdString(LangText(806))},
                    {6, QString::fromStdString(LangText(202))},
                    {7, QString::fromStdString(LangText(1213))},
                    {8, QString::fromStdString(LangText(1214))},
                    {9, QString::fromStdString(LangText(1215))},
                    {10, QString::fromStdString(LangText(264))}};
    for (const auto& e : expected) {
        const QString file = outcomes[static_cast<size_t>(e.index)].file;
        EXPECT_EQ(Tool("qpdf", {"--check", file}).status, 0) << file.toStdString();
        const ToolRun text = Tool("pdftotext", {"-layout", file, "-"});
        // The language text is trimmed so that surrounding spaces do not affect the search in
        // pdftotext's output.
        EXPECT_TRUE(text.out.contains(e.text.trimmed()))
            << file.toStdString() << " lacks " << e.text.toStdString();
    }
    for (const JobOutcome& o : outcomes) {
        EXPECT_EQ(Tool("qpdf", {"--check", o.file}).status, 0) << o.file.toStdString();
        // Every page renders.
        const QString prefix = dir.filePath("page");
        // The pages are rendered at 10 dpi, which keeps the run short. Each page gives one PNG
        // under the prefix, and their count must equal the outcome's page count. The PNGs are then
        // deleted so the next file starts from zero.
        EXPECT_EQ(Tool("pdftoppm", {"-r", "10", "-png", o.file, prefix}).status, 0);
        EXPECT_EQ(QDir(dir.path()).entryList({"page*.png"}).size(), o.pages)
            << o.title.toStdString();
        for (const QString& png : QDir(dir.path()).entryList({"page*.png"})) {
            QFile::remove(dir.filePath(png));
        }
    }

    // "Komplett" off clears every option and every line.
    print->Option("Komplett")->click();
    EXPECT_FALSE(print->Option("Deckblatt")->isChecked());
    EXPECT_FALSE(print->Option("Legende")->isChecked());
    EXPECT_TRUE(print->LineList()->selectedItems().isEmpty());
}

// The start-values preset ticks Startwerte, and clicking Deckblatt adds the cover. With no printer
// and no PDF entry chosen, both jobs fail and each failure gives one message, the first naming the
// cover. The window stays open.
TEST_F(DocWindowsTest, WithoutAPrinterEveryJobReportsItsFailureAndTheWindowStays) {
    FrmDrucken* print = OpenPrint(shell::PrintPreset::StartValues);
    ASSERT_TRUE(print);
    EXPECT_TRUE(print->Option("Startwerte")->isChecked());
    print->Option("Deckblatt")->click();
    QStringList messages;
    print->SetMessageSink([&](const QString& t) { messages << t; });
    const auto outcomes = print->Print();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(messages.size(), 2);
    for (const JobOutcome& o : outcomes) EXPECT_FALSE(o.ok);
    EXPECT_TRUE(messages[0].contains("Deckblatt"));
    EXPECT_TRUE(print->isVisible());
    // The project title edited here goes back to the main window.
    print->ProjectField()->setText("Neuer Name");
    // Editing the project field changes the main window's installation name at once, without a
    // confirm step.
    EXPECT_EQ(window_->Model().header.installationName, "Neuer Name");
}

// There are three printers, and nothing is stored yet, so index 0 is chosen. Activating index 2
// stores 2. Index 3, the PDF entry after the three printers, is not stored. On reopening, index 2,
// "Labor", is chosen.
TEST_F(DocWindowsTest, TheChosenPrinterIsRememberedForTheNextOpening) {
    window_->Documentation().SetPrinters({{"Buero", "Keller", "Labor"}, "Keller"});
    FrmDrucken* print = OpenPrint();
    ASSERT_TRUE(print);
    QComboBox* list = print->PrinterList();
    EXPECT_EQ(list->currentIndex(), 0) << "nothing stored yet: the first printer";
    list->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, since Qt emits it only on user choice, so the test
    // emits it by hand.
    emit list->activated(2);
    EXPECT_EQ(settings_.StandardPrinter(), 2);
    list->setCurrentIndex(3);  // print to PDF files
    emit list->activated(3);
    EXPECT_EQ(settings_.StandardPrinter(), 2) << "the PDF choice is not a printer";
    print->close();
    print = OpenPrint(shell::PrintPreset::Outputs);
    ASSERT_TRUE(print);
    EXPECT_EQ(print->PrinterList()->currentIndex(), 2);
    EXPECT_EQ(print->PrinterList()->currentText(), "Labor");
}

// Filter 1 adds .jpg to a name given without an extension. Saving again asks first, and the answer
// "no" returns Declined and leaves the file's modification time unchanged. Filter 2 writes a
// bitmap under the name exactly as given.
TEST_F(DocWindowsTest, LegendSavesAJpegUnderANameWithoutExtension) {
    FrmLegende* legend = window_->Documentation().OpenLegend();
    EXPECT_EQ(legend->windowTitle(), QString::fromStdString(LangText(1215)));
    QTemporaryDir dir;
    const QString name = dir.filePath("Anlage_Symbollegende");
    ASSERT_EQ(legend->SaveAs(name, 1), SaveResult::Saved);
    const QString jpg = name + ".jpg";
    ASSERT_TRUE(QFile::exists(jpg));
    QImage read(jpg);
    ASSERT_FALSE(read.isNull());
    // 12000 twips at 1440 per inch, shown at 96 pixels per inch, give 12000 * 96 / 1440 = 800
    // pixels.
    EXPECT_EQ(read.width(), 12000 * 96 / 1440);
    EXPECT_EQ(Tool("identify", {jpg}).status, 0);
    EXPECT_TRUE(Tool("identify", {jpg}).out.contains("JPEG"));
    // Saving again asks; "no" keeps the file as it was.
    QString asked;
    legend->SetAskOverwrite([&](const QString& question, const QString&) {
        asked = question;
        return false;
    });
    const auto before = QFileInfo(jpg).lastModified();
    EXPECT_EQ(legend->SaveAs(name, 1), SaveResult::Declined);
    EXPECT_TRUE(asked.startsWith("Datei " + jpg + " bereits vorhanden!"));
    EXPECT_EQ(QFileInfo(jpg).lastModified(), before);
    // Filter 2: a Windows bitmap under the name as given.
    ASSERT_EQ(legend->SaveAs(dir.filePath("legende.bmp"), 2), SaveResult::Saved);
    // Any format other than Format_Invalid shows that the bitmap was written and could be read
    // back.
    EXPECT_EQ(QImage(dir.filePath("legende.bmp")).format() != QImage::Format_Invalid, true);
}

TEST_F(DocWindowsTest, BuildUpWindowFromItsCommand) {
    window_->RunCommand(shell::cmd::kPanelView);
    auto* buildUp = window_->findChild<FrmZentrale*>("FrmZentrale");
    ASSERT_TRUE(buildUp);
    EXPECT_EQ(buildUp->windowTitle(), QString::fromStdString(LangText(744)));
    QTemporaryDir dir;
    // A name without an extension is saved as a PNG with ".png" appended.
    ASSERT_EQ(buildUp->SaveAs(dir.filePath("ausbau")), SaveResult::Saved);
    QImage saved(dir.filePath("ausbau.png"));
    ASSERT_FALSE(saved.isNull());
    // Something is drawn: the frame's top line one row of pixels near y = 100 twips.
    int dark = 0;
    // 100 twips give 100 * 96 / 1440 = 6.67 pixels, and integer division makes it pixel row 6.
    const int y = 100 * 96 / 1440;
    for (int x = 0; x < saved.width(); ++x) dark += qGray(saved.pixel(x, y)) < 128;
    // More than half of that row must be darker than grey 128.
    EXPECT_GT(dark, saved.width() / 2);
    // "Drucken" opens the print selection without a preset.
    buildUp->findChild<QPushButton*>("Drucken")->click();
    auto* print = window_->findChild<FrmDrucken*>("FrmDrucken");
    ASSERT_TRUE(print);
    // Without a preset, the Startwerte option stays unticked.
    EXPECT_FALSE(print->Option("Startwerte")->isChecked());
}

// The second example is opened so the test sees a line layout with elements. The window starts on
// the first line with elements. Stepping back stays on it, and stepping forward past the last line
// with elements stays on that line. A message appears only where lines exist beyond.
TEST_F(DocWindowsTest, LineOverviewStepsThroughLinesWithElements) {
    ASSERT_TRUE(window_->OpenFile(kVolmar3000));
    QStringList messages;
    window_->findChild<QPushButton*>("Linien")->click();
    auto* lines = window_->findChild<FrmLinie*>("FrmLinie");
    ASSERT_TRUE(lines);
    lines->SetMessageSink([&](const QString& t) { messages << t; });
    const Installation& m = window_->Model();
    int first = 1;
    while (m.LineAt(first).count == 0) ++first;
    EXPECT_EQ(lines->Line(), first);
    // Before the first line with elements lies none: the page stays and says so (on
    // line 1 the step back stays on line 1 itself, which has elements).
    lines->Previous();
    EXPECT_EQ(lines->Line(), first);
    if (first > 1) {
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.last(), QString::fromStdString(LangText(266)));
    }
    int last = kLineCount;
    while (m.LineAt(last).count == 0) --last;
    // steps caps the loop at kLineCount calls, so a Next that never reaches the last line cannot
    // loop forever.
    int steps = 0;
    while (lines->Line() != last && steps++ < kLineCount) lines->Next();
    EXPECT_EQ(lines->Line(), last);
    lines->Next();
    EXPECT_EQ(lines->Line(), last);
    if (last < kLineCount) EXPECT_EQ(messages.last(), QString::fromStdString(LangText(265)));
    QTemporaryDir dir;
    EXPECT_EQ(lines->SaveAs(dir.filePath("linie.jpg")), SaveResult::Saved);
    EXPECT_FALSE(QImage(dir.filePath("linie.jpg")).isNull());
}

// The trees show the printed pages' element symbols: an optical detector is the blue disc
// of the loop plan, at any icon size.
TEST(TreeSymbols, ElementImagesAreThePrintedSymbols) {
    // At 16 and 32 pixels, the point at half width and quarter height must be bluer than red by
    // more than 60, and the corner must be fully transparent. For size 16 that point is (8, 4).
    for (int size : {16, 32}) {
        const QImage icon = TreeImage(2).pixmap(size, size).toImage();
        const QColor centre = icon.pixelColor(size / 2, size / 4);
        EXPECT_GT(centre.blue(), centre.red() + 60) << size;
        EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0) << size;  // round: the corner stays clear
    }
    // Image 21 must also yield a non-null pixmap.
    EXPECT_FALSE(TreeImage(21).pixmap(16, 16).isNull());
}

}  // namespace
}  // namespace merlux
