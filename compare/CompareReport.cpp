// Report lines of a comparison, and their text and PDF forms. The PDF is A4 portrait in
// millimetres: a head with the two files, then one row a change in five columns; a value
// too wide for its column wraps onto further rows.
#include "compare/CompareReport.h"

#include <algorithm>

#include "base/CodePage.h"
#include "base/LangText.h"
#include "compare/CompareTexts.h"

namespace merlux::compare {
namespace {

// A heading line carries only its kind and its text.
ReportLine Heading(ReportLine::Kind kind, std::string text) {
    ReportLine r;
    r.kind = kind;
    r.heading = std::move(text);
    return r;
}

ReportLine ChangeLine(const Change& c) {
    ReportLine r;
    r.kind = ReportLine::Kind::Change;
    // The line keeps a pointer to the change, so it is valid only as long as the Comparison lives.
    r.change = &c;
    if (c.section == Section::Elements) {
        r.where = LangText(kTextPos) + " " + std::to_string(c.Pos());
    }
    r.item = c.item;
    // A changed value is named by its field, and so is a changed text other than an
    // element's own; every other kind of change by its kind.
    const bool byField =
        !c.field.empty() && (c.kind == ChangeKind::Changed ||
                             (c.kind == ChangeKind::Renamed && c.field != LangText(kTextText)));
    r.what = byField ? c.field : KindText(c.kind);
    r.before = c.before;
    r.after = c.after;
    return r;
}

}  // namespace

// A section heading is added whenever the section differs from the previous change's section, and
// within Elements a group heading whenever the line changes. Resetting line to -1 gives the first
// element change of each section its group heading. Changes are expected grouped by section and
// line; a section that appeared again later would get a second heading.
std::vector<ReportLine> ReportLines(const Comparison& c) {
    std::vector<ReportLine> lines;
    const Section* section = nullptr;
    int line = -1;
    for (const Change& ch : c.changes) {
        if (!section || *section != ch.section) {
            section = &ch.section;
            lines.push_back(Heading(ReportLine::Kind::Section, SectionTitle(ch.section)));
            line = -1;
        }
        if (ch.section == Section::Elements && ch.Line() != line) {
            line = ch.Line();
            lines.push_back(Heading(ReportLine::Kind::Group, LineHeading(line)));
        }
        lines.push_back(ChangeLine(ch));
    }
    return lines;
}

std::string CompareText(const Comparison& c, const std::string& nameA, const std::string& nameB) {
    std::string out = LangText(kTextCompareTitle) + "\n" + LangText(kTextFileA) + " " + nameA +
                      "\n" + LangText(kTextFileB) + " " + nameB + "\n";
    // An equal comparison gets only the head and the equal text, without a change count.
    if (c.Equal()) return out + "\n" + LangText(kTextEqual) + "\n";
    for (const ReportLine& r : ReportLines(c)) {
        switch (r.kind) {
            case ReportLine::Kind::Section:
                out += "\n" + r.heading + "\n";
                break;
            case ReportLine::Kind::Group:
                out += "  " + r.heading + "\n";
                break;
            case ReportLine::Kind::Change: {
                // Element changes are indented one step deeper, under their group heading.
                std::string s = r.change->section == Section::Elements ? "    " : "  ";
                if (!r.where.empty()) s += r.where + "  ";
                if (!r.item.empty()) s += r.item + "  ";
                s += r.what + ":";
                // Added changes show only the new value, removed changes only the old one, and
                // every other kind shows old -> new.
                if (r.change->kind == ChangeKind::Added) {
                    s += " " + r.after;
                } else if (r.change->kind == ChangeKind::Removed) {
                    s += " " + r.before;
                } else {
                    s += " " + r.before + " -> " + r.after;
                }
                out += s + "\n";
                break;
            }
        }
    }
    // This counts changes, not report lines; headings are not included.
    out += "\n" + LangText(kTextChangeCount) + " " + std::to_string(c.changes.size()) + "\n";
    return out;
}

namespace {

constexpr double kLeft = 15;
// The first row's baseline lies below the head rule drawn at 268 mm; kBottom is the lowest
// baseline allowed and kStep is the row pitch.
constexpr double kTop = 262;
constexpr double kBottom = 25;
constexpr double kStep = 3.6;
constexpr double kSize = 7.5;
// Columns: where, item, what, before, after (x and width in mm).
constexpr double kX[5] = {15, 33, 66, 97, 147};
// Each column ends before the next one starts; 15 + 17 = 32 < 33, for example.
constexpr double kWidth[5] = {17, 32, 30, 49, 48};

// `text` in rows no wider than `width` mm: broken after the last blank that fits, or
// inside a word when none does.
std::vector<std::string> Wrap(const pdf::clsPDFCreator& pdf, const std::string& text,
                              const std::string& font, double width) {
    std::vector<std::string> rows;
    std::u32string rest = DecodeUtf8(text);
    while (!rest.empty()) {
        // The prefix is shortened one character at a time until it fits, but never below one
        // character, so each pass consumes text even when a single character is too wide.
        size_t fit = rest.size();
        while (fit > 1 && pdf.TextWidth(EncodeUtf8(rest.substr(0, fit)), font, kSize) > width)
            --fit;
        if (fit < rest.size()) {
            const size_t blank = rest.substr(0, fit).find_last_of(U' ');
            // When the text was cut, the break moves to just after the last blank. A blank at
            // position 0 is ignored, because it would leave an empty row. Example: "ab cd" with
            // "ab c" fitting gives fit 4, blank 2, fit 3, so the row is "ab" and "cd" remains.
            if (blank != std::u32string::npos && blank > 0) fit = blank + 1;
        }
        std::u32string row = rest.substr(0, fit);
        while (!row.empty() && row.back() == U' ') row.pop_back();
        rows.push_back(EncodeUtf8(row));
        rest.erase(0, fit);
    }
    // An empty cell still gives one empty row, so each column counts at least one row.
    if (rows.empty()) rows.emplace_back();
    return rows;
}

}  // namespace

bool WriteComparePdf(pdf::clsPDFCreator& pdf, const std::string& path, const Comparison& c,
                     const ComparePdfOptions& options) {
    pdf.SetPaperSize(0);
    pdf.SetOrientation(1);
    pdf.SetScaleMode(3);
    pdf.SetMargin(0);
    pdf.SetTitle(LangText(kTextCompareTitle));
    // Without a path the document is started with InitPDFDocument instead of a named file.
    if (path.empty()) {
        pdf.InitPDFDocument();
    } else {
        std::string name = path;
        pdf.InitPDFFile(name);
    }
    pdf.LoadFont("Fnt1", "Arial", 1);
    pdf.LoadFont("Fnt2", "Arial", 2);

    double y = 0;
    int page = 0;
    // Each page draws its number and the shared "Pages" object; page 0 then marks that no page is
    // open.
    auto endPage = [&] {
        pdf.DrawText(195, 12, LangText(kTextPage) + " " + std::to_string(page), "Fnt1", 8, 2, 0);
        pdf.DrawObject("Pages");
        pdf.EndPage();
        page = 0;
    };
    // Closes any open page, draws the head with title, version, date and both file names, and
    // resets y to kTop.
    auto newPage = [&] {
        if (page) endPage();
        page = pdf.StartPage();
        pdf.DrawText(kLeft, 282, LangText(kTextCompareTitle), "Fnt2", 14, 1, 0);
        pdf.DrawText(195, 282, LangText(1134) + " " + options.VersionText + "  " + options.DateText,
                     "Fnt1", 8, 2, 0);
        pdf.DrawText(kLeft, 275, LangText(kTextFileA) + " " + options.nameA, "Fnt1", 8, 1, 0);
        pdf.DrawText(kLeft, 271, LangText(kTextFileB) + " " + options.nameB, "Fnt1", 8, 1, 0);
        pdf.SetLineWidth(0.2);
        pdf.MoveTo(kLeft, 268);
        pdf.LineTo(195, 268, pdf::kPaintStroke);
        y = kTop;
    };
    // Rows that must stay together start a new page when they do not fit.
    auto room = [&](int rows) {
        // A new page is started when none is open or when the rows would go below kBottom.
        if (!page || y - kStep * rows < kBottom) newPage();
    };

    newPage();
    if (c.Equal()) {
        pdf.DrawText(kLeft, y, LangText(kTextEqual), "Fnt2", 10, 1, 0);
    }
    bool columnHeads = false;
    for (const ReportLine& r : ReportLines(c)) {
        switch (r.kind) {
            case ReportLine::Kind::Section:
                room(4);
                y -= kStep * 0.6;
                pdf.DrawText(kLeft, y, r.heading, "Fnt2", 10, 1, 0);
                y -= kStep * 1.4;
                // Column heads are deferred to the first change, and room counts them with it, so
                // they never stand alone at the foot of a page.
                columnHeads = true;
                break;
            case ReportLine::Kind::Group:
                room(3);
                pdf.DrawText(kLeft, y, r.heading, "Fnt2", kSize, 1, 0);
                y -= kStep;
                break;
            case ReportLine::Kind::Change: {
                const std::string cells[5] = {r.where, r.item, r.what, r.before, r.after};
                std::vector<std::string> wrapped[5];
                size_t rows = 1;
                for (int k = 0; k < 5; ++k) {
                    wrapped[k] = Wrap(pdf, cells[k], "Fnt1", kWidth[k]);
                    rows = std::max(rows, wrapped[k].size());
                }
                // The whole wrapped change, plus its column heads if due, is kept on one page.
                room(static_cast<int>(rows) + (columnHeads ? 1 : 0));
                if (columnHeads) {
                    pdf.DrawText(kX[3], y, LangText(kTextBefore), "Fnt2", kSize, 1, 0);
                    pdf.DrawText(kX[4], y, LangText(kTextAfter), "Fnt2", kSize, 1, 0);
                    y -= kStep;
                    columnHeads = false;
                }
                for (size_t row = 0; row < rows; ++row) {
                    for (int k = 0; k < 5; ++k) {
                        // Cells with fewer rows leave their column blank in the later rows.
                        if (row < wrapped[k].size()) {
                            pdf.DrawText(kX[k], y, wrapped[k][row], "Fnt1", kSize, 1, 0);
                        }
                    }
                    y -= kStep;
                }
                break;
            }
        }
    }
    endPage();
    // Defined after the last page, when Pages() holds the final count; each page drew this object
    // by name in endPage.
    pdf.StartObject("Pages", 0);
    pdf.DrawText(195, 8, "/ " + std::to_string(pdf.Pages()), "Fnt1", 8, 2, 0);
    pdf.EndObject();
    // The result of closing the PDF is the function's result.
    return pdf.ClosePDFFile();
}

}  // namespace merlux::compare
