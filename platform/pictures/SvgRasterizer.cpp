#include "platform/pictures/SvgRasterizer.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cstring>

#include "platform/Error.h"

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

}  // namespace

Picture RasterizeSvg(const std::string& svg, const MetafileLayout& layout, SvgUnits units) {
    QByteArray data(svg.data(), qsizetype(svg.size()));
    if (data.contains("<text") && !FontsAvailable()) data = WithoutText(data);
    QSvgRenderer renderer(data);
    if (!renderer.isValid()) throw RuntimeError(ErrorNumber::InvalidPicture, "Invalid picture");

    QImage image(layout.width, layout.height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) throw RuntimeError(ErrorNumber::InvalidPicture, "Invalid picture");
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        if (units == SvgUnits::DeviceOffset) {
            painter.scale(layout.scaleX, layout.scaleY);
            painter.translate(layout.offsetX, layout.offsetY);
        }
        // The view box onto itself: SVG units stay as the painter maps them.
        renderer.render(&painter, renderer.viewBoxF());
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<uint32_t> pixels(size_t(argb.width()) * size_t(argb.height()));
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(pixels.data() + size_t(y) * argb.width(), argb.constScanLine(y), size_t(argb.width()) * 4);
    return Picture(argb.width(), argb.height(), std::move(pixels));
}

}  // namespace framlet::pictures
