// The PDF writer. Every write is one line ending in CR LF; the parts of one write are
// separated by a bare CR. Offsets of the cross-reference table are byte positions in
// the document, which is built in memory and written to disk whole at the end.
#include "pdf/clsPDFCreator.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <sstream>

#include "base/CodePage.h"
#include "base/Files.h"
#include "base/Text.h"
#include "pdf/Ascii85.h"
#include "pdf/BmpReader.h"

namespace merlux::pdf {
namespace {

// Separates the parts of one write, so a single Write call can carry several dictionary lines and
// still end in exactly one CR LF.
constexpr char kCR = '\r';
constexpr const char* kAuthor = "TARNWELL";
constexpr const char* kCreator = "Merlux 3.0";
constexpr const char* kProducer = "Merlux PDF writer";
// Bezier control points of a quarter circle lie this fraction of the radius from its ends.
constexpr double kKappa = 0.55;

// Decimal text of an integer, used for object numbers, counts and lengths that must not pass
// through the three-decimal rounding of AppendNumber.
std::string Int(long long v) { return std::to_string(v); }

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// Compares a name that is already upper-case with another name upper-cased one character at a
// time, so TextWidth finds a font without caring about case and without copying the name. Names of
// different lengths never match.
bool SameUpperCase(std::string_view upper, std::string_view name) {
    if (upper.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (upper[i] != static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])))) {
            return false;
        }
    }
    return true;
}

// The Windows-1252 byte of the character at utf8[at] ("?" where 1252 has none); `at`
// moves past it.
uint8_t Cp1252Byte(std::string_view utf8, size_t& at) {
    // ASCII bytes are taken as they are and move `at` by one; only bytes of 0x80 and above go
    // through UTF-8 decoding.
    const auto b = static_cast<uint8_t>(utf8[at]);
    if (b < 0x80) {
        ++at;
        return b;
    }
    return UnicodeToCp1252(NextUtf8(utf8, at)).value_or('?');
}

// A byte of a string as it stands between brackets: "\", "(" and ")" take a backslash.
void AppendEscaped(std::string& out, char c) {
    // Only these three bytes are escaped; every other byte, CR and bytes above 0x7F included, is
    // written as it stands.
    if (c == '\\' || c == '(' || c == ')') out += '\\';
    out += c;
}

std::string Escape(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (char c : cp1252) AppendEscaped(out, c);
    return out;
}

}  // namespace

// localtime_r fills a local copy, so no shared buffer is involved; tm_year counts from 1900 and
// tm_mon from 0, hence the two corrections.
PdfDateTime LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void AppendNumber(std::string& out, double value) {
    // Infinity and NaN have no place in a PDF number, so they are written as 0.
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    char buf[32];
    char* end = buf;
    // Thousandths as an integer, unless the product lies so near a half that its own
    // rounding could tip the result: then the exact decimal rounding decides, as in "%.3f".
    const double scaled = value * 1000;
    const double fraction = scaled - std::floor(scaled);
    // The fast path takes values below 1e15 whose thousandths lie clearly away from .5; the
    // allowed distance grows with the magnitude, at 2^-50 of the scaled value. Example: 0.9414
    // gives 941.4, fraction 0.4, which is far from 0.5, so the integer path is taken.
    if (std::fabs(scaled) < 1e15 && std::fabs(fraction - 0.5) > std::fabs(scaled) * 0x1p-50) {
        // Rounds half up on the scaled value: 941.4 becomes 941, and -0.0004 becomes 0, which the
        // next test writes as a plain "0".
        long long thousandths = static_cast<long long>(std::floor(scaled + 0.5));
        if (thousandths == 0) {
            out += '0';  // no "-0"
            return;
        }
        if (thousandths < 0) {
            *end++ = '-';
            thousandths = -thousandths;
        }
        // Whole part first, then up to three decimals with trailing zeros dropped: 595.2 gives
        // 595200 thousandths, whole part 595, rest 200, digits "200" cut to "2", so "595.2"; -11
        // gives "-11" with no decimal mark at all.
        end = std::to_chars(end, buf + sizeof buf, thousandths / 1000).ptr;
        if (int rest = static_cast<int>(thousandths % 1000); rest != 0) {
            char digits[3] = {char('0' + rest / 100), char('0' + rest / 10 % 10),
                              char('0' + rest % 10)};
            int n = 3;
            while (digits[n - 1] == '0') --n;
            *end++ = '.';
            for (int k = 0; k < n; ++k) *end++ = digits[k];
        }
        out.append(buf, end);
        return;
    }
    // Values near a half or of 1e15 and above fall back to to_chars with three fixed decimals,
    // whose rounding follows the exact decimal value of the double; trailing zeros and a bare mark
    // are then cut, so "12.000" ends as "12" and "-0.000" as "0".
    char wide[400];  // the largest double has 309 digits before the mark
    end = std::to_chars(wide, wide + sizeof wide, value, std::chars_format::fixed, 3).ptr;
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    if (end - wide == 2 && wide[0] == '-' && wide[1] == '0') {
        out += '0';
        return;
    }
    out.append(wide, end);
}

