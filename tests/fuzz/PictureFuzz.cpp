/*
 * Runs arbitrary bytes through the picture loader and sorts the outcome into an answer or a fault
 * that aborts the process. LoadBytes stores the input in a file, decodes rasters once in this
 * process, then loads the file as the designer would. OnlySlowToDecode stands apart: it inspects
 * the bytes without decoding them, so a caller can ask it before LoadBytes. All loads share one
 * input file that each call overwrites, so calls within a process must not overlap.
 */
#include "tests/fuzz/PictureFuzz.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "platform/Error.h"
#include "platform/Picture.h"
#include "platform/pictures/ChildProcess.h"
#include "platform/pictures/PictureDecoding.h"
#include "platform/pictures/PictureFormat.h"
#include "platform/pictures/RasterCheck.h"
#include "platform/pictures/RasterDecoder.h"

namespace framlet::fuzz {

namespace {

// Aborting raises SIGABRT, which a fuzzer records as a crash of the current input. No destructors
// run, so the input folder stays behind after a fault.
[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "picture fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// One private folder per process, so parallel runs never share an input.
class InputFile {
public:
    InputFile() {
        const char* tmp = std::getenv("TMPDIR");
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string. An
        // empty TMPDIR counts as unset.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/framlet-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) Fault("cannot make a folder for the input file");
        folder_ = pattern;
        // No extension: the loader must tell the format from the bytes.
        path_ = folder_ + "/input";
    }
    // The file goes first because rmdir removes only an empty folder.
    ~InputFile() {
        ::unlink(path_.c_str());
        ::rmdir(folder_.c_str());
    }

    const std::string& write(const uint8_t* data, size_t size) {
        // O_TRUNC keeps the tail of a longer earlier input out of this one.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) Fault("cannot open the input file");
        // A write may store fewer bytes than asked, so each round resumes at done. A result of 0
        // counts as failure, or the loop could spin; size 0 skips the loop and leaves an empty
        // file.
        for (size_t done = 0; done < size;) {
            const ssize_t n = ::write(fd, data + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) Fault("cannot write the input file");
            done += size_t(n);
        }
        ::close(fd);
        return path_;
    }

private:
    std::string folder_;
    std::string path_;
};

// The designer's loads decode in a child process, where the fuzzer sees
// neither the decoders' coverage nor their crashes: rasters are decoded here
// as well, in this process, their output thrown away. (The metafile
// libraries stay in the child: they hang on inputs the child's deadline
// ends.)
void DecodeHere(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const pictures::PictureFormat format = pictures::SniffPictureFormat(bytes);
    if (!pictures::IsRasterFormat(format)) return;
    const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (sink < 0) Fault("cannot open /dev/null");
    pictures::PrepareDecoding(format);
    pictures::ChildWriter out(sink);
    try {
        pictures::DecodeRaster(std::move(bytes), format, out);
    } catch (const std::bad_alloc&) {
        // as the child's limit would end it
    }
    ::close(sink);
}

}  // namespace

bool OnlySlowToDecode(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    pictures::ClaimedSize claimed;
    bool whole = false;
    switch (pictures::SniffPictureFormat(bytes)) {
    case pictures::PictureFormat::Bitmap: whole = pictures::IsWholeBitmap(bytes, &claimed); break;
    case pictures::PictureFormat::Jpeg: whole = pictures::IsWholeJpeg(bytes, &claimed); break;
    case pictures::PictureFormat::Gif: whole = pictures::IsWholeGif(bytes, &claimed); break;
    case pictures::PictureFormat::Png: whole = pictures::IsWholePng(bytes, &claimed); break;
    case pictures::PictureFormat::WebP: whole = pictures::IsWholeWebp(bytes, &claimed); break;
    case pictures::PictureFormat::Tiff: whole = pictures::IsWholeTiff(bytes, &claimed); break;
    default: return false;
    }
    // The lower bound is exclusive and the upper inclusive: 2048 x 2048 is exactly 2^22 and is
    // still fuzzed, 2049 x 2048 is passed by, and so is 16384 x 16384, exactly 2^28.
    const long long pixels = claimed.width * claimed.height;
    return whole && pixels > (1LL << 22) && pixels <= (1LL << 28);
}

Loaded LoadBytes(const uint8_t* data, size_t size) {
    static InputFile input;
    const std::string& path = input.write(data, size);
    // Stands outside the try below: an exception other than the bad_alloc caught in DecodeHere
    // goes on to the caller instead of being judged as a loader error.
    DecodeHere(data, size);
    try {
        const Picture picture = LoadPicture(path);
        if (picture.isEmpty()) Fault("a file loaded as an empty picture");
        return Loaded::Picture;
    } catch (const RuntimeError& e) {
        // Handlers are tried in order, so the two accepted errors are picked out before the
        // general handlers, which all end in Fault.
        if (e.number() == ErrorNumber::InvalidPicture || e.number() == ErrorNumber::OutOfMemory)
            return Loaded::Refused;
        Fault("unexpected error " + std::to_string(e.number()) + ": " + e.what());
    } catch (const std::exception& e) {
        Fault(std::string("exception escaped the loader: ") + e.what());
    } catch (...) {
        Fault("unknown exception escaped the loader");
    }
}

}  // namespace framlet::fuzz
