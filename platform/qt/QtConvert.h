#pragma once
// Translations between the runtime's values and Qt's: colours (0x00BBGGRR
// and system colour indices), fonts, pictures and mouse pointers.
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <optional>
#include <vector>

#include "platform/Control.h"

namespace framlet {

// A colour as the windows write it: 0x00BBGGRR, or 0x800000nn for system colour nn.
QColor toQColor(Color c);
Color fromQColor(const QColor& c);

// "宋体" and its relatives map to the Song face Debian ships.
QString fontFamilyFor(const std::string& name);
QFont toQFont(const Font& f);

QImage toQImage(const Picture& p);
// Pixels of `mask` (0x00BBGGRR) become transparent, as an image list's mask colour does.
QImage toQImage(const Picture& p, Color mask);

// A window's icon in the sizes window managers ask for (16, 32, 48, 64 and
// 128 pixels): `drawn` where one is drawn at that size, else `icon` or the
// nearest larger drawing scaled. Empty for an empty `icon`.
QIcon toWindowIcon(const Picture& icon, const std::vector<Picture>& drawn = {});

// The cursor for a pointer setting; nullopt for Default (the widget's own cursor).
std::optional<QCursor> toQCursor(const MousePointer& p);

// The text broken into lines that fit `width` pixels (at word boundaries,
// or anywhere in a word too long, as CJK text breaks), joined by '\n': the
// captions of check boxes and option buttons wrap as the runtime's do.
QString wrapText(const QString& text, const QFont& font, int width);

QString qs(const std::string& utf8);
std::string utf8(const QString& s);

}  // namespace framlet
