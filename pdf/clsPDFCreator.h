// clsPDFCreator: the program's own PDF 1.3 writer. It writes the document line by line
// into memory (so tests can compare it byte for byte) and puts it on disk in one step at
// ClosePDFFile: a failed document never leaves half a file behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdf/FontMetrics.h"

namespace merlux::pdf {

// A moment of the local clock, for the creation date of the document.
struct PdfDateTime {
    int Year = 2000, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
};
using PdfClock = std::function<PdfDateTime()>;
PdfDateTime LocalNow();

// A number as the writer puts it into the file: rounded to 3 decimals, shortest plain
// form, "." as decimal mark, no exponent ("595.2", "0.941", "-11", "12").
std::string FormatNumber(double value);
// The same, appended to `out` (no string of its own: the writer formats every coordinate).
void AppendNumber(std::string& out, double value);

// Painting options of the path operations: 4 fill; otherwise 2 close, then 1 stroke.
enum PaintOption : int32_t { kPaintStroke = 1, kPaintClose = 2, kPaintFill = 4 };

class clsPDFCreator {
  public:
    explicit clsPDFCreator(PdfClock clock = LocalNow);

    // Properties.
    const std::string& Title() const { return title_; }
    void SetTitle(std::string utf8Title) { title_ = std::move(utf8Title); }
    int32_t ScaleMode() const { return scaleMode_; }
    void SetScaleMode(int32_t mode) { scaleMode_ = mode; }
    int32_t PaperSize() const { return paperSize_; }
    void SetPaperSize(int32_t size);
    void SetPaperWidth(double width) { paperWidth_ = ToPoints(width); }
    void SetPaperHeight(double height) { paperHeight_ = ToPoints(height); }
    void SetMargin(double margin) { margin_ = ToPoints(margin); }
    int32_t Orientation() const { return orientation_; }
    void SetOrientation(int32_t orientation) { orientation_ = orientation; }
    bool EncodeASCII85() const { return encodeAscii85_; }
    void SetEncodeASCII85(bool encode) { encodeAscii85_ = encode; }
    int16_t Pages() const { return pages_; }

    // Starts a new document that ClosePDFFile writes to fileName. An empty name is
    // replaced by a fresh "~<hex>.pdf" name in the temporary folder and given back.
    // A document still open is dropped (its file is never written).
    void InitPDFFile(std::string& fileName);
    // Starts a new document that stays in memory (Output()).
    void InitPDFDocument();
    // Finishes the document and, when it has a file name, writes the file (through a
    // temporary file and a rename). Returns false, with LastError(), when that failed.
    bool ClosePDFFile();

    int16_t StartPage();
    void EndPage();
    void StartObject(const std::string& name, int32_t options);
    void EndObject();
    void DrawObject(const std::string& name);

    // Fonts and images are objects of their own: made while a page or form is open they
    // would land inside its stream, so they are refused then.
    void LoadFont(const std::string& name, const std::string& baseFont, int32_t style);
    void LoadFontStandard(const std::string& name, const std::string& baseFont, int32_t style);

    // Images. colourSpace 0 colour, other values grey. The file readers return false and
    // write nothing when the data is no readable bitmap (reason in LastError()).
    bool LoadImgFromBMPFile(const std::string& name, const std::filesystem::path& path,
                            int32_t colourSpace);
    bool LoadImgFromBMPBytes(const std::string& name, std::span<const uint8_t> bmp,
                             int32_t colourSpace);
    // bitsPerPixel 1, 2, 4, 8 (indexed, palette of 2^bpp entries) or 24; others refused.
    bool LoadImgFromBuffer(const std::string& name, std::span<const uint8_t> samples,
                           std::span<const uint8_t> palette, int32_t width, int32_t height,
                           uint8_t bitsPerPixel, int32_t colourSpace);
    void DrawImg(const std::string& name, double x, double y, double width, double height);

