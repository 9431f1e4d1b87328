// The project view on the offscreen platform over project files of format versions 9 and
// 10 from the test builder: header labels, history rows, the panel trees, a panel click
// showing its groups, and the windows of users, areas, panels and process nodes; the open command's
// path.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <filesystem>
#include <fstream>

#include "app/main/FrmMerlux.h"
#include "app/project/TabExpert.h"
#include "base/LangText.h"
#include "base/Settings.h"
#include "tests/export/ProjectFileBuilder.h"
#include "tests/export/ToolRun.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux {
namespace {

namespace fs = std::filesystem;

// Builds one project description for the given format version. Its odd values are checked below:
// the CR LF in the first history comment, a user number of 70000, printer text on panel 1's COM 1,
// and a single group for panel 2.
testing::PjdFixture Project(uint8_t version) {
    testing::PjdFixture s;
    s.version = version;
    s.revision = 12;
    s.projectName = "Klinik Süd";
    // Each history entry's last two numbers appear in column 4 of the history table joined by a
    // dot: 3 and 12 become "3.12".
    s.history = {{"Erste\r\nVersion", "Meier", 1709647650, 3, 12},
                 {"Zweite", "Ölz", 1709647710, 4, 0}};
    s.templateName = "Vorlage A";
    // The fields are number, level and name in that order; the users grid shows them as level,
    // name, number, so the first row reads "3", "Admin", "70000".
    s.users = {{70000, 3, "Admin"}, {2, 1, "Service"}};
    s.networkKind = 2;
    testing::PjdFixturePanel p1;
    p1.number = 1;
    p1.fields = {11, 12, 13, 14};
    p1.name = "Haus 1";
    p1.groupCount = 2;
    p1.groups = {{"Flur", {1, 2, 3, 4, 5}}, {"Lager", {6, 7, 8, 9, 10}}};
    p1.com1 = "Drucker";
    testing::PjdFixturePanel p2;
    p2.number = 2;
    p2.name = "Haus 2";
    p2.groupCount = 1;
    // Panel 2's only group, "Keller", becomes the single group-tree entry "MG 1(Keller)" once the
    // panel is chosen.
    p2.groups = {{"Keller", {0, 0, 0, 0, 1}}};
    s.panels = {p1, p2};
    s.areas = {{"Bereich Nord", {1, 2, 3}}};
    // The nodes' first two values become grid columns 0 and 2 and the name becomes column 1, so
    // the second row shows "9", "Aufzug", "2".
    s.processNodes = {{3, 1, "Lüftung"}, {9, 2, "Aufzug"}};
    return s;
}

// The parameter is the format version; SetUp casts it to uint8_t for the builder, and the tree's
// first line shows it as "Consys:9" or "Consys:10".
class ProjectView : public ::testing::TestWithParam<int> {
  protected:
    // The language file is loaded once for the whole suite, not once per version.
    static void SetUpTestSuite() {
        ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll"));
    }
    // Each test run gets a fresh directory and writes the built bytes to a file with an upper-case
    // .PJD extension.
    void SetUp() override {
        dir = testing::FreshDir("projectview");
        file = dir / "klinik.PJD";
        const auto bytes = testing::BuildProjectFile(Project(static_cast<uint8_t>(GetParam())));
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before OpenProject reads it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    // The whole directory is removed, including anything the test wrote there.
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir, file;
    merlux::testing::SavedLangTexts savedTexts_;
};

TEST_P(ProjectView, ShowsTheProjectAndItsWindows) {
    MemorySettingsStore store;
    AppSettings settings(store);
    FrmMerlux main(settings);
    ASSERT_TRUE(main.OpenProject(QString::fromStdString(file.string())));
    TabExpert* view = main.Project();
    EXPECT_EQ(main.CurrentPage(), view);

    EXPECT_EQ(view->Labels()[0]->text(), QString::fromUtf8("Projekt:Klinik Süd"));
    EXPECT_EQ(view->Labels()[1]->text(), "Vorlage:Vorlage A");
    EXPECT_EQ(view->Labels()[3]->text(), "Zentralen: 2");
    QTreeWidget* tree = view->ProjectTree();
    // Four top-level items: the version line, the revision line and one item per panel, since the
    // project has two panels.
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Consys:" + QString::number(GetParam()));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Revision:12");
    QTreeWidgetItem* panel = tree->topLevelItem(2);
    EXPECT_EQ(panel->text(0), "Zentrale 1 (Haus 1)");
    QTreeWidgetItem* fim = panel->child(0);
    EXPECT_EQ(fim->text(0), "FIM Board");
    QStringList parts;
    for (int i = 0; i < fim->childCount(); ++i) parts << fim->child(i)->text(0);
    EXPECT_EQ(parts, (QStringList{"QCM 800", "QDM 800", "Interner Bus", "Externer Bus", "COM 1",
                                  "COM 2", "COM 3", "Loop A", "Loop B", "Loop C", "Loop D"}));
    EXPECT_EQ(fim->child(4)->child(0)->text(0), "Drucker");
    EXPECT_EQ(fim->child(6)->child(0)->child(0)->text(0), "QX-Linkra");
    // Loop D lists 125 children.
    EXPECT_EQ(fim->child(10)->childCount(), 125);
    EXPECT_EQ(view->CatalogueTree()->topLevelItemCount(), 8);

