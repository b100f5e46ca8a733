#include "platform/pictures/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "platform/pictures/PictureStream.h"

namespace framlet::pictures {

namespace {

struct Source {
    const std::string* bytes;
    size_t at;
};

void ReadFromMemory(png_structp png, png_bytep into, png_size_t size) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (size > source->bytes->size() - source->at) png_error(png, "read past the end");
    std::memcpy(into, source->bytes->data() + source->at, size);
    source->at += size;
}

void Quiet(png_structp, png_const_charp) {}

// libpng reports errors by longjmp: nothing with a destructor lives in this
// frame between setjmp and the decoding's end, so the jump skips no cleanup.
// The rows' memory belongs to the caller.
bool Decode(png_structp png, png_infop info, ChildWriter& out, std::vector<uint32_t>& rows, bool& tooLarge) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);
    // Palette and low grey to 8 bits, a colour key to alpha, 16 bits
    // rounded to 8, grey to RGB, opaque alpha added, then B G R A in memory.
    png_set_expand(png);
    png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) return false;

    const size_t rowWords = width;
    if (passes > 1) {
        // Every pass adds to every row: the picture is held whole.
        try {
            rows.resize(rowWords * height);
        } catch (const std::bad_alloc&) {
            tooLarge = true;
            return true;
        }
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row(png, reinterpret_cast<png_bytep>(rows.data() + y * rowWords), nullptr);
        png_read_end(png, nullptr);
        return WriteHeader(out, PictureHeader::Drawn, width, height) &&
               out.write(rows.data(), rows.size() * sizeof(uint32_t));
    }
    rows.resize(rowWords);
    // The first row decodes before the header goes, so that a file damaged
    // at its start costs the parent nothing.
    png_read_row(png, reinterpret_cast<png_bytep>(rows.data()), nullptr);
    if (!WriteHeader(out, PictureHeader::Drawn, width, height)) return false;
    for (png_uint_32 y = 0;;) {
        if (!out.write(rows.data(), rowWords * sizeof(uint32_t))) return false;
        if (++y == height) break;
        png_read_row(png, reinterpret_cast<png_bytep>(rows.data()), nullptr);
    }
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool DecodePng(const std::string& bytes, ChildWriter& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Quiet, Quiet);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    Source source{&bytes, 0};
    png_set_read_fn(png, &source, ReadFromMemory);
    // Our limits decide, not libpng's default million a side.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    std::vector<uint32_t> rows;
    bool tooLarge = false;
    bool ok = Decode(png, info, out, rows, tooLarge);
    if (ok && tooLarge)
        ok = WriteHeader(out, PictureHeader::TooLarge, png_get_image_width(png, info), png_get_image_height(png, info));
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

}  // namespace framlet::pictures
