#include "platform/pictures/RasterDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstring>
#include <mutex>

#include "platform/Error.h"
#include "platform/pictures/RasterCheck.h"

namespace framlet::pictures {

namespace {

// Warnings that a reader logs while this thread decodes are counted instead
// of printed; other threads' messages go on to the handler that was there.
thread_local int* tCapturedWarnings = nullptr;
QtMessageHandler gPreviousHandler = nullptr;

void CountingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (tCapturedWarnings != nullptr) {
        if (type != QtDebugMsg && type != QtInfoMsg) ++*tCapturedWarnings;
        return;
    }
    if (gPreviousHandler) gPreviousHandler(type, context, message);
    else qt_message_output(type, context, message);
}

class WarningCapture {
public:
    WarningCapture() : lock_(Mutex()) {
        gPreviousHandler = qInstallMessageHandler(CountingHandler);
        tCapturedWarnings = &count_;
    }
    ~WarningCapture() {
        tCapturedWarnings = nullptr;
        qInstallMessageHandler(gPreviousHandler);
        gPreviousHandler = nullptr;
    }
    int count() const { return count_; }

private:
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    std::lock_guard<std::mutex> lock_;
    int count_ = 0;
};

[[noreturn]] void Invalid() { throw RuntimeError(ErrorNumber::InvalidPicture, "Invalid picture"); }

}  // namespace

Picture DecodeRaster(std::string_view bytes, PictureFormat format) {
    const char* qtFormat = nullptr;
    bool whole = false;
    switch (format) {
    case PictureFormat::Bitmap:
        qtFormat = "bmp";
        whole = IsWholeBitmap(bytes);
        break;
    case PictureFormat::Jpeg:
        qtFormat = "jpeg";
        whole = IsWholeJpeg(bytes);
        break;
    case PictureFormat::Gif:
        qtFormat = "gif";
        whole = IsWholeGif(bytes);
        break;
    default:
        break;
    }
    if (!whole) Invalid();

    QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImage image;
    {
        WarningCapture capture;
        QImageReader reader(&buffer, qtFormat);
        reader.setAutoTransform(false);  // the forms runtime ignores EXIF orientation
        image = reader.read();
        if (capture.count() > 0) Invalid();
    }
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) Invalid();

    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull()) Invalid();
    std::vector<uint32_t> pixels(size_t(argb.width()) * size_t(argb.height()));
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(pixels.data() + size_t(y) * argb.width(), argb.constScanLine(y), size_t(argb.width()) * 4);
    return Picture(argb.width(), argb.height(), std::move(pixels));
}

}  // namespace framlet::pictures