std::string FormatNumber(double value) {
    std::string s;
    AppendNumber(s, value);
    return s;
}

// The clock is kept so that the creation date and the generated file names can be fixed by whoever
// builds the writer.
clsPDFCreator::clsPDFCreator(PdfClock clock) : clock_(std::move(clock)) {}

// The number is stored even when it is unknown; unknown numbers leave the width and height as they
// were. Sizes are already in points, so no ToPoints here.
void clsPDFCreator::SetPaperSize(int32_t size) {
    paperSize_ = size;
    switch (size) {
        case 0:
            paperWidth_ = 595.2;
            paperHeight_ = 842;
            break;
        case 1:
            paperWidth_ = 842;
            paperHeight_ = 1190.5;
            break;
        case 2:
            paperWidth_ = 612;
            paperHeight_ = 792;
            break;
        case 3:
            paperWidth_ = 612;
            paperHeight_ = 864;
            break;
        default:
            break;
    }
}

// Mode 1 is points, 2 multiplies by 72, 3 divides by 25.4 per 72, 4 by 2.54 per 72: 10 in mode 3
// gives 28.346 points. Any other mode turns every length into 0.
double clsPDFCreator::ToPoints(double v) const {
    switch (scaleMode_) {
        case 1:
            return v;
        case 2:
            return v * 72;
        case 3:
            return v * 72 / 25.4;
        case 4:
            return v * 72 / 2.54;
        default:
            return 0;
    }
}

// The exact inverse of ToPoints for each mode, so TextWidth reports widths in the same unit the
// caller uses for x and y.
double clsPDFCreator::FromPoints(double p) const {
    switch (scaleMode_) {
        case 1:
            return p;
        case 2:
            return p / 72;
        case 3:
            return p * 25.4 / 72;
        case 4:
            return p * 2.54 / 72;
        default:
            return 0;
    }
}

void clsPDFCreator::Write(std::string_view line) {
    out_.append(line);
    out_ += "\r\n";
}

// Numbers are handed out upwards from the highest one used so far, including numbers reserved by
// Begin.
int clsPDFCreator::NewObject() {
    StartObjectNumber(maxObject_ + 1);
    return maxObject_;
}

// The offset is the byte position of the "n 0 obj" line, which the cross-reference table needs;
// numbers skipped over get 0 and are later listed as free.
void clsPDFCreator::StartObjectNumber(int number) {
    if (number > maxObject_) maxObject_ = number;
    if (offsets_.size() <= static_cast<size_t>(number)) offsets_.resize(number + 1, 0);
    offsets_[number] = out_.size();
    Write(Int(number) + " 0 obj");
}

// A new document forgets everything of the one before: resources, pages and fonts of an
// earlier document would point at objects the new file does not hold.
void clsPDFCreator::Begin() {
    // Resetting the text spacing state matters for TextWidth, which reads it; all resource lists
    // are emptied so the new file refers only to objects it holds.
    open_ = true;
    streamOpen_ = false;
    out_.clear();
    lastError_.clear();
    maxObject_ = 0;
    offsets_.clear();
    kids_.clear();
    fonts_.clear();
    images_.clear();
    forms_.clear();
    fontIndex_.clear();
    metrics_.clear();
    formList_.clear();
    pages_ = 0;
    charSpacing_ = 0;
    wordSpacing_ = 0;
    horizontalScaling_ = 100;

    Write("%PDF-1.3");
    const PdfDateTime t = clock_();
    const std::string date =
        Int(t.Year) + Pad2(t.Month) + Pad2(t.Day) + Pad2(t.Hour) + Pad2(t.Minute) + Pad2(t.Second);
    // Object 1 is the information dictionary and object 2 the catalog; the trailer written by
    // ClosePDFFile names both by these numbers.
    NewObject();
    Write(std::string("<<") + kCR + "/Title (" + Escape(Utf8ToCp1252(title_)) + ")" + kCR +
          "/Author (" + Escape(kAuthor) + ")" + kCR + "/Creator  (" + Escape(kCreator) + ")" + kCR +
          "/Producer (" + Escape(kProducer) + ")" + kCR + "/CreationDate (D:" + date + "+01'00')" +
          kCR + ">>");
    Write("endobj");
    NewObject();
    // The catalog points to page tree 3, which only exists once ClosePDFFile writes it.
    Write(std::string("<<") + kCR + "/Type /Catalog" + kCR + "/Pages 3 0 R" + kCR +
          "/PageLayout /OneColumn" + kCR + "/PageMode /UseNone" + kCR + "/Lang (it) " + kCR +
          "/ViewerPreferences << /HideToolbar false /DisplayDocTitle true /HideWindowUI false "
          ">>" +
          kCR + ">>");
    Write("endobj");
    // Setting the highest number to 4 makes the first page, font, image or form take number 5,
    // leaving 3 and 4 for ClosePDFFile.
    maxObject_ = 4;  // 3 page tree and 4 resources are written at the end
}

