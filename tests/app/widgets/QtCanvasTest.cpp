// QtCanvas puts a drawing in twips at the right device pixels, whatever the device's
// resolution: an image at 144 dpi and at 96 dpi, and a PDF file read back by pdftotext.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/widgets/QtCanvas.h"
#include "tests/support/Process.h"

namespace merlux {
namespace {

QImage WhiteImage(int width, int height, int dpi) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The smallest rectangle holding every dark pixel.
QRect DarkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (Dark(image, x, y)) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

class QtCanvasDpi : public ::testing::TestWithParam<int> {};

TEST_P(QtCanvasDpi, LineLandsAtTheTwipPositionScaledToTheDeviceResolution) {
    const int dpi = GetParam();
    QImage image = WhiteImage(dpi * 3, dpi * 2, dpi);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter, image);
        // One inch in from the left, half an inch down, one inch long.
        canvas.Line({1440, 720}, {2880, 720}, draw::Pen{});
        EXPECT_EQ(canvas.PageSize().Width, 3 * 1440);
        EXPECT_EQ(canvas.PageSize().Height, 2 * 1440);
    }
    const QRect box = DarkBox(image);
    EXPECT_NEAR(box.left(), dpi, 1);
    EXPECT_NEAR(box.right(), 2 * dpi, 1);
    EXPECT_NEAR(box.top(), dpi / 2, 1);
    EXPECT_LE(box.height(), 2);
}

TEST_P(QtCanvasDpi, TextStartsAtItsPointAndIsAsWideAsMeasured) {
    const int dpi = GetParam();
    QImage image = WhiteImage(dpi * 6, dpi * 2, dpi);
    draw::Size measured;
    {
        QPainter painter(&image);
        QtCanvas canvas(painter, image);
        const draw::Font font{"Arial", 20, true};
        canvas.Text({720, 1440}, "HEH", font, draw::Align::Left, draw::kBlack);
        measured = canvas.MeasureText("HEH", font);
    }
    const QRect box = DarkBox(image);
    ASSERT_FALSE(box.isNull());
    const double px = dpi / 1440.0;
    // "H" has a small side bearing; its stem starts just right of the text's x.
    EXPECT_NEAR(box.left(), 720 * px, 0.03 * dpi + 1);
    EXPECT_NEAR(box.width(), measured.Width * px, 0.06 * dpi + 2);
    // The capitals stand below the top of the line and above its bottom.
    EXPECT_GE(box.top(), 1440 * px);
    EXPECT_LE(box.bottom(), (1440 + measured.Height) * px);
    // 20 pt capitals are about 0.72 of 20/72 inch high.
    EXPECT_NEAR(box.height(), 20.0 / 72 * 0.72 * dpi, 0.03 * dpi + 1);
}

TEST_P(QtCanvasDpi, AlignmentAndStretchMoveTheText) {
    const int dpi = GetParam();
    const double px = dpi / 1440.0;
    const draw::Font font{"Arial", 20};
    auto draw = [&](draw::Align align, int stretch) {
        QImage image = WhiteImage(dpi * 6, dpi, dpi);
        QPainter painter(&image);
        QtCanvas canvas(painter, image);
        draw::Font f = font;
        f.StretchPercent = stretch;
        canvas.Text({4320, 100}, "IIII", f, align, draw::kBlack);
        painter.end();
        return DarkBox(image);
    };
    const QRect right = draw(draw::Align::Right, 100);
    EXPECT_NEAR(right.right(), 4320 * px, 0.03 * dpi + 1);
    const QRect centre = draw(draw::Align::Centre, 100);
    EXPECT_NEAR(centre.center().x(), 4320 * px, 0.03 * dpi + 1);
    const QRect wide = draw(draw::Align::Left, 200);
    const QRect normal = draw(draw::Align::Left, 100);
    EXPECT_NEAR(wide.width(), 2 * normal.width(), 0.03 * dpi + 2);
}

TEST_P(QtCanvasDpi, FillsAndPicturesCoverTheirRectangle) {
    const int dpi = GetParam();
    QImage image = WhiteImage(dpi * 3, dpi * 3, dpi);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter, image);
        canvas.Fill({0, 0, 720, 720}, draw::Rgb{0, 0, 255});
        draw::Image red{
            2, 2, {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}, "red"};
        canvas.Picture(red, {1440, 1440, 1440, 720});
    }
    EXPECT_EQ(image.pixelColor(dpi / 4, dpi / 4), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(dpi / 2 + 2, dpi / 4), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(dpi + dpi / 2, dpi + dpi / 4), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(dpi + dpi / 2, dpi + dpi / 2 + 3), QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(Resolutions, QtCanvasDpi, ::testing::Values(96, 144, 300));

TEST(QtCanvas, MonochromeDrawsGrey) {
    QImage image = WhiteImage(96, 96, 96);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter, image);
        canvas.SetMonochrome(true);
        canvas.Fill({0, 0, 1440, 1440}, draw::Rgb{255, 0, 0});
    }
    const QColor c = image.pixelColor(10, 10);
    EXPECT_EQ(c.red(), c.green());
    EXPECT_EQ(c.green(), c.blue());
}

// A PDF page: pdftotext -bbox reads back where each word landed, in points from the
// top-left corner of the page; a page break starts a second page.
TEST(QtCanvas, PdfWriterPagesAndPositions) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("canvas.pdf");
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(600);
        QPainter painter(&writer);
        QtCanvas canvas(painter, writer);
        EXPECT_NEAR(canvas.PageSize().Width, 11906, 10);  // A4 is 595 pt wide in Qt
        canvas.Text({1440, 2880}, "Zentralenausbau", draw::Font{"Arial", 12}, draw::Align::Left,
                    draw::kBlack);
        canvas.NewPage();
        canvas.Text({600, 500}, "Seitezwei", draw::Font{"Arial", 14, true}, draw::Align::Left,
                    draw::kBlack);
    }
    const auto pdftotext = testing::Run({"pdftotext", "-bbox", path.toStdString(), "-"});
    ASSERT_EQ(pdftotext.exitCode, 0) << pdftotext.err;
    const QString html = QString::fromStdString(pdftotext.out);
    EXPECT_EQ(html.count("<page "), 2);
    const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">(\w+)</word>)re");
    int found = 0;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const double x = m.captured(1).toDouble();
        const double yMin = m.captured(2).toDouble();
        const double yMax = m.captured(3).toDouble();
        if (m.captured(4) == "Zentralenausbau") {
            // 1440 twips = 72 pt from the left; the line's top at 144 pt.
            EXPECT_NEAR(x, 72, 1.5);
            EXPECT_NEAR(yMin, 144, 2);
            EXPECT_NEAR(yMax - yMin, 12 * 1.15, 3);
            ++found;
        }
        if (m.captured(4) == "Seitezwei") {
            EXPECT_NEAR(x, 30, 1.5);
            EXPECT_NEAR(yMin, 25, 2);
            ++found;
        }
    }
    EXPECT_EQ(found, 2) << html.toStdString();
}

}  // namespace
}  // namespace merlux
