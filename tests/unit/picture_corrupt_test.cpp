// Files that are no picture, truncated or damaged pictures of every format:
// all give InvalidPicture (481), none crashes or hangs; a damaged size field
// may instead claim a picture too large to hold. Also the child process that
// keeps the metafile libraries' failures away from us.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Picture.h"
#include "platform/pictures/ChildProcess.h"
#include "support/PictureFiles.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// One whole, valid picture file held in memory. The tests write it out cut, damaged or as it is,
// and so share one set of starting points.
struct Sample {
    // Pairs a sample with its list in DamagedHeadersAreInvalid and forms the stem of the files
    // written, so renaming one here means renaming it there.
    std::string name;
    std::string bytes;
};

// The order matters: DamagedHeadersAreInvalid takes rle8, jpeg and gif by the indexes 2, 3 and 4
// to work out offsets. A new sample belongs at the end of the list.
std::vector<Sample> ValidSamples() {
    return {
        {"bmp24", Encode(TestImage(), "bmp")},
        {"bmp8", Encode(TestImage().convertToFormat(QImage::Format_Indexed8), "bmp")},
        {"rle8", EncodeRle8Bitmap()},
        {"jpeg", Encode(TestImage(), "jpeg", 90)},
        {"gif", EncodeGif(TestImage())},
        {"wmf", ReadFile(FRAMLET_FIXTURES "/picture.wmf")},
        {"emf", ReadFile(FRAMLET_FIXTURES "/picture.emf")},
    };
}

size_t Find(const std::string& s, const std::string& what) {
    const size_t at = s.find(what);
    EXPECT_NE(at, std::string::npos) << "marker missing";
    // A missing marker is already recorded as a failure; returning 0 instead of npos keeps the
    // offsets built on it, such as sof + 9, from wrapping around.
    return at == std::string::npos ? 0 : at;
}

// One damage: set the byte at offset to value.
struct Damage {
    const char* what;
    size_t offset;
    uint8_t value;
    // Entries leave this out unless the damaged value is still well formed. The metafile frame of
    // 21 km is such a case: it is merely too large, so it expects OutOfMemory.
    int error = ErrorNumber::InvalidPicture;
};

}  // namespace

TEST(PictureCorrupt, EverySampleLoadsWhole) {
    // The damaged variants below start from files that do load.
    TempFolder dir;
    for (const Sample& s : ValidSamples()) EXPECT_EQ(ErrorOf(dir.write(s.name, s.bytes)), 0) << s.name;
}

TEST(PictureCorrupt, TruncatedFilesOfEveryFormatAreInvalid) {
    TempFolder dir;
    for (const Sample& s : ValidSamples()) {
        // Every length through the headers, then a spread over the rest.
        std::vector<size_t> lengths;
        // A file of 9700 bytes is cut to each length from 0 to 159, then to 160, 260 and so on up
        // to 9660, as 9700 / 97 gives steps of 100.
        for (size_t n = 0; n < std::min<size_t>(s.bytes.size(), 160); ++n) lengths.push_back(n);
        for (size_t n = 160; n < s.bytes.size(); n += std::max<size_t>(1, s.bytes.size() / 97)) lengths.push_back(n);
        // The stepped lengths can miss the hardest cut, where only the last byte is gone. On a
        // short file this may repeat a length, which does no harm.
        lengths.push_back(s.bytes.size() - 1);
        for (size_t n : lengths) {
            // The assertion ends the whole test at the first wrong result, so one fault does not
            // print hundreds of similar failures.
            ASSERT_EQ(ErrorOf(dir.write(s.name + ".cut", s.bytes.substr(0, n))), ErrorNumber::InvalidPicture)
                << s.name << " cut to " << n << " of " << s.bytes.size() << " bytes";
        }
    }
}