void clsPDFCreator::InitPDFFile(std::string& fileName) {
    if (fileName.empty()) {
        // Never the program folder: a made-up name lives in the temporary folder.
        const PdfDateTime t = clock_();
        // The made-up name is built from day, hour, minute, second and one random digit, read as a
        // decimal number and written in upper-case hex: a digit string of 51403097 becomes
        // "~3105959.pdf".
        std::random_device rd;
        const std::string digits =
            Int(t.Day) + Pad2(t.Hour) + Pad2(t.Minute) + Pad2(t.Second) + Int(rd() % 10);
        std::ostringstream hex;
        hex << std::uppercase << std::hex << std::stoull(digits);
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
        // When the temporary folder cannot be found, the current folder is used instead.
        if (ec) dir = ".";
        // The chosen name is written back into the caller's string, so the caller learns where the
        // file will be.
        fileName = (dir / ("~" + hex.str() + ".pdf")).string();
    }
    path_ = fileName;
    Begin();
}

void clsPDFCreator::InitPDFDocument() {
    // An empty path is what makes ClosePDFFile skip writing a file and leave the bytes only in
    // Output().
    path_.clear();
    Begin();
}

bool clsPDFCreator::ClosePDFFile() {
    if (!open_) {
        lastError_ = "no PDF document is open";
        return false;
    }
    // A page or form left open would leave its stream without an end.
    if (streamOpen_) EndStream();

    // Resource object 4 is built last so it can list every font, image and form loaded in the
    // whole document; the page tree refers to it, so all pages share one resource set.
    std::string res = std::string("<<") + kCR;
    if (!fonts_.empty()) res += std::string("/Font <<") + kCR + ResourceText(fonts_) + ">>" + kCR;
    res += "/ProcSet [/PDF /Text";
    if (!images_.empty()) res += " /ImageB /ImageC /ImageI";
    res += std::string(" ]") + kCR;
    if (!images_.empty() || !forms_.empty()) {
        res += std::string("/XObject <<") + kCR + ResourceText(images_) + kCR +
               ResourceText(forms_) + ">>" + kCR;
    }
    res += ">>";
    StartObjectNumber(4);
    Write(res);
    Write("endobj");

    const double w = paperWidth_, h = paperHeight_, m = margin_;
    std::string tree = std::string("<<") + kCR + "/Type /Pages" + kCR + "/Count " + Int(pages_) +
                       kCR + "/MediaBox [0 0 " + FormatNumber(w) + " " + FormatNumber(h) + "]" +
                       kCR + "/CropBox [" + FormatNumber(m) + " " + FormatNumber(m) + " " +
                       FormatNumber(w - m) + " " + FormatNumber(h - m) + "]" + kCR;
    // Orientation 2 turns every page by 90 degrees; the paper width and height themselves stay as
    // set.
    if (orientation_ == 2) tree += "/Rotate 90";
    tree += std::string(1, kCR) + "/Kids [" + kids_ + " ]" + kCR + "/Resources 4 0 R" + kCR + ">>";
    StartObjectNumber(3);
    Write(tree);
    Write("endobj");

    // The byte position of "xref" is what startxref reports; it is right only because the whole
    // document, from "%PDF-1.3" on, is held in out_.
    const size_t xref = out_.size();
    Write("xref");
    // The table covers objects 0 to the highest number; object 0 is always the free head entry.
    Write("0 " + Int(maxObject_ + 1));
    Write("0000000000 65535 f");
    for (int n = 1; n <= maxObject_; ++n) {
        const uint64_t at = static_cast<size_t>(n) < offsets_.size() ? offsets_[n] : 0;
        char entry[32];
        // An object number that was reserved but never written, or lies beyond the recorded
        // offsets, is listed as free so readers do not look for it.
        if (at == 0) {
            std::snprintf(entry, sizeof entry, "0000000000 65535 f");
        } else {
            std::snprintf(entry, sizeof entry, "%010llu 00000 n",
                          static_cast<unsigned long long>(at));
        }
        Write(entry);
    }
    Write(std::string("trailer") + kCR + "<<" + kCR + "/Size " + Int(maxObject_ + 1) + kCR +
          "/Info 1 0 R" + kCR + "/Root 2 0 R" + kCR + ">>");
    Write(std::string("startxref") + kCR + Int(static_cast<long long>(xref)) + kCR + "%%EOF");
    // The document counts as closed before the file is written, so a failed write leaves it closed
    // with the full bytes still in Output().
    open_ = false;

    if (path_.empty()) return true;
    const std::string why = WriteFileAtomically(path_, out_);
    if (!why.empty()) {
        lastError_ = why;
        return false;
    }
    return true;
}

