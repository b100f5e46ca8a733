#include "platform/pictures/RasterDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/Error.h"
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

[[noreturn]] void Invalid() { throw RuntimeError(ErrorNumber::InvalidPicture, "Invalid picture"); }

bool Fits(long long width, long long height) { return width > 0 && height > 0 && width * height <= kMaxPixels; }

// The reader's image as 0xAARRGGBB words, written straight into the
// picture's memory: 32-bit rows are copied, other formats converted a band
// of about a million pixels at a time, so no second full image is made.
std::vector<uint32_t> PixelsOf(const QImage& image) {
    const int w = image.width(), h = image.height();
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    const auto row = [&](int y) { return pixels.data() + size_t(y) * size_t(w); };
    switch (image.format()) {
    case QImage::Format_ARGB32:
        for (int y = 0; y < h; ++y) std::memcpy(row(y), image.constScanLine(y), size_t(w) * 4);
        return pixels;
    case QImage::Format_RGB32:  // 0xffRRGGBB; opaque whatever a reader left in the top byte
        for (int y = 0; y < h; ++y) {
            const auto* in = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
            uint32_t* out = row(y);
            for (int x = 0; x < w; ++x) out[x] = in[x] | 0xFF000000u;
        }
        return pixels;
    default:
        break;
    }
    const int band = std::max(1, (1 << 20) / w);
    for (int y = 0; y < h; y += band) {
        const int n = std::min(band, h - y);
        const QImage part = image.copy(0, y, w, n).convertToFormat(QImage::Format_ARGB32);
        if (part.isNull()) throw std::bad_alloc();
        for (int r = 0; r < n; ++r) std::memcpy(row(y + r), part.constScanLine(r), size_t(w) * 4);
    }
    return pixels;
}

}  // namespace

Picture DecodeRaster(std::string bytes, PictureFormat format) {
    const char* qtFormat = nullptr;
    bool whole = false;
    ClaimedSize claimed;
    switch (format) {
    case PictureFormat::Bitmap:
        qtFormat = "bmp";
        whole = IsWholeBitmap(bytes, &claimed);
        break;
    case PictureFormat::Jpeg:
        qtFormat = "jpeg";
        whole = IsWholeJpeg(bytes, &claimed);
        break;
    case PictureFormat::Gif:
        qtFormat = "gif";
        whole = IsWholeGif(bytes, &claimed);
        break;
    default:
        break;
    }
    if (!whole) Invalid();
    // Before any pixel memory is taken; Qt's bitmap reader, for one, would
    // only call such a file unreadable.
    if (!Fits(claimed.width, claimed.height)) throw PictureTooLarge(claimed.width, claimed.height, "");

    QImageReader::setAllocationLimit(kReaderLimitMegabytes);
    QImage image;
    {
        QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        WarningCapture capture;
        QImageReader reader(&buffer, qtFormat);
        reader.setAutoTransform(false);  // the forms runtime ignores EXIF orientation
        image = reader.read();
        if (image.isNull()) {
            if (RefusedAsTooLarge(capture.messages())) throw PictureTooLarge(claimed.width, claimed.height, "");
            Invalid();
        }
        if (ReportsLostData(capture.messages())) Invalid();
    }
    std::string().swap(bytes);
    if (image.width() <= 0 || image.height() <= 0) Invalid();
    const int w = image.width(), h = image.height();
    if (!Fits(w, h)) throw PictureTooLarge(w, h, "");
    try {
        std::vector<uint32_t> pixels = PixelsOf(image);
        image = QImage();
        return Picture(w, h, std::move(pixels));
    } catch (const std::bad_alloc&) {
        throw PictureTooLarge(w, h, "");
    }
}

}  // namespace framlet::pictures
