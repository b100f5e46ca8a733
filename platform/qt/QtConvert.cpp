/*
 * Converts colours, fonts, pictures, pointers and text between the runtime's form and Qt's,
 * without keeping any state between calls. Pictures pass through the plain toQImage first, and the
 * masked image, the window icon and the custom cursor are built from its result. Strings cross as
 * UTF-8 through qs and utf8.
 */
#include "platform/qt/QtConvert.h"

#include <QPixmap>
#include <QTextLayout>
#include <array>

namespace framlet {

namespace {

// The classic desktop scheme, which the windows' design colours assume.
constexpr std::array<Color, 25> kSystemColors = {
    RGB(212, 208, 200),  // 0 scroll bar
    RGB(58, 110, 165),   // 1 desktop
    RGB(10, 36, 106),    // 2 active caption
    RGB(128, 128, 128),  // 3 inactive caption
    RGB(212, 208, 200),  // 4 menu
    RGB(255, 255, 255),  // 5 window
    RGB(0, 0, 0),        // 6 window frame
    RGB(0, 0, 0),        // 7 menu text
    RGB(0, 0, 0),        // 8 window text
    RGB(255, 255, 255),  // 9 caption text
    RGB(212, 208, 200),  // 10 active border
    RGB(212, 208, 200),  // 11 inactive border
    RGB(128, 128, 128),  // 12 application workspace
    RGB(10, 36, 106),    // 13 highlight
    RGB(255, 255, 255),  // 14 highlight text
    RGB(212, 208, 200),  // 15 button face
    RGB(128, 128, 128),  // 16 button shadow
    RGB(128, 128, 128),  // 17 grey text
    RGB(0, 0, 0),        // 18 button text
    RGB(212, 208, 200),  // 19 inactive caption text
    RGB(255, 255, 255),  // 20 button highlight
    RGB(64, 64, 64),     // 21 3D dark shadow
    RGB(212, 208, 200),  // 22 3D light
    RGB(0, 0, 0),        // 23 tooltip text
    RGB(255, 255, 225),  // 24 tooltip background
};

}  // namespace

QColor toQColor(Color c) {
    // The top bit marks a system colour, with its index in the low byte: 0x80000005 becomes entry
    // 5, white. An index past the table, such as 25, gives black.
    if (c & 0x80000000u) {
        unsigned index = c & 0xFFu;
        c = index < kSystemColors.size() ? kSystemColors[index] : 0;
    }
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// Alpha is dropped, and a system colour does not come back as an index: 0x80000005 sent through
// toQColor returns as plain white.
Color fromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

QString fontFamilyFor(const std::string& name) {
    static const char* const song[] = {"宋体", "新宋体", "SimSun", "NSimSun", "仿宋", "仿宋_GB2312", "FangSong"};
    // The calligraphic faces all map to the installed Kai font.
    static const char* const kai[] = {"楷体", "楷体_GB2312", "KaiTi", "隶书", "LiSu"};
    // The comparison is exact, case included; a name in neither list goes to Qt unchanged.
    for (const char* n : song)
        if (name == n) return QStringLiteral("AR PL UMing CN");
    for (const char* n : kai)
        if (name == n) return QStringLiteral("AR PL UKai CN");
    return qs(name);
}

QFont toQFont(const Font& f) {
    QFont font(fontFamilyFor(f.name));
    // Qt accepts only point sizes above zero, so otherwise the default size stays.
    if (f.size > 0) font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

QImage toQImage(const Picture& p) {
    if (p.isEmpty()) return {};
    QImage image(p.width(), p.height(), QImage::Format_ARGB32);
    // Copied row by row because Qt gives the address of each image row, while the source rows
    // follow each other without gaps. The values are not converted, so they must already be
    // 0xAARRGGBB with alpha not multiplied in.
    for (int y = 0; y < p.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        const uint32_t* src = p.pixels().data() + static_cast<size_t>(y) * p.width();
        std::copy(src, src + p.width(), line);
    }
    return image;
}

QIcon toWindowIcon(const Picture& icon, const std::vector<Picture>& drawn) {
    if (icon.isEmpty()) return {};
    std::vector<const Picture*> pictures{&icon};
    for (const Picture& p : drawn)
        if (!p.isEmpty()) pictures.push_back(&p);
    QIcon result;
    for (int size : {16, 32, 48, 64, 128}) {
        // Scaling down loses less than scaling up.
        const Picture* best = nullptr;
        // Picks the narrowest picture at least `size` wide, or the widest one if none is. With
        // widths 16, 32 and 48, size 32 takes the 32 and size 128 scales up the 48.
        for (const Picture* p : pictures) {
            const bool fits = p->width() >= size, bestFits = best && best->width() >= size;
            if (!best || (fits && (!bestFits || p->width() < best->width())) || (!fits && !bestFits && p->width() > best->width()))
                best = p;
        }
        QImage image = toQImage(*best);
        // Only the width was compared above, so a 32 by 24 picture is still stretched here to 32
        // by 32.
        if (image.width() != size || image.height() != size)
            image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        result.addPixmap(QPixmap::fromImage(image));
    }
    return result;
}

QImage toQImage(const Picture& p, Color mask) {
    QImage image = toQImage(p);
    // The mask has red in its low byte and the image has blue there, so the two swap places: mask
    // 0x0000FF, pure red, gives key 0xFF0000. System colour indices are not looked up here.
    const uint32_t key = (static_cast<uint32_t>(RedOf(mask)) << 16) | (GreenOf(mask) << 8) | BlueOf(mask);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        // Alpha is ignored in the comparison, and a match becomes zero, which is fully
        // transparent.
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == key) line[x] = 0;
    }
    return image;
}

std::optional<QCursor> toQCursor(const MousePointer& p) {
    switch (p.kind) {
        case MousePointer::Default:
            return std::nullopt;
        case MousePointer::Arrow:
            return QCursor(Qt::ArrowCursor);
        case MousePointer::Custom:
            if (p.icon.isEmpty()) return QCursor(Qt::ArrowCursor);
            return QCursor(QPixmap::fromImage(toQImage(p.icon)), p.hotX, p.hotY);
    }
    return std::nullopt;
}

QString wrapText(const QString& text, const QFont& font, int width) {
    if (width <= 0 || text.isEmpty()) return text;
    QStringList lines;
    // A text layout handles one paragraph and does not break at '\n', so the caption's own line
    // breaks are split off first and kept in the result.
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Setting the width is what decides how much text the line takes, so its start and
            // length can be read only afterwards. Trimming removes the space at the break: "Save
            // all files" with room for "Save all" becomes "Save all" and "files".
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        if (paragraph.isEmpty()) lines << QString();
    }
    return lines.join(QLatin1Char('\n'));
}

// The length is passed along, so a zero byte does not end the text. Invalid UTF-8 turns into
// replacement characters, and utf8 cannot restore those bytes.
QString qs(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }

}  // namespace framlet