TEST(PictureCorrupt, DamagedHeadersAreInvalid) {
    TempFolder dir;
    const auto samples = ValidSamples();
    const std::string& jpeg = samples[3].bytes;
    // These are the first places where the marker bytes occur. The offsets below count from the
    // 0xFF: the two length bytes are at +2, and in the frame header the height starts at +5 and
    // the component count is at +9.
    const size_t sof = Find(jpeg, "\xFF\xC0"), dht = Find(jpeg, "\xFF\xC4"), sos = Find(jpeg, "\xFF\xDA");
    const std::string& gif = samples[4].bytes;
    // This gives 781, which holds only while EncodeGif writes a full table of 256 colours. The
    // code size follows the ten bytes of the image descriptor, at 791.
    const size_t image = 13 + 3 * 256;  // after the screen descriptor and global table

    // Bitmap and metafile numbers are stored low byte first, so a size is blown up through its
    // last byte. The bitmap width fills offsets 18 to 21, and 0x7F at 21 makes it at least
    // 0x7F000000, over two thousand million pixels.
    const std::vector<std::pair<std::string, std::vector<Damage>>> damages = {
        {"bmp24", {{"magic", 0, 'X'}, {"info size", 14, 0x99}, {"width", 21, 0x7F}, {"height", 25, 0x7F},
                   {"planes", 26, 7}, {"bit count", 28, 0x63}, {"compression", 30, 9}, {"data offset", 13, 0x40}}},
        {"bmp8", {{"colours used", 47, 0x01}, {"bit count", 28, 5}, {"data offset", 12, 0xFF}}},
        {"rle8", {{"compression RLE4 on 8 bits", 30, 2}, {"end mark", samples[2].bytes.size() - 1, 5}}},
        {"jpeg", {{"start marker", 1, 0x00}, {"frame length", sof + 2, 0xFF}, {"frame height", sof + 5, 0x7F},
                  {"components", sof + 9, 0}, {"Huffman counts", dht + 5, 0xFF}, {"scan marker", sos + 1, 0x00},
                  {"end marker", jpeg.size() - 1, 0x00}}},
        {"gif", {{"signature", 0, 'X'}, {"version", 3, '9'}, {"screen width", 6, 0}, {"image separator", image, 0x2D},
                 {"code size", image + 10, 0x0F}, {"trailer", gif.size() - 1, 0x00}}},
        {"wmf", {{"key", 0, 0x00}, {"checksum", 20, 0x00}, {"units per inch", 14, 0}, {"type", 22, 7},
                 {"header size", 24, 10}, {"version", 27, 0x02}, {"total size", 31, 0x7F},
                 {"largest record", 34, 1}, {"first record size", 40, 0x00}, {"end record", 172, 0x01}}},
        {"emf", {{"type", 0, 2}, {"header size", 4, 0x07}, {"signature", 40, 'X'}, {"total size", 49, 0x7F},
                 {"frame right: 21 km wide", 35, 0x7F, ErrorNumber::OutOfMemory}, {"first record size", 92, 0x03},
                 {"end record", 208, 15}, {"description without an offset", 60, 0x01}}},
    };
    for (const auto& [name, list] : damages) {
        const Sample* sample = nullptr;
        for (const Sample& s : samples) if (s.name == name) sample = &s;
        // A list whose name matches no sample would otherwise go unchecked; here it stops the
        // test.
        ASSERT_NE(sample, nullptr);
        for (const Damage& d : list) {
            // Each damage starts from a fresh copy, so an error can be blamed on that one byte.
            std::string bytes = sample->bytes;
            ASSERT_LT(d.offset, bytes.size()) << name << " " << d.what;
            // If the byte already had this value the file would stay whole and the case would test
            // nothing. The cast is needed because char may be signed: a stored 0xFF would read as
            // -1 and differ from 255.
            ASSERT_NE(uint8_t(bytes[d.offset]), d.value) << name << " " << d.what << ": no change";
            bytes[d.offset] = char(d.value);
            EXPECT_EQ(ErrorOf(dir.write(name + ".bad", bytes)), d.error) << name << ": " << d.what;
        }
    }
}

TEST(PictureCorrupt, FilesThatAreNoPictureAreInvalid) {
    TempFolder dir;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"notes.bmp", "These are notes, not a bitmap.\r\nSecond line.\r\n"},
        {"empty.gif", ""},
        {"zeros.jpg", std::string(4096, '\0')},
        {"bare.wmf", std::string("\x01\x00\x09\x00\x00\x03", 6) + std::string(100, '\0')},  // metafile without size
        {"picture.ppm", Encode(TestImage(), "ppm")},  // a format not read
        {"notes.svg", "<html><svg width='4' height='4'/></html>"},  // an SVG inside, not an SVG file
    };
    for (const auto& [name, bytes] : files) EXPECT_EQ(ErrorOf(dir.write(name, bytes)), ErrorNumber::InvalidPicture) << name;

    // A folder, and a pipe that nobody writes to: no hang.
    EXPECT_EQ(ErrorOf(dir.path()), ErrorNumber::InvalidPicture);
    const std::string fifo = dir.file("pipe.bmp");
    // Opening a pipe for reading normally blocks until somebody opens it for writing. The loader
    // has to turn it away without such a wait, since nothing in this test would end a hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ErrorOf(fifo), ErrorNumber::InvalidPicture);
}

TEST(PictureCorrupt, SeededRandomByteDamageNeverCrashes) {
    // Damage anywhere, not only in headers: the load either succeeds or
    // reports 481, or 7 for a size field turned huge. Metafiles that pass the
    // checks go to the libraries in a child process, so even their failures
    // end here.
    TempFolder dir;
    // The fixed seed repeats the same damage on each run with the same standard library. All
    // samples draw from this one generator, so a change to one sample's size or place can alter
    // the damage done to those after it.
    std::mt19937 rng(4242);
    for (const Sample& s : ValidSamples()) {
        // Both bounds are inclusive, hence the - 1. An empty sample would wrap it to a huge
        // offset, so samples must hold at least one byte.
        std::uniform_int_distribution<size_t> at(0, s.bytes.size() - 1);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int round = 0; round < 60; ++round) {
            std::string bytes = s.bytes;
            // Rounds 0, 1, 2 and 3 draw one, two, three and four bytes, then the count starts
            // again. A draw may hit the same place twice or put back the value already there,
            // which is why a successful load is accepted too.
            for (int k = 0; k < 1 + round % 4; ++k) bytes[at(rng)] = char(byte(rng));
            try {
                const Picture p = LoadPicture(dir.write(s.name + ".rnd", bytes));
                EXPECT_FALSE(p.isEmpty()) << s.name << " round " << round;
                EXPECT_EQ(p.pixels().size(), size_t(p.width()) * size_t(p.height()));
            } catch (const RuntimeError& e) {
                EXPECT_TRUE(e.number() == ErrorNumber::InvalidPicture || e.number() == ErrorNumber::OutOfMemory)
                    << s.name << " round " << round << ": " << e.number();
            }
        }
    }
}

