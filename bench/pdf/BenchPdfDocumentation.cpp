// The PDF documentation of the largest installation a programming file holds (the
// example examples/maximal.big: 3048 elements in 255 groups), built in memory, beside the
// same document written through libharu (no compression, standard fonts) as the measure
// of a general-purpose writer. The run ends with the ratio of the two medians; the goal
// is a ratio of at most 1.
#include <benchmark/benchmark.h>
#include <hpdf.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "base/CodePage.h"
#include "base/LangText.h"
#include "base/Text.h"
#include "doc/CoverPicture.h"
#include "doc/PdfDocumentation.h"
#include "model/Decoders.h"
#include "model/ProgrammingFile.h"
#include "pdf/BmpReader.h"

namespace {

using namespace merlux;

// Every text the documentation prints, as the German language library has them.
void SetDocumentationTexts() {
    // The numbers are the text ids that the documentation writer and the libharu copy below look
    // up through LangText. Both benchmarks set them first, so both print the same words.
    for (const auto& [n, t] :
         std::initializer_list<std::pair<int, const char*>>{{1131, "Seite"},
                                                            {1132, "Dokumentation"},
                                                            {1133, "Projekt:"},
                                                            {1134, "Merlux Version"},
                                                            {1136, "Melderliste"},
                                                            {1137, "Meldergruppe"}}) {
        LangTexts().Set(n, t);
    }
}

// Loads the example and builds its detector list once, in a function-local static. The
// installation is copied out of the const load result because BuildDetectorList changes it. If the
// load fails, the result is nullptr, so each benchmark skips with an error instead of
// dereferencing.
const Installation* Maximal() {
    static const std::optional<Installation> m = []() -> std::optional<Installation> {
        const LoadResult loaded = OpenProgrammingFile(std::filesystem::path(MERLUX_SOURCE_DIR) /
                                                      "examples" / "maximal.big");
        if (!loaded.Ok()) return std::nullopt;
        Installation i = *loaded.installation;
        BuildDetectorList(i);
        return i;
    }();
    return m ? &*m : nullptr;
}

// The version and date texts are fixed, so every run writes the same header text.
doc::PdfDocumentationOptions Options() {
    doc::PdfDocumentationOptions options;
    options.VersionText = "4.0.4";
    options.DateText = "02.01.2026";
    return options;
}

// The page count and byte count kept after the loop come from the last iteration. They are
// reported as counters so the two writers' outputs can be compared.
void BM_PdfDocumentationMaximal(benchmark::State& state) {
    SetDocumentationTexts();
    const Installation* m = Maximal();
    if (m == nullptr) {
        state.SkipWithError("examples/maximal.big did not load");
        return;
    }
    const doc::PdfDocumentationOptions options = Options();
    int pages = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        // A new writer each iteration makes every iteration build a whole document. The clock
        // lambda returns a fixed time, so the creation date cannot vary between runs.
        pdf::clsPDFCreator writer([] { return pdf::PdfDateTime{2026, 1, 2, 3, 4, 5}; });
        doc::WritePdfDocumentation(writer, *m, "", options);
        pages = writer.Pages();
        bytes = writer.Output().size();
        // Handing the output buffer to DoNotOptimize keeps the writing from being optimised away.
        benchmark::DoNotOptimize(writer.Output().data());
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PdfDocumentationMaximal)->Unit(benchmark::kMillisecond);

// The same pages through libharu: cover texts and picture, the watermark on every page
// (libharu has no form objects, so it is drawn on each), the detector pages with the same
// page breaks, and "von N" added to every page at the end.
class Haru {
  public:
    // Compression is switched off to match the uncompressed output it is measured against. Both
    // standard fonts use WinAnsiEncoding, which is why Text converts every string from UTF-8 to
    // code page 1252 first.
    Haru() : doc_(HPDF_New(nullptr, nullptr)) {
        HPDF_SetCompressionMode(doc_, HPDF_COMP_NONE);
        times_ = HPDF_GetFont(doc_, "Times-Roman", "WinAnsiEncoding");
        helvetica_ = HPDF_GetFont(doc_, "Helvetica", "WinAnsiEncoding");
    }
    // HPDF_Free releases the document together with the pages, fonts and images libharu created in
    // it.
    ~Haru() { HPDF_Free(doc_); }

