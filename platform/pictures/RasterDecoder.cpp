#include "platform/pictures/RasterDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <QThreadPool>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <iterator>
#include <new>
#include <vector>

#include "platform/pictures/PictureStream.h"
#include "platform/pictures/PngDecoder.h"
#include "platform/pictures/RasterCheck.h"

namespace framlet::pictures {

namespace {

// 1 GiB of picture: a 16384 x 16384 scan still loads.
constexpr long long kMaxPixels = 1LL << 28;
// Qt's readers refuse images beyond their allocation limit (128 MB by
// default, a 48-megapixel photo). Set above ours, so that ours decides.
constexpr int kReaderLimitMegabytes = 2048;

// Warnings that a reader logs while this thread decodes are collected instead
// of printed; other threads' messages go on to the handler that was there.
thread_local QStringList* tCapturedWarnings = nullptr;
QtMessageHandler gPreviousHandler = nullptr;

void CapturingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (tCapturedWarnings != nullptr) {
        if (type != QtDebugMsg && type != QtInfoMsg) tCapturedWarnings->append(message);
        return;
    }
    if (gPreviousHandler) gPreviousHandler(type, context, message);
    else qt_message_output(type, context, message);
}

class WarningCapture {
public:
    WarningCapture() : lock_(Mutex()) {
        gPreviousHandler = qInstallMessageHandler(CapturingHandler);
        tCapturedWarnings = &messages_;
    }
    ~WarningCapture() {
        tCapturedWarnings = nullptr;
        qInstallMessageHandler(gPreviousHandler);
        gPreviousHandler = nullptr;
    }
    const QStringList& messages() const { return messages_; }

private:
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    std::lock_guard<std::mutex> lock_;
    QStringList messages_;
};

// libjpeg reports lost image data only as warnings ("Corrupt JPEG data:
// premature end of data segment", "bad Huffman code", ...) and fills in
// grey. Its other warnings (extraneous bytes before a marker, an unknown
// JFIF revision) come with whole pictures from ordinary cameras.
bool ReportsLostData(const QStringList& messages) {
    static const char* const kLoss[] = {"premature end", "bad huffman code", "bad arithmetic code", "instead of rst"};
    for (const QString& m : messages)
        for (const char* loss : kLoss)
            if (m.contains(QLatin1String(loss), Qt::CaseInsensitive)) return true;
    return false;
}

bool RefusedAsTooLarge(const QStringList& messages) {
    return std::any_of(messages.begin(), messages.end(),
                       [](const QString& m) { return m.contains(QLatin1String("allocation limit")); });
}

// The format is known from the file's first bytes. Asked for it with
// detection on, Qt loads every image plugin on the system (and the libraries
// they pull in) to ask each whether it reads it, before it falls back on its
// own bitmap reader; with detection off only the plugin named for the format
// is loaded, or none for a bitmap.
void OnlyNamedFormat(QImageReader& reader) { reader.setAutoDetectImageFormat(false); }

bool Fits(long long width, long long height) { return width > 0 && height > 0 && width * height <= kMaxPixels; }

// The reader's image as 0xAARRGGBB words: 32-bit rows go out as they are,
// other formats are converted a band of about a million pixels at a time,
// so no second full image is made.
bool WritePixels(QImage& image, ChildWriter& out) {
    const int w = image.width(), h = image.height();
    const size_t rowBytes = size_t(w) * 4;
    // A 32-bit image made opaque in place is the finished picture already.
    const bool whole = size_t(image.bytesPerLine()) == rowBytes;
    if (out.handsOver() && whole &&
        (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32)) {
        auto* pixel = reinterpret_cast<uint32_t*>(image.bits());
        if (image.format() == QImage::Format_RGB32)
            for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) pixel[i] |= 0xFF000000u;
        return WriteFinishedPixels(out, pixel, w, h);
    }
    switch (image.format()) {
    case QImage::Format_ARGB32:
        for (int y = 0; y < h; ++y)
            if (!out.write(image.constScanLine(y), rowBytes)) return false;
        return true;
    case QImage::Format_RGB32: {  // 0xffRRGGBB; opaque whatever a reader left in the top byte
        std::vector<uint32_t> row(static_cast<size_t>(w));
        for (int y = 0; y < h; ++y) {
            const auto* in = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) row[size_t(x)] = in[x] | 0xFF000000u;
            if (!out.write(row.data(), rowBytes)) return false;
        }
        return true;
    }
    default:
        break;
    }
    const int band = std::max(1, (1 << 20) / w);
    for (int y = 0; y < h; y += band) {
        const int n = std::min(band, h - y);
        const QImage part = image.copy(0, y, w, n).convertToFormat(QImage::Format_ARGB32);
        if (part.isNull()) return false;
        for (int r = 0; r < n; ++r)
            if (!out.write(part.constScanLine(r), rowBytes)) return false;
    }
    return true;
}

