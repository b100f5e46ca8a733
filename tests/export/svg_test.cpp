// The SVG export drawn by Qt Svg covers exactly the pixels of the designer's
// region, and librsvg shows the picture it names, whatever the picture's path.
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <functional>

#include "ExportChecks.h"
#include "ExportConsumers.h"
#include "output/exports/ExportText.h"
#include "support/TempFolder.h"

namespace framlet::testing {
namespace {

int argc = 1;
char arg0[] = "export_svg_test";
char* argv[] = {arg0, nullptr};
QGuiApplication app(argc, argv);

// How a pixel is read from Qt Svg's drawing. Qt Svg always antialiases, so a
// device pixel holds the share of it that the figure covers. Our region takes
// the pixels whose centres lie inside, leaving right boundaries out, so each
// pixel is drawn on its own, magnified kMagnification times around a sample
// point just right of its centre: (x + 0.5 + e, y + 0.5), e = 1 / (4 * the
// tallest edge in pixels). With whole-number vertices every edge that misses
// a centre passes at least 1 / (2 * its height) away from it, so the shift
// crosses no edge; a centre on an edge is taken inside exactly when the edge
// is a left one, as the region's rule has it. The magnified pixel is then
// wholly in or wholly out, unless a nearly level edge passes close to the
// sample point: such a pixel is read again, 16 times more magnified, up to
// 65536 times. A sample still read as anything between fails the test as
// unreadable instead of being guessed.
constexpr double kMagnifications[] = {256, 4096, 65536};

struct Reading {
    Region region;
    int unreadable = 0;
};

Reading ReadPixels(QSvgRenderer& svg, int left, int top, int right, int bottom, double shift,
                   const std::function<bool(int, int)>& skip = {}) {
    Reading r;
    std::vector<Span> spans;
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QRectF viewBox = svg.viewBoxF();
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (skip && skip(x, y)) continue;
            int alpha = 0;
            for (double magnification : kMagnifications) {
                pixel.fill(0);
                QPainter painter(&pixel);
                QTransform t;
                t.translate(0.5, 0.5);
                t.scale(magnification, magnification);
                t.translate(-(x + 0.5 + shift), -(y + 0.5));
                painter.setTransform(t);
                svg.render(&painter, viewBox);  // the drawing's own units, unscaled
                painter.end();
                alpha = qAlpha(pixel.pixel(0, 0));
                if (alpha == 0 || alpha == 255) break;
            }
            if (alpha != 0 && alpha != 255) ++r.unreadable;
            if (alpha > 127) spans.push_back({y, x, x + 1});
        }
    }
    r.region = Region::FromSpans(std::move(spans));
    return r;
}

int TallestEdge(const std::vector<POINTAPI>& v) {
    int tallest = 1;
    for (size_t i = 0; i < v.size(); ++i) tallest = std::max(tallest, std::abs(v[i].Y - v[(i + 1) % v.size()].Y));
    return tallest;
}

std::vector<Figure> Polygons() {
    std::vector<Figure> figures = {
        Polygon("triangle", {{30, 80}, {70, 80}, {50, 120}}),
        // A five-pointed star drawn in one stroke: its centre is a hole.
        Polygon("star", {{50, 60}, {62, 104}, {26, 76}, {74, 76}, {38, 104}}),
        Polygon("slivers and a spike", {{20, 60}, {60, 61}, {21, 62}, {59, 90}, {40, 62}}),
        Polygon("left of and above the picture", {{2, 30}, {40, 31}, {25, 70}}),
        Polygon("two vertices", {{30, 70}, {60, 90}}),
    };
    for (Figure& f : RandomPolygons(7, 10, 40)) figures.push_back(std::move(f));
    return figures;
}

TEST(SvgExport, QtSvgDrawsExactlyTheRegionOfEachPolygon) {
    for (const Figure& figure : Polygons()) {
        SCOPED_TRACE(figure.name);
        const std::string svg = Export(BuildFormat::Svg, figure);
        QSvgRenderer renderer(QByteArray::fromStdString(svg));
        ASSERT_TRUE(renderer.isValid()) << svg;
        const Region expected = figure.designerRegion();
        // The outline's extent and a pixel round it; the region cannot be outside.
        const ExportOutline outline(figure.snapshot(), {});
        const ExportOutline::Bounds b = outline.bounds();
        const Reading read = ReadPixels(renderer, int(b.left) - 1, int(b.top) - 1, int(b.right) + 1,
                                        int(b.bottom) + 1, 1.0 / (4 * TallestEdge(figure.vertices)));
        EXPECT_EQ(read.unreadable, 0);
        EXPECT_EQ(read.region, expected) << RegionDifference(read.region, expected);
    }
}

