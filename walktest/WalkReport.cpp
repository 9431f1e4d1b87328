// The walk-test report. The PDF is A4 portrait in millimetres: every page carries the head
// (installation, year, the visit with its technician, the coverage); the first page sums up,
// then each group has a page of its own, continued on the next when it is long.
#include "walktest/WalkReport.h"

#include "base/CodePage.h"
#include "base/Text.h"
#include "export/XlsxSheet.h"
#include "model/ElementTypes.h"
#include "walktest/WalkTexts.h"

namespace merlux::walktest {
namespace {

// These are millimetres on the A4 page. Rows run from kTop + 8 (258) down to kBottom, one kStep
// apart, and the head above them sits at 282, 274 and 269 with a rule at 265.
constexpr double kLeft = 15;
constexpr double kRight = 195;
constexpr double kTop = 250;
constexpr double kBottom = 22;
constexpr double kStep = 4.2;
constexpr double kSize = 8;
// Columns of the detector rows: address, type, text, status, tested at, technician.
constexpr double kX[6] = {15, 31, 43, 97, 150, 176};
// Each width stops short of the next column: 15 + 15 = 30 before 31, and 176 + 19 = 195 ends at
// kRight.
constexpr double kWidth[6] = {15, 11, 52, 51, 25, 19};

// Measures at kSize. Text that is too long drops whole code points, decoded first so no UTF-8
// sequence is cut, until the rest plus "..." fits; at worst only "..." is left.
std::string Fit(const pdf::clsPDFCreator& pdf, const std::string& text, const std::string& font,
                double width) {
    if (pdf.TextWidth(text, font, kSize) <= width) return text;
    std::u32string t = DecodeUtf8(text);
    while (!t.empty() && pdf.TextWidth(EncodeUtf8(t) + "...", font, kSize) > width) t.pop_back();
    return EncodeUtf8(t) + "...";
}

// Gives the visit's time, plus ", technician" when one is named; with no current visit it gives
// the no-visit text.
std::string VisitText(const Coverage& c) {
    if (!c.current) return Text(kTextNoVisit);
    return ShownTime(c.current->started) +
           (c.current->technician.empty() ? "" : ", " + c.current->technician);
}

std::string CountText(int tested, int total) {
    return std::to_string(tested) + " / " + std::to_string(total);
}

}  // namespace

// "2024-03-05 14:07:33" becomes "05.03.2024 14:07". A stamp shorter than 16 characters, ""
// included, comes back unchanged.
std::string ShownTime(const std::string& stamp) {
    if (stamp.size() < 16) return stamp;
    return stamp.substr(8, 2) + "." + stamp.substr(5, 2) + "." + stamp.substr(0, 4) + " " +
           stamp.substr(11, 5);
}

bool WriteReportPdf(pdf::clsPDFCreator& pdf, const std::string& path, const Coverage& c,
                    const ReportOptions& options) {
    pdf.SetPaperSize(0);
    pdf.SetOrientation(1);
    pdf.SetScaleMode(3);
    pdf.SetMargin(0);
    pdf.SetTitle(Text(kTextReportTitle));
    // An empty path takes InitPDFDocument instead of a file.
    if (path.empty()) {
        pdf.InitPDFDocument();
    } else {
        std::string name = path;
        pdf.InitPDFFile(name);
    }
    pdf.LoadFont("Fnt1", "Arial", 1);
    pdf.LoadFont("Fnt2", "Arial", 2);

    // page holds the open page's number from StartPage, or 0 when no page is open. y is the
    // baseline of the next line and falls down the page.
    int page = 0;
    double y = 0;
    // Draws "Page n" and the shared "Pages" object, which is filled in after the last page with "/
    // total" once pdf.Pages() is known.
    auto endPage = [&] {
        pdf.DrawText(kRight, 12, Text(kTextPage) + " " + std::to_string(page), "Fnt1", 8, 2, 0);
        pdf.DrawObject("Pages");
        pdf.EndPage();
        page = 0;
    };
    // Any open page is closed first, so callers never end pages themselves, and each new page
    // repeats the whole head.
    auto newPage = [&] {
        if (page) endPage();
        page = pdf.StartPage();
        pdf.DrawText(kLeft, 282, Text(kTextReportTitle), "Fnt2", 14, 1, 0);
        pdf.DrawText(kRight, 282,
                     LangText(1134) + " " + options.VersionText + "  " + options.DateText, "Fnt1",
                     8, 2, 0);
        pdf.DrawText(kLeft, 274,
                     Text(kTextInstallation) + " " + options.installation.Text() + "    " +
                         Text(kTextYear) + " " + std::to_string(c.year),
                     "Fnt1", 9, 1, 0);
        pdf.DrawText(kLeft, 269,
                     Text(kTextVisit) + " " + VisitText(c) + "    " + Text(kTextCoverage) + " " +
                         c.PercentText() + " (" + CountText(c.TestedDetectors(), c.Detectors()) +
                         ")",
                     "Fnt1", 9, 1, 0);
        pdf.SetLineWidth(0.2);
        pdf.MoveTo(kLeft, 265);
        pdf.LineTo(kRight, 265, pdf::kPaintStroke);
        y = kTop + 8;
    };
    // Opens a page when none is open or the rows would go below kBottom. At y 30, three rows need
    // 12.6 mm, and 17.4 is under 22, so a new page starts.
    auto room = [&](int rows) {
        if (!page || y - kStep * rows < kBottom) newPage();
    };
    auto heading = [&](const std::string& text) {
        // Asking for three rows of room keeps a heading from ending a page without a row under it.
        room(3);
        y -= kStep * 0.5;
        pdf.DrawText(kLeft, y, text, "Fnt2", 10, 1, 0);
        y -= kStep * 1.3;
    };
    // Empty cells are skipped, and every other cell is shortened to its column's width.
    auto row = [&](const std::string(&cells)[6], const std::string& font) {
        room(1);
        for (int k = 0; k < 6; ++k) {
            if (!cells[k].empty())
                pdf.DrawText(kX[k], y, Fit(pdf, cells[k], font, kWidth[k]), font, kSize, 1, 0);
        }
        y -= kStep;
    };
    const std::string heads[6] = {Text(kTextAddress), Text(kTextType),     Text(kTextText),
                                  Text(kTextStatus),  Text(kTextTestedAt), Text(kTextTechnician)};
    auto detectorRow = [&](const DetectorState& d) {
        const std::string cells[6] = {d.Address(),          ShortTypeName(d.type), d.text,
                                      StatusText(d.status), ShownTime(d.lastTest), d.technician};
        row(cells, "Fnt1");
    };
    auto recordRow = [&](const TestRecord& t, const std::string& status) {
        const std::string cells[6] = {AddressText(t.group, t.element),
                                      ShortTypeName(t.type),
                                      t.text,
                                      status,
                                      ShownTime(t.when),
                                      t.technician};
        row(cells, "Fnt1");
    };

    // The summary.
    newPage();
    heading(Text(kTextCoverage) + " " + c.PercentText());
    // Automatic and manual counts sit on one line each, with the count placed under the status
    // column.
    const std::string kinds[2][2] = {
        {Text(kTextAutomatic), CountText(c.automaticTested, c.automatic)},
        {Text(kTextManual), CountText(c.manualTested, c.manual)}};
    for (const auto& k : kinds) {
        pdf.DrawText(kLeft, y, k[0], "Fnt1", kSize + 1, 1, 0);
        pdf.DrawText(kX[3], y, k[1] + " " + Text(kTextTested), "Fnt1", kSize + 1, 1, 0);
        y -= kStep;
    }
    heading(Text(kTextVisits) + " " + std::to_string(c.year));
    // visitTests must hold one count per visit, matched to the visits by index.
    for (size_t i = 0; i < c.visits.size(); ++i) {
        const Visit& v = c.visits[i];
        std::string line = ShownTime(v.started) + "  " + v.technician + "  " +
                           std::to_string(c.visitTests[i]) + " " + Text(kTextTested);
        // A visit with a clock offset shows it in minutes after its count.
        if (v.clockOffsetMinutes) {
            line += "  (" + Text(kTextClock) + " " + std::to_string(*v.clockOffsetMinutes) + ")";
        }
        room(1);
        pdf.DrawText(kLeft, y, Fit(pdf, line, "Fnt1", kRight - kLeft), "Fnt1", kSize, 1, 0);
        y -= kStep;
    }
    if (c.visits.empty()) {
        pdf.DrawText(kLeft, y, Text(kTextNoVisit), "Fnt1", kSize, 1, 0);
        y -= kStep;
    }
    room(1);
    pdf.DrawText(kLeft, y, Text(kTextRemainingVisits) + " " + std::to_string(c.remainingVisits),
                 "Fnt1", kSize, 1, 0);
    y -= kStep;
    // Each of these lists is drawn only when it has entries, with its own heading and column
    // heads.
    if (!c.dueNext.empty()) {
        heading(Text(kTextDueNext));
        row(heads, "Fnt2");
        for (const DetectorState& d : c.dueNext) detectorRow(d);
    }
    if (!c.vanished.empty()) {
        heading(Text(kTextVanished));
        row(heads, "Fnt2");
        for (const TestRecord& t : c.vanished) recordRow(t, Text(kTextVanished));
    }
    if (!c.unknown.empty()) {
        heading(Text(kTextUnknown));
        row(heads, "Fnt2");
        for (const TestRecord& t : c.unknown) recordRow(t, Text(kTextUnknownElement));
    }

    // A page per group.
    for (const GroupState& g : c.groups) {
        // Every group starts a new page, so the summary and a group never share one.
        newPage();
        const std::string title = Text(kTextGroup) + " " + Pad3(g.group) + "  " + g.text + "    " +
                                  CountText(g.Tested(), static_cast<int>(g.detectors.size())) +
                                  " " + Text(kTextTested);
        heading(title);
        row(heads, "Fnt2");
        for (const DetectorState& d : g.detectors) {
            // This check is made here rather than left to row(), so a continuation page repeats
            // the group title and column heads before its rows.
            if (y - kStep < kBottom) {
                newPage();
                heading(title);
                row(heads, "Fnt2");
            }
            detectorRow(d);
        }
    }
    // The last page is still open here, since the summary always opened one.
    endPage();
    // The "Pages" object drawn on every page gets its content now: "/ " followed by the total,
    // shown under each page's number.
    pdf.StartObject("Pages", 0);
    pdf.DrawText(kRight, 8, "/ " + std::to_string(pdf.Pages()), "Fnt1", 8, 2, 0);
    pdf.EndObject();
    return pdf.ClosePDFFile();
}

std::string WriteReportXlsx(const std::string& path, const Coverage& c,
                            const ReportOptions& options) {
    XlsxSheet sheet;
    // Row 1 holds the title, installation, year and date, and row 2 the visit and coverage. Row 3
    // stays empty and the column heads take row 4.
    int r = 1;
    sheet.SetCell(r, 1, Text(kTextReportTitle), true, 1);
    sheet.SetCell(r, 2, options.installation.Text(), true, 1);
    sheet.SetCell(r, 3, Text(kTextYear) + " " + std::to_string(c.year), true, 1);
    sheet.SetCell(r, 4, options.DateText, false, 1);
    ++r;
    sheet.SetCell(r, 1, Text(kTextVisit), false, 1);
    sheet.SetCell(r, 2, VisitText(c), false, 1);
    sheet.SetCell(r, 3, Text(kTextCoverage), false, 1);
    sheet.SetCell(r, 4,
                  c.PercentText() + " (" + CountText(c.TestedDetectors(), c.Detectors()) + ")",
                  false, 1);
    r += 2;
    const std::string heads[7] = {Text(kTextGroup),     Text(kTextAddress), Text(kTextType),
                                  Text(kTextText),      Text(kTextStatus),  Text(kTextTestedAt),
                                  Text(kTextTechnician)};
    for (int k = 0; k < 7; ++k) sheet.SetCell(r, k + 1, heads[k], true, 1);
    // put moves to the next row before writing, so the first detector lands on row 5.
    auto put = [&](long group, const std::string& address, int type, const std::string& text,
                   const std::string& status, const std::string& when, const std::string& who) {
        ++r;
        const std::string cells[7] = {Pad3(group),     address, ShortTypeName(type), text, status,
                                      ShownTime(when), who};
        for (int k = 0; k < 7; ++k) sheet.SetCell(r, k + 1, cells[k], false, 1);
    };
    // Rows go group by group in the coverage's order, then come the vanished and unknown tests
    // with their status word in the status column.
    for (const GroupState& g : c.groups) {
        for (const DetectorState& d : g.detectors) {
            put(g.group, d.Address(), d.type, d.text, StatusText(d.status), d.lastTest,
                d.technician);
        }
    }
    for (const TestRecord& t : c.vanished) {
        put(t.group, AddressText(t.group, t.element), t.type, t.text, Text(kTextVanished), t.when,
            t.technician);
    }
    for (const TestRecord& t : c.unknown) {
        put(t.group, AddressText(t.group, t.element), t.type, t.text, Text(kTextUnknownElement),
            t.when, t.technician);
    }
    // The widths follow the seven columns: group to type, then text, status, and finally tested-at
    // and technician.
    sheet.SetColumnWidth(1, 3, 14);
    sheet.SetColumnWidth(4, 4, 40);
    sheet.SetColumnWidth(5, 5, 34);
    sheet.SetColumnWidth(6, 7, 18);
    return sheet.Write(path);
}

}  // namespace merlux::walktest