    // Loads the samples as a raw grey image. It must run before DrawPicture, because picture_
    // starts as nullptr.
    void Picture(const pdf::BmpImage& img) {
        picture_ = HPDF_LoadRawImageFromMem(doc_, img.Samples.data(), img.Width, img.Height,
                                            HPDF_CS_DEVICE_GRAY, img.BitsPerPixel);
    }
    // Adds an A4 page in points (595.2 x 842) and makes it the target of every later call. It
    // draws the light grey watermark, rotated 60 degrees at 120 % scaling, and then resets the
    // fill to black. The scaling is left at 120 %, so callers set their own with Scaling
    // afterwards.
    void StartPage() {
        page_ = HPDF_AddPage(doc_);
        HPDF_Page_SetWidth(page_, 595.2f);
        HPDF_Page_SetHeight(page_, 842);
        HPDF_Page_SetGrayFill(page_, 240.0f / 255);
        HPDF_Page_SetHorizontalScalling(page_, 120);
        // Converts 60 degrees to radians, about 1.047, for the text matrix in Text.
        const double a = 60 * M_PI / 180;
        Text(60, 40, "Merlux", helvetica_, 200, 1, static_cast<float>(a));
        HPDF_Page_SetGrayFill(page_, 0);
    }
    // Applies to page_ only, so after each StartPage it must be set again.
    void Scaling(float percent) { HPDF_Page_SetHorizontalScalling(page_, percent); }
    // x, y in millimetres; alignment 2 right, 3 centre.
    void Text(double x, double y, const std::string& utf8, HPDF_Font font, float size,
              int alignment, float angle = 0) {
        // The standard fonts are WinAnsi-encoded, so UTF-8 input such as the registered sign on
        // the cover is converted before its width is measured.
        const std::string text = Utf8ToCp1252(utf8);
        HPDF_Page_SetFontAndSize(page_, font, size);
        // Converts millimetres to points: for example, x = 200 mm gives 200 * 72 / 25.4, about
        // 566.9 pt.
        float px = static_cast<float>(x * 72 / 25.4);
        // The width is measured after SetFontAndSize because it depends on font and size. For a 40
        // pt wide text at 566.9 pt, right alignment (2) starts it at 526.9 pt and centring (3) at
        // 546.9 pt. Alignment 1 leaves x unchanged.
        if (alignment != 1) {
            const float w = HPDF_Page_TextWidth(page_, text.c_str());
            px -= alignment == 2 ? w : w / 2;
        }
        const auto py = static_cast<float>(y * 72 / 25.4);
        HPDF_Page_BeginText(page_);
        // A rotation matrix (cos, sin, -sin, cos) with the origin at px, py turns the text about
        // its start point. Unrotated text only moves the text position.
        if (angle != 0) {
            HPDF_Page_SetTextMatrix(page_, std::cos(angle), std::sin(angle), -std::sin(angle),
                                    std::cos(angle), px, py);
        } else {
            HPDF_Page_MoveTextPos(page_, px, py);
        }
        HPDF_Page_ShowText(page_, text.c_str());
        HPDF_Page_EndText(page_);
    }
    // Places the cover picture 40 mm from the left, with its bottom at 176 mm so its top is at 230
    // mm. It is 140 mm wide and 54 mm high.
    void DrawPicture() {
        HPDF_Page_DrawImage(page_, picture_, 40 * 72 / 25.4f, (230 - 54) * 72 / 25.4f,
                            140 * 72 / 25.4f, 54 * 72 / 25.4f);
    }
    // The total is known only after the last page, so this walks back over every page to add "von
    // N". Afterwards page_ points at the last page.
    void Footers(int pages) {
        for (int p = 0; p < pages; ++p) {
            page_ = HPDF_GetPageByIndex(doc_, static_cast<HPDF_UINT>(p));
            Text(200, 15, "von " + std::to_string(pages), times_, 12, 3);
        }
    }
    // Writes the document to libharu's memory stream, then copies it into out. The returned size
    // is the byte count that ReadFromStream reports it read.
    size_t Save(std::string& out) {
        HPDF_SaveToStream(doc_);
        HPDF_UINT32 size = HPDF_GetStreamSize(doc_);
        out.resize(size);
        HPDF_ReadFromStream(doc_, reinterpret_cast<HPDF_BYTE*>(out.data()), &size);
        return size;
    }