TEST(SvgExport, QtSvgDrawsTheEllipseOffItsOutline) {
    // Qt Svg draws an ellipse as four Bezier curves, which stray from the true
    // ellipse by up to 0.03% of its radius. The pixels whose centres lie within
    // 0.05% of the radius of the outline may go either way and are left out
    // of the comparison; every other pixel must agree, and the band is thin.
    const std::vector<Figure> ellipses = {
        Ellipse("circle", {60, 100}, {80, 120}),
        Ellipse("wide, even width", {60, 100}, {91, 110}),
        Ellipse("tall, odd box", {50, 90}, {43, 127}),
    };
    for (const Figure& figure : ellipses) {
        SCOPED_TRACE(figure.name);
        const std::string svg = Export(BuildFormat::Svg, figure);
        QSvgRenderer renderer(QByteArray::fromStdString(svg));
        ASSERT_TRUE(renderer.isValid()) << svg;
        const Region expected = figure.designerRegion();
        const double cx = (expected.left() + expected.right()) / 2.0, cy = (expected.top() + expected.bottom()) / 2.0;
        const ExportOutline outline(figure.snapshot(), {});
        const OutlineCoordinates::Box box = outline.ellipseBox();
        const double a = (box.X2 - box.X1) / 2, bb = (box.Y2 - box.Y1) / 2;
        constexpr double kBand = 0.0005;
        int skipped = 0;
        auto nearOutline = [&](int x, int y) {
            const double u = (x + 0.5 - (box.X1 + box.X2) / 2) / a, v = (y + 0.5 - (box.Y1 + box.Y2) / 2) / bb;
            const bool near = std::abs(std::sqrt(u * u + v * v) - 1) < kBand;
            skipped += near;
            return near;
        };
        const Reading read = ReadPixels(renderer, int(box.X1) - 1, int(box.Y1) - 1, int(box.X2) + 1,
                                        int(box.Y2) + 1, 0.0, nearOutline);
        std::vector<Span> kept;
        for (const Span& s : expected.spans()) {
            for (int x = s.x0; x < s.x1; ++x) {
                const double u = (x + 0.5 - (box.X1 + box.X2) / 2) / a, v = (s.y + 0.5 - (box.Y1 + box.Y2) / 2) / bb;
                if (std::abs(std::sqrt(u * u + v * v) - 1) >= kBand) kept.push_back({s.y, x, x + 1});
            }
        }
        const Region expectedOffOutline = Region::FromSpans(std::move(kept));
        EXPECT_EQ(read.unreadable, 0);
        EXPECT_EQ(read.region, expectedOffOutline) << RegionDifference(read.region, expectedOffOutline);
        EXPECT_LT(skipped * 50, expected.area()) << "centre " << cx << ", " << cy;
    }
}

TEST(SvgExport, LibrsvgShowsTheNamedPictureInsideTheOutlineOnly) {
    ASSERT_TRUE(Found(FRAMLET_RSVG_CONVERT, "rsvg-convert", "librsvg2-bin"));
    TempFolder dir("framlet-svg");
    Figure figure = Polygon("picture", {{10, 39}, {50, 39}, {10, 79}});  // (0, 0), (40, 0), (0, 40)
    figure.picture = HostilePicturePath(dir.path());
    figure.pictureSize = {40, 40};
    figure.colour = true;
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    ASSERT_TRUE(picture.save(QString::fromStdString(figure.picture), "PNG"));

    const std::string svg = Export(BuildFormat::Svg, figure);
    // Well-formed XML whose reference reads back as the picture's file.
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    std::string href;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("image"))
            href = xml.attributes().value(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("href")).toString().toStdString();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(href, fileUri(figure.picture));

    const std::string svgFile = dir.file("outline.svg"), png = dir.file("outline.png");
    WriteBytes(svgFile, svg);
    std::string output;
    ASSERT_EQ(RunCommand(std::string(FRAMLET_RSVG_CONVERT) + " -o " + ShellQuoted(png) + " " + ShellQuoted(svgFile), output), 0)
        << output;
    const QImage drawn(QString::fromStdString(png));
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.pixel(5, 5), qRgb(10, 200, 30)) << "the picture inside the outline";
    EXPECT_EQ(drawn.pixel(12, 20), qRgb(10, 200, 30));
    EXPECT_EQ(qAlpha(drawn.pixel(35, 35)), 0) << "nothing outside it";
}

}  // namespace
}  // namespace framlet::testing