std::string clsPDFCreator::ResourceText(const std::vector<Resource>& list) {
    std::string s;
    // Each entry is "/name n 0 R " followed by a CR, one entry a line of the resource dictionary.
    for (const Resource& r : list) s += "/" + r.name + " " + Int(r.object) + " 0 R " + kCR;
    return s;
}

int16_t clsPDFCreator::StartPage() {
    if (streamOpen_) EndStream();  // pages and forms do not nest
    ++pages_;
    // Three numbers are used per page: the page dictionary n, its content stream n+1 and the
    // stream length n+2, which EndStream writes. That holds because no object can be made while
    // the stream is open.
    const int page = NewObject();
    Write(std::string("<<") + kCR + "/Type /Page" + kCR + "/Parent 3 0 R" + kCR + "/Contents " +
          Int(page + 1) + " 0 R" + kCR + ">>");
    Write("endobj");
    kids_ += Int(page) + " 0 R ";

    StartObjectNumber(page + 1);
    Write("<< /Length " + Int(page + 2) + " 0 R >>" + kCR + "stream");
    streamStart_ = out_.size();
    streamOpen_ = true;

    // Page numbers count from 1. Bits 1, 2 and 4 all set draw the form on every page; bit 2 on
    // even pages; bit 4 on odd pages, except page 1 when bit 8 is set. Options 12 skip page 1 and
    // draw on page 3; bit 1 alone draws nothing.
    const int n = pages_;
    for (const FormObject& f : formList_) {
        const int32_t o = f.options;
        const bool every = (o & 7) == 7;
        const bool even = (o & 2) && n % 2 == 0;
        const bool odd = (o & 4) && n % 2 == 1 && !((o & 8) && n == 1);
        if (every || even || odd) Write("/" + f.name + " Do");
    }
    // A new content stream starts with default text spacing and scaling, so the values TextWidth
    // uses are reset to match.
    charSpacing_ = 0;
    wordSpacing_ = 0;
    horizontalScaling_ = 100;
    return pages_;
}

void clsPDFCreator::EndStream() {
    // streamStart_ was taken after the "stream" line, so the length counts every byte written
    // since, up to and including the CR LF of the last content line.
    const size_t length = out_.size() - streamStart_;
    streamOpen_ = false;
    Write("endstream");
    Write("endobj");
    // The length becomes the next object, whose number equals the /Length reference written at the
    // start of the page or form.
    NewObject();
    Write(Int(static_cast<long long>(length)));
    Write("endobj");
}

void clsPDFCreator::Append(int number) {
    char buf[16];
    // Sixteen bytes are enough for any int in decimal, sign included.
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, number).ptr);
}

void clsPDFCreator::AppendColour(int32_t colour, bool stroke) {
    // Values from -255 to 0 are grey levels: -128 gives "0.502 g", 0 gives black. Any other value,
    // negative ones included, is read byte by byte with red in the lowest byte, so 255 gives "1 0
    // 0 rg".
    if (colour >= -255 && colour <= 0) {
        Line(-colour / 255.0, stroke ? " G" : " g");
        return;
    }
    const auto c = static_cast<uint32_t>(colour);
    Line((c & 0xFF) / 255.0, ' ', (c >> 8 & 0xFF) / 255.0, ' ', (c >> 16 & 0xFF) / 255.0,
         stroke ? " RG" : " rg");
}

bool clsPDFCreator::CanDraw(const char* operation) {
    if (streamOpen_) return true;
    lastError_ = std::string(operation) + " outside a page or form was left out";
    return false;
}

bool clsPDFCreator::CanAddObject(const char* operation) {
    if (!streamOpen_) return true;
    lastError_ = std::string(operation) + " inside a page or form was left out";
    return false;
}

void clsPDFCreator::EndPage() {
    if (streamOpen_) EndStream();
}

void clsPDFCreator::EndObject() {
    if (streamOpen_) EndStream();
}

