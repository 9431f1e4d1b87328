// The recording canvas: every call kept in order with the page it landed on.
#include "draw/RecordingCanvas.h"

#include "draw/TextMetrics.h"

namespace merlux::draw {

// Each recording method starts here: the new op is appended and stamped with pageCount_. NewPage
// raises that count, so calls made before the first NewPage land on page 0. The returned reference
// is only good until the next append, because emplace_back may reallocate ops_.
DrawOp& RecordingCanvas::Add(OpKind kind) {
    DrawOp& op = ops_.emplace_back();
    op.Kind = kind;
    op.Page = pageCount_;
    return op;
}

void RecordingCanvas::Line(Point from, Point to, const Pen& pen) {
    DrawOp& op = Add(OpKind::Line);
    op.From = from;
    op.To = to;
    op.Stroke = pen;
}

void RecordingCanvas::Frame(const Rect& rect, const Pen& pen) {
    DrawOp& op = Add(OpKind::Frame);
    op.Box = rect;
    op.Stroke = pen;
}

void RecordingCanvas::Fill(const Rect& rect, Rgb colour) {
    DrawOp& op = Add(OpKind::Fill);
    op.Box = rect;
    op.FillColour = colour;
}

// FillColour stays nullopt when fill is null, so a test can tell an outlined ellipse from a filled
// one; Polygon does the same.
void RecordingCanvas::Ellipse(const Rect& rect, const Pen& pen, const Rgb* fill) {
    DrawOp& op = Add(OpKind::Ellipse);
    op.Box = rect;
    op.Stroke = pen;
    if (fill) op.FillColour = *fill;
}

void RecordingCanvas::Polygon(const std::vector<Point>& points, const Pen& pen, const Rgb* fill) {
    DrawOp& op = Add(OpKind::Polygon);
    op.Points = points;
    op.Stroke = pen;
    if (fill) op.FillColour = *fill;
}

void RecordingCanvas::Text(Point at, std::string_view text, const Font& font, Align align,
                           Rgb colour) {
    DrawOp& op = Add(OpKind::Text);
    op.From = at;
    op.Text = std::string(text);
    op.TextFont = font;
    op.TextAlign = align;
    op.TextColour = colour;
}

// Width comes from TextWidthTwips and height from LineHeightTwips. These are the same figures that
// layout code without a device uses, so line breaks in tests do not depend on a screen.
Size RecordingCanvas::MeasureText(std::string_view text, const Font& font) const {
    return {TextWidthTwips(text, font), LineHeightTwips(font)};
}

// Only the image's name and target box are kept, not its pixels, so tests identify pictures by
// their Name.
void RecordingCanvas::Picture(const Image& image, const Rect& rect) {
    DrawOp& op = Add(OpKind::Picture);
    op.Box = rect;
    op.Text = image.Name;
}

// No page means every page, and page numbers are 0-based like DrawOp::Page. The matching ops are
// returned as copies.
std::vector<DrawOp> RecordingCanvas::OfKind(OpKind kind, std::optional<int> page) const {
    std::vector<DrawOp> out;
    for (const DrawOp& op : ops_) {
        if (op.Kind == kind && (!page || op.Page == *page)) out.push_back(op);
    }
    return out;
}

std::vector<std::string> RecordingCanvas::Texts(std::optional<int> page) const {
    std::vector<std::string> out;
    for (const DrawOp& op : OfKind(OpKind::Text, page)) out.push_back(op.Text);
    return out;
}

// Searches all pages in drawing order and matches substrings, so "Page" also finds "Page 3 of 5".
std::optional<DrawOp> RecordingCanvas::FindText(std::string_view part) const {
    for (const DrawOp& op : ops_) {
        if (op.Kind == OpKind::Text && op.Text.find(part) != std::string::npos) return op;
    }
    return std::nullopt;
}

// An empty part is found in every text, so it counts all text calls.
int RecordingCanvas::CountText(std::string_view part) const {
    int n = 0;
    for (const DrawOp& op : ops_) {
        if (op.Kind == OpKind::Text && op.Text.find(part) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace merlux::draw
