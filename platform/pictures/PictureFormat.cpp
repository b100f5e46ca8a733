#include "platform/pictures/PictureFormat.h"

#include "platform/pictures/ByteReader.h"

namespace framlet::pictures {

namespace {

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An XML document whose root element is <svg>: a byte-order mark, the XML
// declaration, comments, processing instructions and a document type may
// come first. Only the root is looked at, so an XHTML page that holds an
// SVG is no SVG file.
bool IsSvgDocument(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (true) {
        size_t at = 0;
        while (at < text.size() && IsXmlSpace(text[at])) ++at;
        text.remove_prefix(at);
        if (!text.starts_with('<')) return false;
        const char* close = nullptr;
        if (text.starts_with("<?")) close = "?>";
        else if (text.starts_with("<!--")) close = "-->";
        else if (text.starts_with("<!DOCTYPE") || text.starts_with("<!doctype")) close = ">";
        if (!close) break;
        const size_t end = text.find(close, 2);
        if (end == std::string_view::npos) return false;
        text.remove_prefix(end + std::string_view(close).size());
    }
    // "<svg" or a prefixed "<svg:svg", then a space, '>' or '/'.
    for (std::string_view root : {std::string_view("<svg"), std::string_view("<svg:svg")}) {
        if (!text.starts_with(root) || text.size() <= root.size()) continue;
        const char next = text[root.size()];
        if (IsXmlSpace(next) || next == '>' || next == '/') return true;
    }
    return false;
}

}  // namespace

PictureFormat SniffPictureFormat(std::string_view bytes) {
    const ByteReader r(bytes);
    if (bytes.starts_with("BM")) return PictureFormat::Bitmap;
    if (bytes.starts_with("\xFF\xD8\xFF")) return PictureFormat::Jpeg;
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return PictureFormat::Gif;
    // Only placeable metafiles carry their size; a bare one is no picture here.
    if (r.u32(0) == 0x9AC6CDD7u) return PictureFormat::Wmf;
    if (r.u32(0) == 1 && r.u32(40) == 0x464D4520u) return PictureFormat::Emf;  // EMR_HEADER, " EMF"
    if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return PictureFormat::Png;
    if (bytes.starts_with("RIFF") && bytes.substr(8).starts_with("WEBP")) return PictureFormat::WebP;
    if (bytes.starts_with(std::string_view("II*\0", 4)) || bytes.starts_with(std::string_view("MM\0*", 4)))
        return PictureFormat::Tiff;
    if (IsSvgDocument(bytes.substr(0, kSniffBytes))) return PictureFormat::Svg;
    return PictureFormat::Unknown;
}

bool IsRasterFormat(PictureFormat format) {
    switch (format) {
    case PictureFormat::Bitmap:
    case PictureFormat::Jpeg:
    case PictureFormat::Gif:
    case PictureFormat::Png:
    case PictureFormat::WebP:
    case PictureFormat::Tiff:
        return true;
    default:
        return false;
    }
}

bool BlendsAlpha(PictureFormat format) {
    return format == PictureFormat::Png || format == PictureFormat::WebP || format == PictureFormat::Tiff ||
           format == PictureFormat::Svg;
}

}  // namespace framlet::pictures