void clsPDFCreator::StartObject(const std::string& name, int32_t options) {
    if (streamOpen_) EndStream();
    // The form's box matches the crop box that ClosePDFFile gives the pages, so a form covers the
    // printable area.
    const double w = paperWidth_, h = paperHeight_, m = margin_;
    // The form dictionary and its stream are one object a, and its length object is a+1, which
    // EndStream creates next.
    const int a = NewObject();
    Write(std::string("<<") + kCR + "/Type /XObject" + kCR + "/Subtype /Form" + kCR +
          "/FormType 1" + kCR + "/Name /" + name + kCR + "/BBox [" + FormatNumber(m) + " " +
          FormatNumber(m) + " " + FormatNumber(w - m) + " " + FormatNumber(h - m) + "]" + kCR +
          "/Matrix [1 0 0 1 0 0]" + kCR + "/Length " + Int(a + 1) + " 0 R >>" + kCR + "stream");
    streamStart_ = out_.size();
    streamOpen_ = true;
    // forms_ feeds the shared resource dictionary; formList_ keeps the options that StartPage
    // reads to draw the form automatically.
    forms_.push_back({name, a});
    formList_.push_back({name, options});
}

void clsPDFCreator::DrawObject(const std::string& name) {
    if (CanDraw("DrawObject")) Line('/', name, " Do");
}

void clsPDFCreator::LoadFont(const std::string& name, const std::string& baseFont, int32_t style) {
    if (!CanAddObject("LoadFont")) return;
    // The record number is one more than the index of the metrics in metrics_, and TextWidth
    // subtracts the one again; the stored records stay in place until the next Begin.
    metrics_.push_back(ChooseFontMetrics(baseFont, style));
    const FontMetrics& fm = metrics_.back();
    const size_t record = metrics_.size();

    // The font dictionary is object f and its descriptor f+1, the next number handed out.
    const int f = NewObject();
    Write(std::string("<< /Type /Font ") + kCR + "/Subtype /TrueType" + kCR + "/Name /" + name +
          kCR + "/BaseFont /" + fm.BaseFont + kCR + "/FirstChar " + Int(fm.FirstChar) + kCR +
          "/LastChar " + Int(fm.LastChar) + kCR + "/FontDescriptor " + Int(f + 1) + " 0 R" + kCR +
          "/Encoding /WinAnsiEncoding" + kCR + "/Widths [");
    std::string line;
    int inLine = 0;
    // Widths go sixteen to a line; with codes 32 to 255 that is 224 widths, fourteen full lines
    // and no remainder.
    for (int code = fm.FirstChar; code <= fm.LastChar; ++code) {
        line += Int(fm.Widths[code]) + " ";
        if (++inLine == 16) {
            Write(line);
            line.clear();
            inLine = 0;
        }
    }
    if (!line.empty()) Write(line);
    Write("] >>");
    Write("endobj");
    fonts_.push_back({name, f});
    // The key is stored upper-cased, so later lookups by name ignore case.
    fontIndex_.emplace_back(Upper(name), record);

    NewObject();
    Write(std::string("<<") + kCR + "/Type /FontDescriptor" + kCR + "/FontName /" + fm.BaseFont +
          kCR + fm.Descriptor + kCR + ">>");
    Write("endobj");
}

void clsPDFCreator::LoadFontStandard(const std::string& name, const std::string& baseFont,
                                     int32_t style) {
    if (!CanAddObject("LoadFontStandard")) return;
    std::string base;
    // Blanks are taken out of the family name, so "Times New Roman" becomes "TimesNewRoman".
    for (char c : baseFont) {
        if (c != ' ') base += c;
    }
    // Styles 2, 3 and 4 add a suffix; any other style, 1 included, adds nothing. No metrics are
    // kept for these fonts, so TextWidth gives 0 for them and right or centred text is not moved.
    const char* suffix = style == 2   ? ",Bold"
                         : style == 3 ? ",Italic"
                         : style == 4 ? ",BoldItalic"
                                      : "";
    const int o = NewObject();
    Write("<< /Type /Font /Subtype /Type1 /Name /" + name + " /BaseFont /" + base + suffix +
          " /Encoding /WinAnsiEncoding >>");
    Write("endobj");
    fonts_.push_back({name, o});
}

bool clsPDFCreator::LoadImgFromBMPFile(const std::string& name, const std::filesystem::path& path,
                                       int32_t colourSpace) {
    // A file that cannot be read fails here, before anything is written to the document.
    const auto bytes = ReadWholeFile(path);
    if (!bytes) {
        lastError_ = "cannot read " + path.string();
        return false;
    }
    return LoadImgFromBMPBytes(name, *bytes, colourSpace);
}

