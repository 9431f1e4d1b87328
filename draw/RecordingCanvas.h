// A canvas that keeps every call, so tests assert what a section draws (texts, positions,
// lines, pages) without pixels. Texts are measured with the PDF writer's metrics.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "draw/Canvas.h"

namespace merlux::draw {

enum class OpKind { Line, Frame, Fill, Ellipse, Polygon, Text, Picture };

struct DrawOp {
    OpKind Kind = OpKind::Line;
    int Page = 0;  // 0-based page the call landed on
    Point From;    // Line: start; Text: the given point
    Point To;      // Line: end
    Rect Box;      // Frame, Fill, Ellipse, Picture
    std::vector<Point> Points;
    Pen Stroke;
    std::optional<Rgb> FillColour;  // Fill, and Ellipse/Polygon when filled
    std::string Text;               // Text: the text; Picture: the image's name
    Font TextFont;
    Align TextAlign = Align::Left;
    Rgb TextColour = kBlack;
};

class RecordingCanvas : public Canvas {
  public:
    explicit RecordingCanvas(Size page = {11906, 16838}) : page_(page) {}

    Size PageSize() const override { return page_; }
    void Line(Point from, Point to, const Pen& pen) override;
    void Frame(const Rect& rect, const Pen& pen) override;
    void Fill(const Rect& rect, Rgb colour) override;
    void Ellipse(const Rect& rect, const Pen& pen, const Rgb* fill) override;
    void Polygon(const std::vector<Point>& points, const Pen& pen, const Rgb* fill) override;
    void Text(Point at, std::string_view text, const Font& font, Align align, Rgb colour) override;
    Size MeasureText(std::string_view text, const Font& font) const override;
    void Picture(const Image& image, const Rect& rect) override;
    void NewPage() override { ++pageCount_; }

    const std::vector<DrawOp>& Ops() const { return ops_; }
    int PageCount() const { return pageCount_ + 1; }

    // The calls of one kind, optionally only those of one page.
    std::vector<DrawOp> OfKind(OpKind kind, std::optional<int> page = std::nullopt) const;
    // The text calls in drawing order, as plain strings.
    std::vector<std::string> Texts(std::optional<int> page = std::nullopt) const;
    // The first text call whose text contains part; nullopt when none does.
    std::optional<DrawOp> FindText(std::string_view part) const;
    // How many text calls contain part.
    int CountText(std::string_view part) const;

  private:
    DrawOp& Add(OpKind kind);

    Size page_;
    int pageCount_ = 0;
    std::vector<DrawOp> ops_;
};

}  // namespace merlux::draw