    // The drawing and state operations below write into the open page or form stream;
    // outside one they write nothing (reason in LastError()).

    // Text is UTF-8; it is written in Windows-1252. alignment 2 right, 3 centre, else left.
    void DrawText(double x, double y, std::string_view text, const std::string& fontName,
                  double fontSize, int32_t alignment, double rotation);
    // Width of a text in user units in a font loaded with metrics (0 for other fonts).
    double TextWidth(std::string_view text, const std::string& fontName, double fontSize) const;

    void SetColorFill(int32_t colour);
    void SetColorStroke(int32_t colour);
    void SetDash(double on, double off);
    void SetLineWidth(double width);
    void SetLineCap(int16_t cap);
    void SetLineJoin(int16_t join);
    void SetMiterLimit(double limit);
    void SetCharSpacing(double spacing);
    void SetWordSpacing(double spacing);
    void SetTextHorizontalScaling(double percent);
    void SetTextRenderingMode(double mode);

    void MoveTo(double x, double y);
    void LineTo(double x, double y, int32_t options);
    void Curve(double x1, double y1, double x2, double y2, double x3, double y3, int32_t options);
    void Rectangle(double x, double y, double width, double height, int32_t options,
                   double radius = 0);
    void Arc(double x, double y, double radius, double startAngle, double endAngle, double ratio,
             int16_t pie, double rotation, int16_t step, int32_t options);
    void DrawCircle(double x, double y, double radius, int32_t options);

    // The document bytes written so far (the whole file after ClosePDFFile).
    const std::string& Output() const { return out_; }
    // Why the last failing operation failed; empty when none did.
    const std::string& LastError() const { return lastError_; }

    double ToPoints(double value) const;
    double FromPoints(double points) const;

  private:
    struct Resource {
        std::string name;
        int object;
    };
    struct FormObject {
        std::string name;
        int32_t options;
    };

    void Begin();
    void Write(std::string_view line);
    // One line of parts appended straight to the document: texts as they stand, doubles
    // as numbers, ints in decimal; then CR LF.
    template <typename... Parts>
    void Line(const Parts&... parts) {
        (Append(parts), ...);
        out_ += "\r\n";
    }
    void Append(std::string_view text) { out_.append(text); }
    void Append(const char* text) { out_.append(text); }
    void Append(const std::string& text) { out_.append(text); }
    void Append(char c) { out_ += c; }
    void Append(double number) { AppendNumber(out_, number); }
    void Append(int number);
    void AppendColour(int32_t colour, bool stroke);
    int NewObject();
    void StartObjectNumber(int number);
    void EndStream();
    // Content goes only into the open page or form stream, objects only between them:
    // anything else would leave bytes outside the file's structure. A refused call
    // writes nothing and says so in LastError().
    bool CanDraw(const char* operation);
    bool CanAddObject(const char* operation);
    void Paint(int32_t options);
    static std::string ResourceText(const std::vector<Resource>& list);

    PdfClock clock_;
    std::string title_ = "Merlux";
    int32_t scaleMode_ = 1;
    int32_t paperSize_ = 0;
    double paperWidth_ = 595.2;
    double paperHeight_ = 842;
    double margin_ = 0;
    int32_t orientation_ = 1;
    bool encodeAscii85_ = false;
    int16_t pages_ = 0;

    bool open_ = false;
    bool streamOpen_ = false;
    std::filesystem::path path_;
    std::string out_;
    std::string lastError_;
    int maxObject_ = 0;
    std::vector<uint64_t> offsets_;  // by object number; 0 = never written
    std::string kids_;
    std::vector<Resource> fonts_, images_, forms_;
    std::vector<std::pair<std::string, size_t>> fontIndex_;  // name, record
    std::vector<FontMetrics> metrics_;
    std::vector<FormObject> formList_;
    double charSpacing_ = 0, wordSpacing_ = 0, horizontalScaling_ = 100;
    size_t streamStart_ = 0;
};

}  // namespace merlux::pdf
