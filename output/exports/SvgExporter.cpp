#include "output/exports/SvgExporter.h"

#include <algorithm>

#include "output/exports/ExportText.h"
#include "output/vb/NumberForms.h"
#include "output/shared/OutlineSummary.h"

namespace framlet {

namespace {

void number(std::string& b, double v) { appendNumber(b, v, NumberForm::Trimmed); }

void attribute(std::string& b, const char* name, double v) {
    b += ' ';
    b += name;
    b += "=\"";
    number(b, v);
    b += '"';
}

}  // namespace

void generateSvg(const ExportOutline& outline, GeneratedText& out) {
    out.clear();
    out.reserve(1024 + outline.picturePath().size() * 3 + (outline.isEllipse() ? 0 : outline.vertexCount() * 24));
    const ExportOutline::Bounds bounds = outline.bounds();
    const PictureSize picture = outline.pictureSize();
    // The window's origin is always in view, and so is the picture.
    const double left = std::min(0.0, bounds.left), top = std::min(0.0, bounds.top);
    double right = std::max(bounds.right, 0.0), bottom = std::max(bounds.bottom, 0.0);
    if (outline.hasPicture()) {
        right = std::max(right, double(picture.Width));
        bottom = std::max(bottom, double(picture.Height));
    }
    // A drawing of no size would not show at all.
    const double width = std::max(right - left, 1.0), height = std::max(bottom - top, 1.0);

    out.addLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    std::string& b = out.buffer();
    b += "<!-- ";
    appendOutlineSummary(b, outline);
    b += " Pixels from the top-left corner of the background picture. -->";
    out.endLine();
    b += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\"";
    attribute(b, "width", width);
    attribute(b, "height", height);
    b += " viewBox=\"";
    number(b, left);
    for (double v : {top, width, height}) {
        b += ' ';
        number(b, v);
    }
    b += "\">";
    out.endLine();

    const std::string colour = outline.colourHex();
    const char* const paint = " shape-rendering=\"crispEdges\"";
    if (outline.isEllipse()) {
        const OutlineCoordinates::Box box = outline.ellipseBox();
        b += "  <ellipse id=\"outline\"";
        attribute(b, "cx", (box.X1 + box.X2) / 2);
        attribute(b, "cy", (box.Y1 + box.Y2) / 2);
        attribute(b, "rx", (box.X2 - box.X1) / 2);
        attribute(b, "ry", (box.Y2 - box.Y1) / 2);
        b += " fill=\"" + (colour.empty() ? std::string("#000000") : colour) + "\"";
        b += paint;
        b += "/>";
        out.endLine();
    } else {
        b += "  <path id=\"outline\" fill=\"" + (colour.empty() ? std::string("#000000") : colour) +
             "\" fill-rule=\"evenodd\"";
        b += paint;
        b += " d=\"";
        // Line breaks inside an attribute read as spaces, which path data allows.
        for (size_t i = 0; i < outline.vertexCount(); ++i) {
            if (i > 0) out.endLine();
            out.buffer() += i == 0 ? 'M' : 'L';
            number(out.buffer(), outline.x(i));
            out.buffer() += ' ';
            number(out.buffer(), outline.y(i));
        }
        out.buffer() += outline.vertexCount() > 0 ? "Z\"/>" : "\"/>";
        out.endLine();
    }

    if (outline.hasPicture()) {
        // The picture lies at the window's origin, inside the outline only.
        std::string& p = out.buffer();
        p += "  <clipPath id=\"window\"><use xlink:href=\"#outline\" clip-rule=\"evenodd\"/></clipPath>";
        out.endLine();
        p += "  <image x=\"0\" y=\"0\"";
        if (picture.Width > 0 && picture.Height > 0) {
            attribute(p, "width", picture.Width);
            attribute(p, "height", picture.Height);
        }
        p += " preserveAspectRatio=\"none\" clip-path=\"url(#window)\" xlink:href=\"";
        appendXmlEscaped(p, fileUri(outline.picturePath()));
        p += "\"/>";
        out.endLine();
    }
    out.addLine("</svg>");
    out.flush();
}

}  // namespace framlet