    QTableWidget* history = view->History();
    ASSERT_EQ(history->rowCount(), 2);
    // The CR LF in "Erste\r\nVersion" becomes two spaces, giving "Erste  Version".
    EXPECT_EQ(history->item(0, 1)->text(), "Erste  Version");
    EXPECT_EQ(history->item(1, 2)->text(), QString::fromUtf8("Ölz"));
    EXPECT_EQ(history->item(0, 4)->text(), "3.12");

    // A panel click shows its groups.
    view->ChoosePanel(tree->topLevelItem(3));
    EXPECT_EQ(view->ChosenPanel()->text(),
              QString::fromUtf8("Gewählte Zentrale: Zentrale 2 (Haus 2)"));
    ASSERT_EQ(view->GroupTree()->topLevelItemCount(), 1);
    EXPECT_EQ(view->GroupTree()->topLevelItem(0)->text(0), "MG 1(Keller)");
    // Item 0 is the "Consys:" line, not a panel, so ChoosePanel leaves panel 2's single group in
    // the group tree.
    view->ChoosePanel(tree->topLevelItem(0));  // not a panel: nothing changes
    EXPECT_EQ(view->GroupTree()->topLevelItemCount(), 1);

    // Open returns a plain widget; qobject_cast yields null if the window has another type, and
    // ASSERT_NE stops the test there.
    auto* users = qobject_cast<ProjectGridWindow*>(view->Open(TabExpert::Window::Users));
    ASSERT_NE(users, nullptr);
    ASSERT_EQ(users->Grid()->rowCount(), 2);
    EXPECT_EQ(users->Grid()->item(0, 0)->text(), "3");
    EXPECT_EQ(users->Grid()->item(0, 1)->text(), "Admin");
    EXPECT_EQ(users->Grid()->item(0, 2)->text(), "70000");
    auto* areas = qobject_cast<ProjectGridWindow*>(view->Open(TabExpert::Window::Areas));
    ASSERT_NE(areas, nullptr);
    EXPECT_EQ(areas->windowTitle().toStdString(), LangText(197));
    // The areas grid always has 240 rows, although the project defines one area. Row 239 is
    // labelled "240", so the numbering starts at 1.
    ASSERT_EQ(areas->Grid()->rowCount(), 240);
    EXPECT_EQ(areas->Grid()->item(0, 1)->text(), "Bereich Nord");
    EXPECT_EQ(areas->Grid()->item(239, 0)->text(), "240");
    auto* panels = qobject_cast<ProjectGridWindow*>(view->Open(TabExpert::Window::Panels));
    ASSERT_NE(panels, nullptr);
    ASSERT_EQ(panels->Grid()->rowCount(), 2);
    // Row 0 is panel 1; column 2 shows its group count of 2.
    EXPECT_EQ(panels->Grid()->item(0, 2)->text(), "2");
    EXPECT_EQ(panels->Grid()->item(0, 3)->text(), "12");
    auto* nodes = qobject_cast<FrmProzessKnoten*>(view->Open(TabExpert::Window::ProcessNodes));
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(nodes->Grid()->rowCount(), 2);
    EXPECT_EQ(nodes->Grid()->item(0, 1)->text(), QString::fromUtf8("Lüftung"));
    EXPECT_EQ(nodes->Grid()->item(1, 0)->text(), "9");
    EXPECT_EQ(nodes->Grid()->item(1, 2)->text(), "2");
    // The node choice and the grid stay in step in both directions: picking index 1 selects grid
    // row 1 and fills the name field, and selecting grid cell (0, 0) moves the choice back to
    // index 0.
    ASSERT_EQ(nodes->Choice()->count(), 2);
    nodes->Choice()->setCurrentIndex(1);
    EXPECT_EQ(nodes->NameField()->text(), "Aufzug");
    EXPECT_EQ(nodes->Grid()->currentRow(), 1);
    nodes->Grid()->setCurrentCell(0, 0);
    EXPECT_EQ(nodes->Choice()->currentIndex(), 0);
    EXPECT_EQ(nodes->NameField()->text(), QString::fromUtf8("Lüftung"));
    EXPECT_NE(view->Open(TabExpert::Window::BuildUp), nullptr);

    // Back to the installation page; another project replaces this one.
    emit view->installationWanted();
    EXPECT_NE(main.CurrentPage(), view);
    QSignalSpy messages(&main, &FrmMerlux::messageShown);
    // A missing file makes OpenProject return false and produce exactly one message.
    EXPECT_FALSE(main.OpenProject(QString::fromStdString((dir / "fehlt.pjd").string())));
    EXPECT_EQ(messages.count(), 1);
}

// Every check above runs once for format version 9 and once for version 10.
INSTANTIATE_TEST_SUITE_P(Versions, ProjectView, ::testing::Values(9, 10));

}  // namespace
}  // namespace merlux
