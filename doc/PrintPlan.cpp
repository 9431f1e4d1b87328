// The print plan: sections in the window's order, then the loop plans.
#include "doc/PrintPlan.h"

#include <cstdio>

#include "base/LangText.h"
#include "doc/BuildUpPage.h"
#include "doc/CoverSheet.h"
#include "doc/DetectorListPrint.h"
#include "doc/LoopPlan.h"
#include "doc/StartValuesPage.h"
#include "doc/TablePrint.h"

namespace merlux::doc {

// Jobs follow a fixed order however the selection was set. Each ticked option adds one job and the
// texts option adds two. Then comes one loop-plan job per entry of `s.lines`.
std::vector<PrintJob> BuildPrintPlan(const PrintSelection& s, const Installation& m) {
    using O = Orientation;
    std::vector<PrintJob> jobs;
    if (s.cover) jobs.push_back({"Deckblatt", O::Portrait, PrintCoverSheet});
    if (s.buildUp) {
        jobs.push_back({LangText(744), O::Portrait, [](draw::Canvas& c, const PrintContext& x) {
                            DrawPanelBuildUp(c, x, BuildUpStyle::Printed);
                        }});
    }
    if (s.startValues) jobs.push_back({LangText(1094), O::Portrait, PrintStartValues});
    if (s.detectors) {
        // The detector list sets no title of its own; it is named after its option.
        const bool withText = s.withGroupText;
        // `withText` is copied into the lambda, so the job does not read `s` when it draws later.
        jobs.push_back(
            {LangText(678), O::Portrait, [withText](draw::Canvas& c, const PrintContext& x) {
                 PrintDetectorList(c, x, withText);
             }});
    }
    if (s.groupTable) jobs.push_back({LangText(793), O::Landscape, PrintGroupTable});
    if (s.controlLinks) jobs.push_back({LangText(806), O::Landscape, PrintControlLinkTable});
    if (s.outputs) jobs.push_back({LangText(202), O::Landscape, PrintOutputTable});
    if (s.texts) {
        // Both text tables get the same title; JobFileName's running number keeps their file names
        // apart.
        const std::string title = LangText(734) + " " + LangText(722);
        jobs.push_back({title, O::Landscape, PrintControlTexts});
        jobs.push_back({title, O::Landscape, PrintAlarmTexts});
    }
    if (s.legend) jobs.push_back({LangText(1215), O::Portrait, PrintSymbolLegend});
    // Numbers outside 1 to kLineCount are skipped; a line listed twice gets two jobs.
    for (int line : s.lines) {
        if (line < 1 || line > kLineCount) continue;
        // The value is worked out once here and captured by value, so drawing uses it as it stood
        // when the plan was built.
        const int shown = LoopPlanLine(m, line, 1);
        jobs.push_back(
            {LoopPlanTitle(line), O::Portrait, [shown](draw::Canvas& c, const PrintContext& x) {
                 DrawLoopPlan(c, x, shown, LoopPlanStyle::Printed);
             }});
    }
    return jobs;
}

std::string JobFileName(const PrintJob& job, int index) {
    char number[16];
    // Index 0 gives "01_" and index 11 gives "12_"; from index 99 the number has three digits
    // ("100_"), which the 16-byte buffer still holds.
    std::snprintf(number, sizeof number, "%02d_", index + 1);
    std::string name = number;
    for (char c : job.title) {
        // Characters below 0x20 are replaced, but bytes of 0x80 and up pass because the cast makes
        // them large; a title "A/B: C" becomes "A_B_ C".
        const bool unsafe = c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
                            c == '<' || c == '>' || c == '|' ||
                            static_cast<unsigned char>(c) < 0x20;
        name += unsafe ? '_' : c;
    }
    return name + ".pdf";
}

}  // namespace merlux::doc
