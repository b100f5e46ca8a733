#pragma once
// Shapes as the designer leaves them, their exports, and what the export
// tests need to hand those to the programs that read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/exports/BuildFormats.h"
#include "output/exports/ExportOutline.h"
#include "output/shared/ShapeSnapshot.h"
#include "platform/Region.h"

namespace framlet::testing {

// A designer shape with its own vertex storage, so that the snapshot's view
// stays valid. Offsets as the offset fields hold them, CanvasTop 29.
struct Figure {
    std::string name;
    std::vector<POINTAPI> vertices;  // designer pixels
    bool ellipse = false;
    POINTAPI centre{}, corner{};     // for the ellipse
    std::string offsetX = "10", offsetY = "10";
    std::string picture;             // empty: no picture
    PictureSize pictureSize;
    bool colour = false;

    ShapeSnapshot snapshot() const;
    // The region the designer's preview gives this shape, moved into the
    // exported coordinates (whole-number offsets only).
    Region designerRegion() const;
};

Figure Polygon(std::string name, std::vector<POINTAPI> vertices);
Figure Ellipse(std::string name, POINTAPI centre, POINTAPI corner);
// Seeded random polygons inside a box of the given size, at the canvas
// position (20, 60): self-intersecting and with collinear runs as they come.
std::vector<Figure> RandomPolygons(unsigned seed, int count, int size);

// The export's text, generated without a file.
std::string Export(BuildFormat format, const Figure& figure);

// A path with a quote, an apostrophe, "*/", "-->", a line break, a tab,
// markup characters, a backslash, a question mark pair and Chinese, under
// folder (which must exist); its last folder is created.
std::string HostilePicturePath(const std::string& folder);

// Runs a shell command; its exit status, with stdout and stderr in output.
int RunCommand(const std::string& command, std::string& output);
// A path quoted for the shell.
std::string ShellQuoted(const std::string& path);
// Fails unless the consumer was found when the build was configured.
::testing::AssertionResult Found(const char* path, const char* what, const char* package);

// Differences between two regions, as "row y: x0..x1" lines (at most a few).
std::string RegionDifference(const Region& actual, const Region& expected);

void WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace framlet::testing
