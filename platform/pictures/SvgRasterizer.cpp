#include "platform/pictures/SvgRasterizer.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QThreadPool>

#include "platform/pictures/PictureStream.h"

namespace framlet::pictures {

namespace {

// Text in an SVG needs Qt's font database, which needs a QGuiApplication.
// The Qt host has one; a headless program has none, so one is made here on
// first need with the offscreen platform (fonts through fontconfig as on
// X11, no display used) and kept for the life of the process. A program
// that runs a plain QCoreApplication cannot get one: its pictures are drawn
// without their text.
bool FontsAvailable() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
    if (QCoreApplication::instance()) return false;
    static int argc = 3;
    static char arg0[] = "framlet", arg1[] = "-platform", arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return app != nullptr;
}

QByteArray WithoutText(const QByteArray& svg) {
    static const QRegularExpression text(QStringLiteral("<text\\b.*?</text\\s*>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    return QString::fromUtf8(svg).remove(text).toUtf8();
}

void Silent(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

bool PrepareSvgDrawing() {
    const bool fonts = FontsAvailable();
    if (fonts) {
        // Scanning the fonts once here spares every child the scan.
        static const bool scanned = !QFontDatabase::families().isEmpty();
        (void)scanned;
    }
    // A child has only the forking thread, but its copy of the pool still
    // lists the parent's idle threads and would queue Qt's image conversions
    // to them forever. With none left, the child's pool starts its own.
    QThreadPool::globalInstance()->waitForDone();
    return fonts;
}

namespace {

// Address space the child may take beyond what it maps and its picture's
// (twice: once more for a layer the drawing may ask for): the converter's
// records, the SVG text and Qt's document of it.
constexpr size_t kDrawingWorkBytes = size_t(768) << 20;

// Draws what the renderer holds onto width x height pixels and writes them
// after the header.
bool DrawAndWrite(QSvgRenderer& renderer, const MetafileLayout& layout, SvgUnits units, ChildWriter& out) {
    if (!renderer.isValid()) return false;
    QImage image(layout.width, layout.height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return false;
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        switch (units) {
        case SvgUnits::DeviceOffset:
            painter.scale(layout.scaleX, layout.scaleY);
            painter.translate(layout.offsetX, layout.offsetY);
            [[fallthrough]];
        case SvgUnits::Pixels:
            // The view box onto itself: SVG units stay as the painter maps them.
            renderer.render(&painter, renderer.viewBoxF());
            break;
        case SvgUnits::Document:
            renderer.render(&painter);  // the view box onto the document's size, which is the picture's
            break;
        }
    }
    // In place, so that the child holds one picture: 32-bit rows have no
    // padding, and ARGB32 words are what the parent keeps.
    static_assert(sizeof(QRgb) == 4);
    auto* pixel = reinterpret_cast<QRgb*>(image.bits());
    const size_t count = size_t(image.width()) * size_t(image.height());
    for (size_t i = 0; i < count; ++i) {
        const QRgb p = pixel[i];
        const uint32_t alpha = qAlpha(p);
        if (alpha != 0 && alpha != 255) pixel[i] = qUnpremultiply(p);
    }
    return size_t(image.sizeInBytes()) == count * 4 &&
           WriteFinishedPixels(out, image.constBits(), layout.width, layout.height);
}

}  // namespace

void LimitDrawingMemory(const MetafileLayout& layout) {
    LimitChildMemory(kDrawingWorkBytes + 2 * size_t(layout.width) * size_t(layout.height) * sizeof(uint32_t));
}

bool RasterizeSvg(std::string svg, const MetafileLayout& layout, SvgUnits units, bool withText, ChildWriter& out) {
    // Nobody reads the child's messages, and stderr's lock may be held by a
    // thread that does not exist here.
    qInstallMessageHandler(Silent);
    QByteArray data = QByteArray::fromRawData(svg.data(), qsizetype(svg.size()));
    if (!withText && data.contains("<text")) data = WithoutText(data);
    QSvgRenderer renderer(data);
    data.clear();
    std::string().swap(svg);  // the text is parsed; its memory goes to the picture
    return DrawAndWrite(renderer, layout, units, out);
}

bool DrawSvgPicture(std::string svg, bool withText, ChildWriter& out) {
    qInstallMessageHandler(Silent);
    QByteArray data = QByteArray::fromRawData(svg.data(), qsizetype(svg.size()));
    if (!withText && data.contains("<text")) data = WithoutText(data);
    QSvgRenderer renderer(data);
    data.clear();
    std::string().swap(svg);
    if (!renderer.isValid()) return false;
    // Its natural size: width and height, else the view box, in pixels.
    const QSize size = renderer.defaultSize();
    if (size.width() <= 0 || size.height() <= 0) return false;
    MetafileLayout layout;
    layout.width = size.width();
    layout.height = size.height();
    if (!MetafileFits(layout)) return WriteHeader(out, PictureHeader::TooLarge, layout.width, layout.height);
    LimitDrawingMemory(layout);
    return DrawAndWrite(renderer, layout, SvgUnits::Document, out);
}

}  // namespace framlet::pictures