    // Owned by this object and freed in the destructor; Haru is not meant to be copied, since both
    // copies would free it.
    HPDF_Doc doc_;
    // The page that Text, Scaling and DrawPicture draw on. StartPage and Footers move it.
    HPDF_Page page_ = nullptr;
    HPDF_Font times_, helvetica_;
    HPDF_Image picture_ = nullptr;
};

// Mirrors the writer's layout by hand: a cover page, then detector pages. Each detector page has
// the same header line and title and a page number written when the page closes.
void BM_PdfDocumentationMaximalLibharu(benchmark::State& state) {
    SetDocumentationTexts();
    const Installation* m = Maximal();
    if (m == nullptr) {
        state.SkipWithError("examples/maximal.big did not load");
        return;
    }
    const doc::PdfDocumentationOptions o = Options();
    // The header line is built once, outside the timed loop, because it is the same on every page.
    const std::string head = LangText(1134) + " " + o.VersionText + "  " + o.DateText;
    std::string out;
    int pages = 0;
    for (auto _ : state) {
        // A new document each iteration. Reading the cover bitmap is also inside the loop, so it
        // is part of the timed work.
        Haru h;
        const pdf::BmpResult cover = pdf::ReadBmp(doc::CoverPictureBmp(), 1);
        h.Picture(cover.Image);
        h.StartPage();
        pages = 1;
        h.Text(185, 15, LangText(1131) + " 1", h.times_, 12, 3);
        h.Text(105, 270, "Volmar", h.helvetica_, 48, 3);
        h.Text(110, 250, LangText(1132), h.helvetica_, 48, 3);
        h.Text(130, 278, "\xC2\xAE", h.helvetica_, 18, 3);
        h.Scaling(70);
        h.Text(200, 275, head, h.helvetica_, 8, 2);
        h.Text(40, 120, LangText(1133) + " " + m->header.installationName, h.helvetica_, 24, 3);
        h.Text(50, 15, "VDS: 000 000", h.helvetica_, 18, 2);
        h.Scaling(100);
        h.DrawPicture();

        // Walks one row per element. Rows past the end of the detector list get an empty row with
        // group 0, which prints nothing but can still close the last page.
        const auto& list = m->detectorList;
        const int total = static_cast<int>(m->elements.size());
        // 260 mm is both the first line on a page and the marker for "start a new page": lines are
        // only printed with y below it, and resetting y to 260 closes a page.
        double y = 260;
        bool open = false;
        int previous = -1;
        for (int row = 1; row <= total; ++row) {
            const DetectorRow empty{};
            const DetectorRow& e = static_cast<size_t>(row) <= list.size()
                                       ? list[static_cast<size_t>(row) - 1]
                                       : empty;
            // The last row closes its page even when y is still far from the bottom margin.
            const bool last = row == total;
            // A new page starts only when the previous one was closed and this row has something
            // to print, so trailing empty rows add no page.
            if (y == 260 && e.group != 0) {
                h.StartPage();
                ++pages;
                open = true;
                h.Scaling(70);
                h.Text(200, 275, head, h.helvetica_, 8, 2);
                h.Scaling(120);
                h.Text(100, 275, LangText(1136), h.helvetica_, 16, 3);
                h.Scaling(100);
            }
            if (e.group != 0) {
                const std::string group = Pad3(m->header.GroupNumber(e.group));
                // A group heading comes before the first row and at each change of group. It takes
                // two 4 mm steps on top of the row's own step.
                if (row == 1 || e.group != previous) {
                    h.Scaling(120);
                    y -= 4;
                    h.Text(20, y, LangText(1137) + " " + group + " " + m->Group(e.group).rawText,
                           h.helvetica_, 12, 1);
                    y -= 4;
                    h.Scaling(100);
                }
                h.Text(20, y, group + "/" + Pad3(e.element) + " " + e.text, h.helvetica_, 10, 1);
                y -= 4;
                // Without headings a page holds 58 rows: after 58 steps y is 260 - 232 = 28, which
                // is below 30, so the page closes.
                if (y < 30 || last) y = 260;
            }
            previous = e.group;
            // open ensures each detector page gets its number exactly once and the cover page
            // (numbered before the loop) gets none here.
            if ((y == 260 || last) && open) {
                h.Scaling(100);
                h.Text(185, 15, LangText(1131) + " " + std::to_string(pages), h.times_, 12, 3);
                open = false;
            }
        }
        // Adds "von N" to every page, cover included, once the page count is final.
        h.Footers(pages);
        // The saved size passes through DoNotOptimize so saving cannot be dropped. out also keeps
        // the bytes for the counter.
        benchmark::DoNotOptimize(h.Save(out));
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_PdfDocumentationMaximalLibharu)->Unit(benchmark::kMillisecond);

// Keeps the median (or, without repetitions, the single result) of every benchmark, so
// that the run can end with the ratio of ours to libharu's.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Records CPU and real time per function name, for median aggregates and for plain iteration
    // runs. A later run with the same name replaces an earlier value, then the console output goes
    // on as usual.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (median || r.run_type == Run::RT_Iteration) {
                cpu_[r.run_name.function_name] = r.GetAdjustedCPUTime();
                real_[r.run_name.function_name] = r.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints nothing unless both benchmarks ran and libharu's CPU time is positive, so no division
    // by zero occurs. For example, 12 ms against 16 ms prints 0.75.
    void PrintRatio() const {
        const std::string ours = "BM_PdfDocumentationMaximal";
        const std::string haru = "BM_PdfDocumentationMaximalLibharu";
        if (!cpu_.contains(ours) || !cpu_.contains(haru) || cpu_.at(haru) <= 0) return;
        std::printf(
            "PDF documentation ours / libharu: %.2f (CPU time), %.2f (real time); goal <= 1.0\n",
            cpu_.at(ours) / cpu_.at(haru), real_.at(ours) / real_.at(haru));
    }

  private:
    // Keyed by benchmark function name, without arguments or aggregate suffix.
    std::map<std::string, double> cpu_, real_;
};

}  // namespace

// A custom main so the ratio reporter can be installed and asked for the ratio once every
// benchmark has finished. Unknown arguments end the program with status 1 before anything runs.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
