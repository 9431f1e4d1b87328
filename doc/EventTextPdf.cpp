// Event-text PDF layout: lines from y = 260 mm down in 4 mm steps, a new page below 30 mm;
// the page count is a form object drawn on every page and written after the last one.
#include "doc/EventTextPdf.h"

#include "base/LangText.h"

namespace merlux::doc {
namespace {

constexpr double kTop = 260;
constexpr double kBottom = 30;
constexpr double kLineStep = 4;

// Each separator ends one line, so an empty text gives one empty line and a trailing separator
// gives an empty last line. For example, "a\r\nb\r\n" gives "a", "b", "". In LF mode, "a\r\nb"
// gives "a\r" and "b", and the erase then leaves "a".
std::vector<std::string> SplitLines(const std::string& text, bool atLineFeeds) {
    const std::string separator = atLineFeeds ? "\n" : "\r\n";
    std::vector<std::string> lines;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(separator, from);
        std::string line =
            text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        // Stray line ends inside a line would print as unknown characters.
        std::erase(line, '\n');
        std::erase(line, '\r');
        lines.push_back(std::move(line));
        if (at == std::string::npos) break;
        from = at + separator.size();
    }
    return lines;
}

}  // namespace

bool WriteEventTextPdf(pdf::clsPDFCreator& pdf, const std::string& path, const std::string& text,
                       const EventTextPdfOptions& options) {
    pdf.SetPaperSize(0);
    pdf.SetOrientation(1);
    pdf.SetScaleMode(3);
    pdf.SetMargin(0);
    pdf.SetTitle("Volmar " + LangText(1132) + ". " + LangText(1134) + " ");
    if (path.empty()) {
        pdf.InitPDFDocument();
    } else {
        std::string name = path;
        pdf.InitPDFFile(name);
    }
    pdf.LoadFont("Fnt1", "Times New Roman", 1);
    pdf.LoadFont("Fnt2", "Arial", 1);
    pdf.LoadFont("Fnt3", "Courier New", 1);
    const bool logo =
        !options.LogoBmp.empty() && pdf.LoadImgFromBMPBytes("Img2", options.LogoBmp, 0);

    const std::vector<std::string> lines = SplitLines(text, options.SplitAtLineFeeds);
    double y = kTop;
    int page = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // y only ever takes the values kTop minus whole multiples of 4, which are exact in a
        // double. The comparison therefore reliably finds the first line of each page.
        if (y == kTop) {
            // The number StartPage returns is kept for this page's footer.
            page = pdf.StartPage();
            if (logo) pdf.DrawImg("Img2", 155, 290, 50, 10);
            pdf.SetTextHorizontalScaling(70);
            pdf.DrawText(200, 275,
                         LangText(1134) + " " + options.VersionText + "  " + options.DateText,
                         "Fnt2", 8, 2, 0);
            pdf.SetTextHorizontalScaling(120);
            pdf.DrawText(100, 275, LangText(619), "Fnt2", 12, 3, 0);
            pdf.SetTextHorizontalScaling(100);
        }
        pdf.DrawText(20, y, lines[i], "Fnt2", 8, 1, 0);
        y -= kLineStep;
        // After k lines, y is 260 - 4k, which first falls below 30 at k = 58, so a full page holds
        // 58 lines. SplitLines always returns at least one line, so even an empty text yields one
        // page with its head and footer.
        if (y < kBottom || i + 1 == lines.size()) {
            // The page number at x 185 and the "/" plus total written into "Footers" at x 200 sit
            // side by side on the footer line.
            pdf.DrawText(185, 15, LangText(1131) + " " + std::to_string(page), "Fnt1", 12, 3, 0);
            pdf.DrawObject("Footers");
            pdf.EndPage();
            y = kTop;
        }
    }
    pdf.StartObject("Footers", 0);
    pdf.DrawText(200, 15, "/" + std::to_string(pdf.Pages()), "Fnt1", 12, 3, 0);
    pdf.EndObject();
    // The result is whatever ClosePDFFile reports.
    return pdf.ClosePDFFile();
}

}  // namespace merlux::doc
