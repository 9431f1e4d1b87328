// The compare window over the example installations: a second file compared, the changes
// listed by section, an equal file, a file that cannot be read, and the PDF report.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "app/data/FrmVergleich.h"
#include "app/main/FrmMerlux.h"
#include "base/LangText.h"
#include "model/ProgrammingFile.h"
#include "shell/Ribbon.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux {
namespace {

// Ends in a slash, so example file names are appended directly.
const QString kExamples = QString(MERLUX_SOURCE_DIR) + "/examples/";

class CompareWindow : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll"));
        LoadResult r = OpenProgrammingFile((kExamples + "volmar3000.big").toStdString());
        ASSERT_TRUE(r.Ok());
        model_ = std::move(*r.installation);
    }
    // Starts as an empty installation and is replaced by the example file in `SetUp`.
    Installation model_ = Installation::Empty();
};

TEST_F(CompareWindow, ListsTheChangesBySection) {
    FrmVergleich w(model_);
    EXPECT_EQ(w.windowTitle().toStdString(), LangText(1243));
    // The PDF button is enabled only once a comparison has succeeded.
    EXPECT_FALSE(w.PdfButton()->isEnabled());
    ASSERT_TRUE(w.CompareWith(kExamples + "volmar1000.big"));
    EXPECT_TRUE(w.PdfButton()->isEnabled());
    QTreeWidget* tree = w.Changes();
    // The first section, text 1255, is the file section.
    ASSERT_GT(tree->topLevelItemCount(), 5);
    EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), LangText(1255));  // "Datei"
    // The elements' section groups its changes by line.
    QTreeWidgetItem* elements = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        // Sections are found by language text 1257; if the title occurred twice, the last match
        // would win.
        if (tree->topLevelItem(i)->text(0).toStdString() == LangText(1257))
            elements = tree->topLevelItem(i);
    }
    ASSERT_NE(elements, nullptr);
    ASSERT_GT(elements->childCount(), 0);
    // Children of the elements section are lines, and their children are the changed positions.
    EXPECT_EQ(elements->child(0)->text(0), "Linie 1 (Platz 1, AS 1)");
    EXPECT_EQ(elements->child(0)->child(0)->text(0), "Pos. 1  001/001");
    EXPECT_TRUE(w.Summary()->text().startsWith(QString::fromStdString(LangText(1247))));
}

TEST_F(CompareWindow, EqualFileAndUnreadableFile) {
    FrmVergleich w(model_);
    // Comparing the model with its own file yields no sections and the summary text 1246.
    ASSERT_TRUE(w.CompareWith(kExamples + "volmar3000.big"));
    EXPECT_EQ(w.Changes()->topLevelItemCount(), 0);
    EXPECT_EQ(w.Summary()->text().toStdString(), LangText(1246));

    QStringList messages;
    QObject::connect(&w, &DataWindow::messageShown, [&](const QString& m) { messages << m; });
    // A file that cannot be read raises one message starting with text 85. The failed call leaves
    // the earlier summary in place.
    EXPECT_FALSE(w.CompareWith("/nonexistent/anlage.big"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QString::fromStdString(LangText(85))));
    EXPECT_EQ(w.Summary()->text().toStdString(), LangText(1246));  // the comparison before stays
}

TEST_F(CompareWindow, OpensFromItsCommandAndClosesWithTheFile) {
    MemorySettingsStore store;
    AppSettings settings(store);
    // Built without a host argument, unlike the registry tests.
    FrmMerlux main(settings);
    ASSERT_TRUE(main.OpenFile(kExamples + "volmar3000.big"));
    main.RunCommand(shell::cmd::kCompare);
    QPointer<QWidget> w = main.Windows().Window(shell::cmd::kCompare);
    ASSERT_NE(qobject_cast<FrmVergleich*>(w.data()), nullptr);
    EXPECT_TRUE(w->isVisible());
    // Running the command again raises the existing window instead of building a second one.
    main.RunCommand(shell::cmd::kCompare);  // the same window, raised
    EXPECT_EQ(main.Windows().Window(shell::cmd::kCompare), w.data());
    // Another file: the window showed the old one.
    ASSERT_TRUE(main.OpenFile(kExamples + "volmar1000.big"));
    // Opening another file closes the compare window through a deferred delete, so the `QPointer`
    // is null only after the flush.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(CompareWindow, SavesTheReportAsPdf) {
    FrmVergleich w(model_);
    ASSERT_TRUE(w.CompareWith(kExamples + "volmar1000.big"));
    // A per-process directory keeps concurrent runs from sharing the report file.
    const auto dir =
        std::filesystem::temp_directory_path() / ("merlux_cmpwin_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const QString pdf = QString::fromStdString((dir / "bericht.pdf").string());
    ASSERT_TRUE(w.SavePdf(pdf));
    std::ifstream in(pdf.toStdString(), std::ios::binary);
    // Reads the first five bytes and expects the PDF file signature.
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    QStringList messages;
    QObject::connect(&w, &DataWindow::messageShown, [&](const QString& m) { messages << m; });
    // The missing subdirectory makes the save fail, with one message raised.
    EXPECT_FALSE(w.SavePdf(QString::fromStdString((dir / "no" / "x.pdf").string())));
    EXPECT_EQ(messages.size(), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace merlux