// Each format's structure check, and the name Qt's reader knows it by.
struct RasterReader {
    PictureFormat format;
    const char* qtFormat;
    bool (*isWhole)(std::string_view, ClaimedSize*);
};
constexpr RasterReader kRasterReaders[] = {
    {PictureFormat::Bitmap, "bmp", IsWholeBitmap}, {PictureFormat::Jpeg, "jpeg", IsWholeJpeg},
    {PictureFormat::Gif, "gif", IsWholeGif},       {PictureFormat::Png, "png", IsWholePng},
    {PictureFormat::WebP, "webp", IsWholeWebp},    {PictureFormat::Tiff, "tiff", IsWholeTiff},
};

}  // namespace

bool DecodeRaster(std::string bytes, PictureFormat format, ChildWriter& out) {
    const RasterReader* known = nullptr;
    for (const RasterReader& r : kRasterReaders)
        if (r.format == format) known = &r;
    ClaimedSize claimed;
    if (!known || !known->isWhole(bytes, &claimed)) return false;
    // Before any pixel memory is taken; Qt's bitmap reader, for one, would
    // only call such a file unreadable.
    if (!Fits(claimed.width, claimed.height))
        return WriteHeader(out, PictureHeader::TooLarge, claimed.width, claimed.height);
    if (format == PictureFormat::Png) return DecodePng(bytes, out);

    QImageReader::setAllocationLimit(kReaderLimitMegabytes);
    QImage image;
    {
        QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        WarningCapture capture;
        QImageReader reader(&buffer, known->qtFormat);
        OnlyNamedFormat(reader);
        reader.setAutoTransform(false);  // the forms runtime ignores EXIF orientation
        try {
            image = reader.read();
        } catch (const std::bad_alloc&) {
            return WriteHeader(out, PictureHeader::TooLarge, claimed.width, claimed.height);
        }
        if (image.isNull()) {
            if (RefusedAsTooLarge(capture.messages()))
                return WriteHeader(out, PictureHeader::TooLarge, claimed.width, claimed.height);
            return false;
        }
        if (ReportsLostData(capture.messages())) return false;
    }
    std::string().swap(bytes);
    if (image.width() <= 0 || image.height() <= 0) return false;
    const int w = image.width(), h = image.height();
    if (!Fits(w, h)) return WriteHeader(out, PictureHeader::TooLarge, w, h);
    if (out.handsOver() && (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32))
        return WritePixels(image, out);
    return WriteHeader(out, PictureHeader::Drawn, w, h) && WritePixels(image, out);
}

void PrepareRasterDecoding(PictureFormat format) {
    // Qt converts large images on its pool's threads; a child's copy of the
    // pool would still list the parent's idle ones and wait for them forever.
    QThreadPool::globalInstance()->waitForDone();
    // Once per format: the reader's plugin is found and loaded here, so that
    // a child never takes the plugin loader's lock or the dynamic linker's.
    static std::mutex lock;
    static bool prepared[16] = {};
    const std::lock_guard<std::mutex> held(lock);
    bool& done = prepared[int(format) & 15];
    if (done) return;
    done = true;
    QByteArray empty;
    QBuffer buffer(&empty);
    buffer.open(QIODevice::ReadOnly);
    const char* names[] = {"bmp", "jpeg", "gif", "png", "webp", "tiff"};
    const PictureFormat formats[] = {PictureFormat::Bitmap, PictureFormat::Jpeg, PictureFormat::Gif,
                                     PictureFormat::Png,    PictureFormat::WebP, PictureFormat::Tiff};
    for (size_t i = 0; i < std::size(formats); ++i) {
        if (formats[i] != format) continue;
        QImageReader reader(&buffer, names[i]);
        OnlyNamedFormat(reader);
        (void)reader.canRead();
    }
}

}  // namespace framlet::pictures
