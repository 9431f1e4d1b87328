// The drawing interface of every printed section and drawn window: a page in twips (1440
// to the inch), origin at the top-left corner of the printable area, y growing downward.
// The same drawing goes to a RecordingCanvas in tests and, through app/, to a widget, an
// image, a printer or a PDF file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace merlux::draw {

constexpr int kTwipsPerInch = 1440;
constexpr double kTwipsPerPoint = 20.0;
constexpr double kTwipsPerMm = 1440.0 / 25.4;

struct Rgb {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

struct Point {
    int X = 0;
    int Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Width 0 is the thinnest line the device draws (one device pixel); any other width is in
// twips and never drawn thinner than one device pixel.
struct Pen {
    int Width = 0;
    Rgb Colour = kBlack;
    bool Dotted = false;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Font {
    std::string Face = "Arial";
    double SizePt = 12;
    bool Bold = false;
    bool Italic = false;
    int StretchPercent = 100;  // horizontal scaling of the glyphs
    friend bool operator==(const Font&, const Font&) = default;
};

// Where a text's x lies: its left edge, its centre or its right edge.
enum class Align { Left, Centre, Right };

// A raster picture (a logo, a photo), 8-bit red, green, blue, alpha a pixel, rows from
// the top. Name says what it is in recordings ("logo", "cover").
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba;
    std::string Name;
    bool Empty() const { return Width <= 0 || Height <= 0; }
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    // The printable area in twips (a whole A4 page if the device does not say).
    virtual Size PageSize() const = 0;

    virtual void Line(Point from, Point to, const Pen& pen) = 0;
    // Outline of a rectangle.
    virtual void Frame(const Rect& rect, const Pen& pen) = 0;
    virtual void Fill(const Rect& rect, Rgb colour) = 0;
    // Ellipse inside rect, outlined with pen and, when fill is given, filled.
    virtual void Ellipse(const Rect& rect, const Pen& pen, const Rgb* fill) = 0;
    // Closed polygon through points.
    virtual void Polygon(const std::vector<Point>& points, const Pen& pen, const Rgb* fill) = 0;

    // Text (UTF-8, one line) with the top of its line at y; x is its left edge, centre or
    // right edge as align says.
    virtual void Text(Point at, std::string_view text, const Font& font, Align align = Align::Left,
                      Rgb colour = kBlack) = 0;
    // Width and line height of a text in a font, in twips, as this device draws it.
    virtual Size MeasureText(std::string_view text, const Font& font) const = 0;

    // The picture scaled into rect.
    virtual void Picture(const Image& image, const Rect& rect) = 0;

    // Ends the page and starts the next one.
    virtual void NewPage() = 0;
};

constexpr int MmToTwips(double mm) { return static_cast<int>(mm * kTwipsPerMm + 0.5); }

}  // namespace merlux::draw
