// PDF documentation driver: millimetres from the bottom-left corner of an A4 page.
#include "doc/PdfDocumentation.h"

#include <optional>

#include "base/LangText.h"
#include "base/Text.h"
#include "doc/CoverPicture.h"
#include "model/Decoders.h"

namespace merlux::doc {
namespace {

constexpr double kTop = 260;
constexpr double kBottom = 30;
constexpr double kLineStep = 4;
constexpr double kLeftMargin = 20;
constexpr int32_t kLeft = 1, kRight = 2, kCentre = 3;

std::string PageNumberText(const pdf::clsPDFCreator& pdf) {
    return LangText(1131) + " " + std::to_string(pdf.Pages());
}

std::string HeadText(const PdfDocumentationOptions& o) {
    return LangText(1134) + " " + o.VersionText + "  " + o.DateText;
}

void WriteCoverPage(pdf::clsPDFCreator& pdf, const Installation& m, bool logoLoaded,
                    const PdfDocumentationOptions& o) {
    pdf.StartPage();
    pdf.DrawText(185, 15, PageNumberText(pdf), "Fnt1", 12, kCentre, 0);
    pdf.DrawObject("Footers");
    pdf.DrawText(105, 270, "Volmar", "Fnt2", 48, kCentre, 0);
    pdf.DrawText(110, 250, LangText(1132), "Fnt2", 48, kCentre, 0);
    pdf.DrawText(130, 278, "\xC2\xAE", "Fnt2", 18, kCentre, 0);  // the registered sign
    pdf.SetTextHorizontalScaling(70);
    pdf.DrawText(200, 275, HeadText(o), "Fnt2", 8, kRight, 0);
    // Centred on x = 40 mm, a longer project name would run off the page and be lost:
    // such a name starts at the left text margin instead, and one too long for the
    // width between the margins is set smaller.
    const std::string project = LangText(1133) + " " + m.header.installationName;
    const double width = pdf.TextWidth(project, "Fnt2", 24);
    const double room = 210 - 2 * kLeftMargin;
    if (width > room) {
        pdf.DrawText(kLeftMargin, 120, project, "Fnt2", 24 * room / width, kLeft, 0);
    } else if (40 - width / 2 < kLeftMargin) {
        pdf.DrawText(kLeftMargin, 120, project, "Fnt2", 24, kLeft, 0);
    } else {
        pdf.DrawText(40, 120, project, "Fnt2", 24, kCentre, 0);
    }
    pdf.DrawText(50, 15, "VDS: 000 000", "Fnt2", 18, kRight, 0);
    pdf.SetTextHorizontalScaling(100);
    pdf.DrawImg("Img1", 40, 230, 140, 54);
    if (logoLoaded) pdf.DrawImg("Img2", 155, 290, 50, 10);
    pdf.EndPage();
}

}  // namespace

void WritePdfDetectorList(pdf::clsPDFCreator& pdf, const Installation& m, bool logoLoaded,
                          const PdfDocumentationOptions& o) {
    // The list is built once per file; a model that has none yet gets it built here.
    std::optional<Installation> built;
    const std::vector<DetectorRow>* list = &m.detectorList;
    if (list->empty() || list->front().group == 0) {
        built = m;
        BuildDetectorList(*built);
        list = &built->detectorList;
    }

    // The elements of the installation bound the rows; rows past the list count as "no
    // group". (The type-class total leaves out elements of uncounted types, which may
    // still stand in groups: bounded by it, the last rows of the list would be lost.)
    const int total = static_cast<int>(m.elements.size());
    const double x = kLeftMargin;
    double y = kTop;
    bool pageOpen = false;
    int previousGroup = -1;
    for (int row = 1; row <= total; ++row) {
        const DetectorRow empty{};
        const DetectorRow& entry = static_cast<size_t>(row) <= list->size()
                                       ? (*list)[static_cast<size_t>(row) - 1]
                                       : empty;
        const bool last = row == total;
        // A row without a group starts no page: otherwise every such row at the top of a
        // page would make a page of its own with nothing on it.
        if (y == kTop && entry.group != 0) {
            // The scaling is set inside the page: written before it, it would stand
            // between the file's objects.
            pdf.StartPage();
            pdf.SetTextHorizontalScaling(100);
            pageOpen = true;
            if (logoLoaded) pdf.DrawImg("Img2", 155, 290, 50, 10);
            pdf.SetTextHorizontalScaling(70);
            pdf.DrawText(200, 275, HeadText(o), "Fnt2", 8, kRight, 0);
            pdf.SetTextHorizontalScaling(120);
            pdf.DrawText(100, 275, LangText(1136), "Fnt2", 16, kCentre, 0);
            pdf.SetTextHorizontalScaling(100);
        }
        if (entry.group != 0) {
            const std::string group = Pad3(m.header.GroupNumber(entry.group));
            if (row == 1 || entry.group != previousGroup) {
                pdf.SetTextHorizontalScaling(120);
                y -= kLineStep;
                pdf.DrawText(x, y,
                             LangText(1137) + " " + group + " " + m.Group(entry.group).rawText,
                             "Fnt2", 12, kLeft, 0);
                y -= kLineStep;
                pdf.SetTextHorizontalScaling(100);
            }
            pdf.DrawText(x, y, group + "/" + Pad3(entry.element) + " " + entry.text, "Fnt2", 10,
                         kLeft, 0);
            y -= kLineStep;
            if (y < kBottom || last) y = kTop;
        }
        previousGroup = entry.group;
        if ((y == kTop || last) && pageOpen) {
            pdf.SetTextHorizontalScaling(100);
            pdf.DrawText(185, 15, PageNumberText(pdf), "Fnt1", 12, kCentre, 0);
            pdf.DrawObject("Footers");
            pdf.EndPage();
            pageOpen = false;
        }
        if (o.Progress) o.Progress(row, total);
    }
}

bool WritePdfDocumentation(pdf::clsPDFCreator& pdf, const Installation& m, const std::string& path,
                           const PdfDocumentationOptions& o) {
    pdf.SetTitle("Volmar " + LangText(1132) + ". " + LangText(1134) + " ");
    pdf.SetScaleMode(3);
    pdf.SetPaperSize(0);
    pdf.SetMargin(0);
    pdf.SetOrientation(1);
    pdf.SetEncodeASCII85(true);
    if (path.empty()) {
        pdf.InitPDFDocument();
    } else {
        std::string name = path;
        pdf.InitPDFFile(name);
    }
    // Pictures come from memory: nothing is written into the program folder.
    const bool logoLoaded = !o.LogoBmp.empty() && pdf.LoadImgFromBMPBytes("Img2", o.LogoBmp, 0);
    pdf.LoadFont("Fnt1", "Times New Roman", 1);
    pdf.LoadFont("Fnt2", "Arial", 1);
    pdf.LoadFont("Fnt3", "Courier New", 1);
    pdf.LoadFontStandard("Fnt4", "Courier New", 4);
    pdf.LoadImgFromBMPBytes("Img1", CoverPictureBmp(), 0);

    pdf.StartObject("Item1", 7);  // watermark on every page
    pdf.SetColorFill(-240);
    pdf.SetTextHorizontalScaling(120);
    pdf.DrawText(60, 40, "Merlux", "Fnt2", 200, kLeft, 60);
    pdf.SetColorFill(0);
    pdf.EndObject();

    WriteCoverPage(pdf, m, logoLoaded, o);
    WritePdfDetectorList(pdf, m, logoLoaded, o);

    // Written last, so every page's "Footers" shows the final page count.
    pdf.StartObject("Footers", 7);
    pdf.DrawText(200, 15, "von " + std::to_string(pdf.Pages()), "Fnt1", 12, kCentre, 0);
    pdf.EndObject();
    return pdf.ClosePDFFile();
}

}  // namespace merlux::doc
