// At tolerance 1 the joined outline has no more points than potrace's
// polygons (alphamax 0, no despeckling) of the same bitmap, bridges
// included. potrace runs as the command, on a PBM in a private folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "bench/BusyMask.h"
#include "support/TempFolder.h"
#include "support/TracerMasks.h"
#include "tracer/Tracer.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

std::string Pbm(const tracer::Mask& m) {
    std::ostringstream out;
    out << "P1\n" << m.width << ' ' << m.height << '\n';
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) out << (m.at(x, y) ? "1 " : "0 ");
        out << '\n';
    }
    return out.str();
}

// Polygon corners in potrace's GeoJSON: each ring is a line of coordinate
// pairs, a corner and the middle of the side after it for each corner, and
// the first pair again at the end.
long PotraceCorners(const tracer::Mask& mask, const TempFolder& folder) {
    const std::string in = folder.write("mask.pbm", Pbm(mask));
    const std::string out = folder.file("mask.json");
    const std::string command = "potrace -a 0 -t 0 -b geojson '" + in + "' -o '" + out + "'";
    if (std::system(command.c_str()) != 0) return -1;
    std::ifstream json(out);
    long corners = 0;
    for (std::string line; std::getline(json, line);) {
        if (line.find("[[") == std::string::npos) continue;
        long pairs = 0;
        for (size_t at = line.find("[[") + 1; (at = line.find('[', at)) != std::string::npos; ++at) ++pairs;
        EXPECT_EQ(pairs % 2, 1) << line;
        corners += (pairs - 1) / 2;
    }
    return corners;
}

TEST(TracerPotrace, OnePixelToleranceNeedsNoMorePointsThanPotrace) {
    TempFolder folder("framlet-tracer");
    struct Shape {
        int width, height;
        double density;
        int blur;
        unsigned seed;
    };
    // Specks and diagonal contacts, blobs with holes, smooth large shapes.
    const Shape shapes[] = {{64, 64, 0.5, 0, 42},    {64, 64, 0.3, 0, 42},   {64, 64, 0.7, 0, 42},
                            {200, 200, 0.5, 1, 42},  {200, 200, 0.5, 3, 42}, {300, 300, 0.4, 6, 42},
                            {500, 500, 0.5, 10, 42}, {100, 100, 0.1, 0, 42}};
    for (const Shape& s : shapes) {
        const tracer::Mask mask = RandomMask(s.width, s.height, s.density, s.blur, s.seed);
        const long potrace = PotraceCorners(mask, folder);
        ASSERT_GT(potrace, 0) << "potrace did not run; it is one of scripts/packages.txt";
        const long ours = long(tracer::TraceOutline(mask, 1).vertices.size());
        EXPECT_LE(ours, potrace) << s.width << "x" << s.height << " density " << s.density << " blur " << s.blur;
    }
    // The benchmark's value noise: a window's artwork of a few large blobs,
    // and a busy mask of many pieces with holes.
    for (auto [width, height, cell] : {std::tuple{640, 360, 90}, {400, 300, 16}}) {
        const tracer::Mask mask = bench::BusyMask(width, height, cell);
        const long potrace = PotraceCorners(mask, folder);
        ASSERT_GT(potrace, 0);
        EXPECT_LE(long(tracer::TraceOutline(mask, 1).vertices.size()), potrace) << "cell " << cell;
    }
}

TEST(TracerPotrace, CountsOfSimpleShapes) {
    TempFolder folder("framlet-tracer");
    // potrace: a pixel is a square, a frame two; ours no more, but for the
    // two points of the bridge to the frame's hole.
    const tracer::Mask pixel = MaskFromArt({"...", ".#.", "..."});
    EXPECT_EQ(PotraceCorners(pixel, folder), 4);
    EXPECT_LE(long(tracer::TraceOutline(pixel, 1).vertices.size()), 4);
    const tracer::Mask frame = MaskFromArt({"#####", "#...#", "#...#", "#...#", "#####"});
    EXPECT_EQ(PotraceCorners(frame, folder), 8);
    EXPECT_LE(long(tracer::TraceOutline(frame, 1).vertices.size()), 10);
}

}  // namespace