TEST(PictureChild, OnlyTheExactOutputOfAChildThatFinishedCounts) {
    using namespace framlet::pictures;
    using namespace std::chrono_literals;
    constexpr size_t kBytes = size_t(3) << 20;  // several pipe buffers
    // The term i / 4096 shifts the pattern from page to page. With i * 7 alone it would repeat
    // after 256 bytes and hide a lost or doubled page; as it is, byte 0 is 0 and byte 4096 is 1.
    const auto pattern = [](size_t i) { return char((i * 7 + i / 4096) & 0xFF); };
    // Writes the pattern up to `to` in uneven pieces.
    const auto writes = [&](ChildWriter& out, size_t to) {
        std::string piece;
        for (size_t at = 0; at < to;) {
            // The pieces grow 1, 2, 4, 8 and so on, since at is 0, 1, 3, 7; later ones vary up to
            // 70001 bytes. Reads in the parent therefore cannot count on lining up with writes in
            // the child.
            const size_t n = std::min<size_t>(to - at, 1 + (at % 70001));
            piece.resize(n);
            for (size_t i = 0; i < n; ++i) piece[i] = pattern(at + i);
            if (!out.write(piece.data(), n)) return false;
            at += n;
        }
        return true;
    };
    std::vector<char> into;
    const auto destination = [&] {
        // Clearing the buffer on each request keeps bytes of an earlier run from passing for new
        // output.
        into.assign(kBytes, 0);
        return into.data();
    };

    ASSERT_TRUE(RunInChild([&](ChildWriter& out) { return writes(out, kBytes); }, kBytes, destination));
    size_t wrong = 0;
    // Counting gives one number on failure instead of up to three million messages.
    for (size_t i = 0; i < kBytes; ++i) wrong += into[i] != pattern(i);
    EXPECT_EQ(wrong, 0u) << "bytes differ from what the child wrote";

    ChildLimits quick;
    quick.time = 500ms;
    ChildLimits lean;
    lean.extraMemoryBytes = size_t(64) << 20;
    const auto spin = [] {
        // A compiler may assume that a loop without side effects ends; the volatile read keeps
        // this one spinning until the time limit stops it.
        volatile int stop = 0;
        while (stop == 0) {
        }
    };
    // Several of these children deliver all kBytes and still must be refused: the right output
    // counts only together with work that returns true and a child that ends properly.
    const struct {
        const char* what;
        std::function<bool(ChildWriter&)> work;
        ChildLimits limits;
    } failures[] = {
        {"work that fails", [](ChildWriter&) { return false; }, {}},
        {"all bytes, then the work fails", [&](ChildWriter& out) { return writes(out, kBytes) && false; }, {}},
        {"one byte short", [&](ChildWriter& out) { return writes(out, kBytes - 1); }, {}},
        {"one byte more", [&](ChildWriter& out) { return writes(out, kBytes + 1); }, {}},
        {"a crash half-way", [&](ChildWriter& out) { writes(out, kBytes / 2); std::raise(SIGSEGV); return true; }, {}},
        {"an exception", [](ChildWriter&) -> bool { throw std::runtime_error("inside"); }, {}},
        {"a hang before any output", [&](ChildWriter&) { spin(); return true; }, quick},
        {"all bytes, then a hang", [&](ChildWriter& out) { writes(out, kBytes); spin(); return true; }, quick},
        {"more memory than allowed", [&](ChildWriter& out) {
             // Filling with 1 makes the 512 MB really used, against 64 MB allowed. The output
             // would otherwise be complete, its last byte taken from this block, so only the
             // memory limit can make the case fail.
             std::vector<char> big(size_t(512) << 20, 1);
             return writes(out, kBytes - 1) && out.write(&big[12345], 1);
         }, lean},
    };
    for (const auto& f : failures) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(RunInChild(f.work, kBytes, destination, f.limits)) << f.what;
        // The two hangs are limited to 500 ms, so ten seconds leaves room for a slow machine while
        // still showing that the limit works.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << f.what;
    }

    // Memory the parent cannot have ends the child and reaches the caller.
    EXPECT_THROW(RunInChild([&](ChildWriter& out) { return writes(out, kBytes); }, kBytes,
                            []() -> char* { throw std::bad_alloc(); }),
                 std::bad_alloc);
}
