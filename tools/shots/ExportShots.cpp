// merlux-exportshots OUTDIR EXAMPLESDIR: saves pictures of the export windows over the
// example installation, the detector export's choice and the project view (docs/export-*.png);
// scripts/screenshots runs it under Xvfb.
#include <QApplication>
#include <QDir>
#include <QPixmap>

#include "app/MessageSink.h"
#include "app/export/FrmExport.h"
#include "app/export/FrmExportMelderAuswahl.h"
#include "app/export/FrmExportXML.h"
#include "app/platform/ProgramPaths.h"
#include "app/project/TabExpert.h"
#include "base/LangText.h"
#include "base/Startup.h"
#include "model/ProgrammingFile.h"
#include "tests/export/ProjectFileBuilder.h"
#include "tools/shots/ShotSupport.h"

int main(int argc, char** argv) {
    using namespace merlux;
    QApplication app(argc, argv);
    // Pictures are taken unattended: message boxes are kept, not shown.
    merlux::Messages().SetRecording(true);
    if (argc < 3) {
        qWarning("usage: merlux-exportshots OUTDIR EXAMPLESDIR");
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    LoadLanguageFile(ProgramLangFolder(), kDefaultLanguageFile);
    LoadResult r =
        OpenProgrammingFile(QString::fromLocal8Bit(argv[2]).toStdString() + "/volmar3000.big");
    if (!r.Ok()) qFatal("%s", r.failure->reason.c_str());
    // m refers into r, and r lives until main returns, so every window below can keep the
    // reference.
    const Installation& m = *r.installation;

    FrmExportXML xml(m, ProgramLangFolder(), QString());
    // Unlike Shoot, show(), processEvents and grab are done by hand here, and the window is not
    // closed afterwards.
    xml.show();
    QApplication::processEvents();
    xml.grab().save(out + "/export-xml.png");

    FrmExport project(m, QString());
    project.show();
    project.Lines()->topLevelItem(0)->setSelected(true);
    project.AddSelected();
    project.LoopList()->setCurrentIndex(0);
    project.Lines()->topLevelItem(1)->setSelected(true);
    project.AddSelected();
    project.Lines()->topLevelItem(2)->setSelected(true);
    QApplication::processEvents();
    project.grab().save(out + "/export-project.png");

    // The detector overview's export choice.
    FrmExportMelderAuswahl choice([] { return SheetRows{}; }, m.header.installationName, QString());
    Shoot(&choice, out + "/export-detector-choice.png");

    // The project view over a small project made by the test builder.
    testing::PjdFixture p;
    p.projectName = "Klinikum Nord";
    // The creation and history stamps are fixed numbers, so the picture does not depend on when it
    // is taken.
    p.created = 1000000000;
    p.history = {{"Neu angelegt", "Meier", 1709647650, 4, 2},
                 {"Meldergruppen Haus B", "Schulz", 1712325600, 4, 3}};
    p.users = {{1001, 3, "Administrator"}, {1002, 1, "Service"}};
    testing::PjdFixturePanel a;
    a.number = 1;
    a.name = "Haus A";
    a.groupCount = 3;
    a.groups = {{"Flur EG", {}}, {"Flur OG", {}}, {"Technik", {}}};
    a.com1 = "Drucker";
    // Panel b is a copy of a with only the number and name changed, so both panels have the same
    // three groups and port setting.
    testing::PjdFixturePanel b = a;
    b.number = 2;
    b.name = "Haus B";
    p.panels = {a, b};
    TabExpert view;
    // BuildProjectFile makes file contents from the fixture and ReadProjectFile parses them back,
    // so the view is fed through the reading path.
    view.Show(ReadProjectFile(testing::BuildProjectFile(p)));
    view.resize(1000, 640);
    view.show();
    // Expands and chooses the third top-level item before the grab; the tree must hold at least
    // three items.
    view.ProjectTree()->topLevelItem(2)->setExpanded(true);
    view.ChoosePanel(view.ProjectTree()->topLevelItem(2));
    QApplication::processEvents();
    view.grab().save(out + "/export-project-view.png");
    return 0;
}
