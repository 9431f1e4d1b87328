// merlux-docshots OUTDIR EXAMPLESDIR: pictures of the documentation for the README: the
// rendered pages (cover, loop plan, panel build-up, start values) and the print selection,
// legend, build-up and line-overview windows (docs/print-*.png); scripts/screenshots runs
// it under Xvfb.
#include <QApplication>
#include <QDir>
#include <QPixmap>

#include "app/MessageSink.h"
#include "app/doc/DocWindows.h"
#include "app/doc/DrawingView.h"
#include "app/platform/ProgramPaths.h"
#include "base/LangText.h"
#include "base/Startup.h"
#include "doc/BuildUpPage.h"
#include "doc/CoverSheet.h"
#include "doc/LoopPlan.h"
#include "doc/PageParts.h"
#include "doc/StartValuesPage.h"
#include "model/ProgrammingFile.h"
#include "tools/shots/ShotSupport.h"

namespace {

using namespace merlux;

// Page size at which each page picture is rendered, passed to RenderDrawing together with 100.
constexpr draw::Size kA4{11906, 16838};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Pictures are taken unattended: message boxes are kept, not shown.
    merlux::Messages().SetRecording(true);
    if (argc < 3) {
        qWarning("usage: merlux-docshots OUTDIR EXAMPLESDIR");
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString examples = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    LoadLanguageFile(ProgramLangFolder(), kDefaultLanguageFile);
    LoadResult loaded = OpenProgrammingFile((examples + "/volmar3000.big").toStdString());
    // A load failure ends the program with its reason, so the rest of the code can assume a model.
    if (!loaded.Ok()) qFatal("%s", loaded.failure->reason.c_str());
    const Installation model = std::move(*loaded.installation);
    // One print context, made from the model and the version text, is shared by all four page
    // drawings.
    doc::PrintContext context = doc::MakePrintContext(model, VersionText());
    // Starts from the line LoopPlanLine gives for 1, 1. The loop then moves to any line of kind 1
    // that has a larger count. Only a strictly larger count takes over, so ties keep the earlier
    // line. For example, with counts 10 at the start and 12, 12 on two kind-1 lines, the first 12
    // wins. If no kind-1 line beats the start, the start line stays even when its own kind is not
    // 1.
    int line = doc::LoopPlanLine(model, 1, 1);
    for (int n = 1; n <= kLineCount; ++n) {
        if (model.LineAt(n).count > model.LineAt(line).count && model.LineAt(n).kind == 1) line = n;
    }

    // Each entry pairs a file name with a drawing callback. The callbacks capture context and line
    // by reference, and both outlive the render loop.
    const struct {
        const char* name;
        Drawing drawing;
    } pages[] = {
        {"print-cover.png", [&](draw::Canvas& c) { doc::PrintCoverSheet(c, context); }},
        {"print-loop-plan.png",
         [&](draw::Canvas& c) {
             doc::DrawLoopPlan(c, context, line, doc::LoopPlanStyle::Printed);
         }},
        {"print-build-up.png",
         [&](draw::Canvas& c) { doc::DrawPanelBuildUp(c, context, doc::BuildUpStyle::Printed); }},
        {"print-start-values.png", [&](draw::Canvas& c) { doc::PrintStartValues(c, context); }},
    };
    // Each drawing is rendered at kA4 size and saved under its name; a failed save is not
    // reported.
    for (const auto& p : pages) RenderDrawing(p.drawing, kA4, 100).save(out + "/" + p.name);

    // The settings come from an in-memory store.
    MemorySettingsStore store;
    AppSettings settings(store);
    QWidget host;
    DocWindowsHost h;
    // The host callbacks hand out the loaded model, an empty logo path and the version text. The
    // message handler drops every message.
    h.model = [&]() -> const Installation& { return model; };
    h.logoPath = [] { return std::string(); };
    h.versionText = [] { return VersionText(); };
    h.message = [](const QString&) {};
    DocWindows windows(settings, h, &host);
    // Two printer names and the chosen one are handed over before the print selection is made.
    windows.SetPrinters({{"Buero", "Technik"}, "Technik"});
    auto* print = windows.MakePrintSelection();
    // Clicks the "Komplett" option before Shoot, so the picture shows that choice.
    print->Option("Komplett")->click();
    Shoot(print, out + "/print-selection.png");
    // Opens on the same line the loop-plan page drew.
    auto* lines = windows.MakeLineOverview(line);
    // These windows are resized before Shoot shows them, so each grab has a fixed size.
    lines->resize(900, 700);
    Shoot(lines, out + "/print-line-overview.png");
    auto* buildUp = windows.MakeBuildUp();
    buildUp->resize(900, 700);
    Shoot(buildUp, out + "/print-build-up-window.png");
    auto* legend = windows.OpenLegend();
    legend->resize(760, 800);
    Shoot(legend, out + "/print-legend.png");
    return 0;
}