bool clsPDFCreator::LoadImgFromBMPBytes(const std::string& name, std::span<const uint8_t> bmp,
                                        int32_t colourSpace) {
    // A bitmap that cannot be read fails before any object is made, so the document is unchanged.
    const BmpResult r = ReadBmp(bmp, colourSpace);
    if (!r.Ok) {
        lastError_ = r.Error;
        return false;
    }
    const BmpImage& img = r.Image;
    return LoadImgFromBuffer(name, img.Samples, img.Palette, img.Width, img.Height,
                             img.BitsPerPixel, colourSpace);
}

bool clsPDFCreator::LoadImgFromBuffer(const std::string& name, std::span<const uint8_t> samples,
                                      std::span<const uint8_t> palette, int32_t width,
                                      int32_t height, uint8_t bitsPerPixel, int32_t colourSpace) {
    if (!CanAddObject("LoadImgFromBuffer")) return false;
    // Pixel sizes other than 1, 2, 4, 8 and 24 are refused before an object number is used.
    const bool indexed =
        bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4 || bitsPerPixel == 8;
    if (!indexed && bitsPerPixel != 24) {
        lastError_ = "images of " + Int(bitsPerPixel) + " bits a pixel are not supported";
        return false;
    }
    const std::string space = colourSpace == 0 ? "DeviceRGB" : "DeviceGray";
    // The image is object a, its length a+1, and for indexed images the palette a+2, numbered in
    // the order they are made below.
    const int a = NewObject();
    std::string head = std::string("<<") + kCR + "/Type /XObject" + kCR + "/Subtype /Image" + kCR +
                       "/Name /" + name + kCR + "/Width " + Int(width) + kCR + "/Height " +
                       Int(height);
    if (encodeAscii85_) head += std::string(1, kCR) + "/Filter /ASCII85Decode";
    Write(head);
    if (indexed) {
        // The highest palette index is 2^bits - 1: 255 for 8 bits, 1 for 1 bit.
        Write("/BitsPerComponent " + Int(bitsPerPixel) + kCR + "/ColorSpace [/Indexed /" + space +
              " " + Int((1 << bitsPerPixel) - 1) + " " + Int(a + 2) + " 0 R]" + kCR + "/Length " +
              Int(a + 1) + " 0 R");
    } else {
        Write(std::string("/BitsPerComponent 8") + kCR + "/ColorSpace /" + space + kCR +
              "/Length " + Int(a + 1) + " 0 R");
    }
    // The stream keyword ends in CR LF and the length counts every data byte: a bare CR
    // or a short length makes readers lose the first or the last bytes of the data.
    auto streamData = [&](std::span<const uint8_t> bytes) {
        if (encodeAscii85_) return Ascii85Encode(bytes);
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    // With ASCII85 on, both the data and the recorded length are those of the encoded text.
    const std::string data = streamData(samples);
    Write(std::string(">>") + kCR + "stream\r\n" + data + kCR + "endstream");
    Write("endobj");
    images_.push_back({name, a});
    NewObject();
    // The length written into the length object is the size of the data as stored, excluding the
    // CR before "endstream".
    Write(Int(static_cast<long long>(data.size())));
    Write("endobj");

    if (indexed) {
        const std::string pal = streamData(palette);
        NewObject();
        // The palette carries its length directly instead of through a separate object.
        Write(std::string("<<") + (encodeAscii85_ ? "\r/Filter /ASCII85Decode" : "") + "/Length " +
              Int(static_cast<long long>(pal.size())) + " >>" + kCR + "stream\r\n" + pal + kCR +
              "endstream");
        Write("endobj");
    }
    return true;
}

void clsPDFCreator::DrawImg(const std::string& name, double x, double y, double width,
                            double height) {
    if (!CanDraw("DrawImg")) return;
    // The matrix maps the image's unit square to width by minus height at (x, y), so the image
    // covers the band from x to x+width and from y-height to y; q and Q keep the matrix from
    // touching later drawing.
    Line("q\r", ToPoints(width), " 0 0 -", ToPoints(height), ' ', ToPoints(x), ' ', ToPoints(y),
         " cm\r/", name, " Do\rQ");
}

double clsPDFCreator::TextWidth(std::string_view text, const std::string& fontName,
                                double fontSize) const {
    const FontMetrics* fm = nullptr;
    // The first loaded font whose name matches without regard to case wins.
    for (const auto& [name, record] : fontIndex_) {
        if (SameUpperCase(name, fontName)) {
            fm = &metrics_[record - 1];
            break;
        }
    }
    if (fm == nullptr) return 0;
    double sum = 0;
    size_t blanks = 0, characters = 0;
    // Each character of the UTF-8 text counts once, whatever its byte length; codes outside the
    // font's range use its missing width.
    for (size_t i = 0; i < text.size(); ++characters) {
        const uint8_t code = Cp1252Byte(text, i);
        sum += code >= fm->FirstChar && code <= fm->LastChar ? fm->Widths[code] : fm->MissingWidth;
        if (code == 32) ++blanks;
    }
    // Two characters of width 500 at size 12 give 12 points; with character spacing 1 they give
    // 14, and at 50 percent scaling 7. Only code 32 takes word spacing.
    const double points =
        (sum * fontSize / 1000 + blanks * wordSpacing_ + characters * charSpacing_) *
        horizontalScaling_ / 100;
    return FromPoints(points);
}

void clsPDFCreator::DrawText(double x, double y, std::string_view text, const std::string& fontName,
                             double fontSize, int32_t alignment, double rotation) {
    if (!CanDraw("DrawText")) return;
    // The width is in user units, like x, so it is subtracted before either is turned into points.
    if (alignment == 2) {
        x -= TextWidth(text, fontName, fontSize);
    } else if (alignment == 3) {
        x -= TextWidth(text, fontName, fontSize) / 2;
    }
    const double X = ToPoints(x), Y = ToPoints(y);
    Line("BT");
    // The font size is written as given, without ToPoints, so it is always in points.
    Line('/', fontName, ' ', fontSize, " Tf");
    if (rotation == 0) {
        Line(X, ' ', Y, " Td");
    } else {
        // The angle factor is kept in single precision, as the layouts were made with it.
        const float degToRad = static_cast<float>(3.14159265358979323846 / 180.0);
        // At 90 degrees the cosine comes out as a tiny number that AppendNumber writes as "0",
        // giving "0 1 -1 0 X Y Tm".
        const double a = rotation * static_cast<double>(degToRad);
        Line(std::cos(a), ' ', std::sin(a), ' ', -std::sin(a), ' ', std::cos(a), ' ', X, ' ', Y,
             " Tm");
    }
    // Converted and escaped in one pass, straight into the document.
    out_ += '(';
    for (size_t i = 0; i < text.size();)
        AppendEscaped(out_, static_cast<char>(Cp1252Byte(text, i)));
    // Closes the string, shows it, and ends the text object on a line of its own.
    Line(") Tj\r\nET");
}

void clsPDFCreator::SetColorFill(int32_t colour) {
    if (CanDraw("SetColorFill")) AppendColour(colour, false);
}
void clsPDFCreator::SetColorStroke(int32_t colour) {
    if (CanDraw("SetColorStroke")) AppendColour(colour, true);
}

void clsPDFCreator::SetDash(double on, double off) {
    if (!CanDraw("SetDash")) return;
    // Both lengths 0 ask for a solid line.
    if (on == 0 && off == 0) {
        Write("[ ] 0 d");
    } else {
        Line('[', ToPoints(on), ' ', ToPoints(off), "] 0 d");
    }
}

void clsPDFCreator::SetLineWidth(double width) {
    if (CanDraw("SetLineWidth")) Line(ToPoints(width), " w");
}

void clsPDFCreator::SetLineCap(int16_t cap) {
    if (!CanDraw("SetLineCap")) return;
    // Caps outside 0 to 2 are dropped without a message in LastError().
    if (cap >= 0 && cap <= 2) Line(int{cap}, " J");
}

void clsPDFCreator::SetLineJoin(int16_t join) {
    if (!CanDraw("SetLineJoin")) return;
    if (join >= 0 && join <= 2) Line(int{join}, " j");
}

void clsPDFCreator::SetMiterLimit(double limit) {
    if (!CanDraw("SetMiterLimit")) return;
    // Limits below 1 are dropped without a message.
    if (limit >= 1) Line(limit, " M");
}

void clsPDFCreator::SetCharSpacing(double spacing) {
    if (!CanDraw("SetCharSpacing")) return;
    // The spacing is kept for TextWidth and written as given, without ToPoints.
    charSpacing_ = spacing;
    Line(spacing, " Tc");
}

void clsPDFCreator::SetWordSpacing(double spacing) {
    if (!CanDraw("SetWordSpacing")) return;
    wordSpacing_ = spacing;
    Line(spacing, " Tw");
}

void clsPDFCreator::SetTextHorizontalScaling(double percent) {
    if (!CanDraw("SetTextHorizontalScaling")) return;
    horizontalScaling_ = percent;
    Line(percent, " Tz");
}

void clsPDFCreator::SetTextRenderingMode(double mode) {
    if (!CanDraw("SetTextRenderingMode")) return;
    // Modes outside 0 to 2 are dropped without a message.
    if (mode >= 0 && mode <= 2) Line(mode, " Tr");
}

void clsPDFCreator::Paint(int32_t options) {
    // Fill wins over the other options: 5 writes only "f". 3 writes "h" then "S"; 0 writes
    // nothing, so the path stays open for the next segment.
    if (options & kPaintFill) {
        Write("f");
        return;
    }
    if (options & kPaintClose) Write("h");
    if (options & kPaintStroke) Write("S");
}

void clsPDFCreator::MoveTo(double x, double y) {
    if (!CanDraw("MoveTo")) return;
    Line(ToPoints(x), ' ', ToPoints(y), " m");
}

void clsPDFCreator::LineTo(double x, double y, int32_t options) {
    if (!CanDraw("LineTo")) return;
    Line(ToPoints(x), ' ', ToPoints(y), " l");
    Paint(options);
}

void clsPDFCreator::Curve(double x1, double y1, double x2, double y2, double x3, double y3,
                          int32_t options) {
    if (!CanDraw("Curve")) return;
    Line(ToPoints(x1), ' ', ToPoints(y1), ' ', ToPoints(x2), ' ', ToPoints(y2), ' ', ToPoints(x3),
         ' ', ToPoints(y3), " c");
    Paint(options);
}

void clsPDFCreator::Rectangle(double x, double y, double width, double height, int32_t options,
                              double radius) {
    if (!CanDraw("Rectangle")) return;
    // "n" ends any path in progress without painting it, so the rectangle starts a path of its
    // own.
    Write("n");
    if (radius <= 0) {
        Line(ToPoints(x), ' ', ToPoints(y), ' ', ToPoints(width), ' ', ToPoints(height), " re");
    } else {
        // The radius never exceeds half the shorter side: a 10 by 4 rectangle with radius 5 gets
        // corners of radius 2.
        const double r = std::min({radius, width / 2, height / 2});
        const double k = kKappa * r;
        const double right = x + width, top = y + height;
        // The segments are passed option 0, so only the final Paint fills or strokes the outline.
        MoveTo(x + r, y);
        LineTo(right - r, y, 0);
        Curve(right - r + k, y, right, y + r - k, right, y + r, 0);
        LineTo(right, top - r, 0);
        Curve(right, top - r + k, right - r + k, top, right - r, top, 0);
        LineTo(x + r, top, 0);
        Curve(x + r - k, top, x, top - r + k, x, top - r, 0);
        LineTo(x, y + r, 0);
        Curve(x, y + r - k, x + r - k, y, x + r, y, 0);
    }
    Paint(options);
}

void clsPDFCreator::Arc(double x, double y, double radius, double startAngle, double endAngle,
                        double ratio, int16_t pie, double rotation, int16_t step, int32_t options) {
    if (!CanDraw("Arc")) return;
    // A pie, or any fill, starts from the centre and returns to it, so the shape is closed.
    const bool pieMode = pie != 0 || (options & kPaintFill);
    const double degToRad = 3.14159265358979323846 / 180.0;
    // A zero step would never reach the end angle; take one degree towards it instead.
    double stepDeg = step != 0 ? step : (endAngle >= startAngle ? 1 : -1);
    Write("n");
    MoveTo(x, y);
    const double rot = -rotation * degToRad;
    bool first = true;
    // At most a million points, so that absurd angles cannot exhaust memory.
    const double steps = std::floor((endAngle - startAngle) / stepDeg + 1e-9);
    const long count = std::isfinite(steps) ? static_cast<long>(std::min(steps, 1e6)) : -1;
    for (long i = 0; i <= count; ++i) {
        // ratio squeezes the circle into an ellipse along y; the points are then turned about the
        // centre by the negated rotation.
        const double a = (startAngle + i * stepDeg) * degToRad;
        const double px = radius * std::cos(a);
        const double py = radius * ratio * std::sin(a);
        const double rx = x + px * std::cos(rot) - py * std::sin(rot);
        const double ry = y + px * std::sin(rot) + py * std::cos(rot);
        // Without pie mode the first point starts a new subpath, so the move to the centre above
        // draws nothing.
        if (first && !pieMode) {
            MoveTo(rx, ry);
        } else {
            LineTo(rx, ry, 0);
        }
        first = false;
    }
    if (pieMode) LineTo(x, y, 0);
    Paint(options);
}

void clsPDFCreator::DrawCircle(double x, double y, double radius, int32_t options) {
    if (!CanDraw("DrawCircle")) return;
    const double r = radius, k = kKappa * radius;
    // Four Bezier quarters start at the bottom point and go through the right, top and left points
    // back to it.
    MoveTo(x, y - r);
    Curve(x + k, y - r, x + r, y - k, x + r, y, 0);
    Curve(x + r, y + k, x + k, y + r, x, y + r, 0);
    Curve(x - k, y + r, x - r, y + k, x - r, y, 0);
    Curve(x - r, y - k, x - k, y - r, x, y - r, 0);
    Paint(options);
}

}  // namespace merlux::pdf
