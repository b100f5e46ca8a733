/*
 * Turns a Figure into the two things an export test compares: the text an exporter writes for it,
 * and the region the designer's preview would show. Both start from the same vertices, offsets and
 * canvas top, so a difference between them points to the export. The other helpers put the text
 * into a file, run the program that reads it through the shell, and describe the pixels where two
 * regions disagree.
 */
#include "ExportChecks.h"

#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "output/shared/OutlineCoordinates.h"
#include "platform/Numeric.h"
#include "state/DesignerState.h"

namespace framlet::testing {

namespace {
// Used both for the snapshot and for designerRegion; the two must agree, or every comparison is
// off vertically by the difference.
constexpr int kCanvasTop = 29;
}

// The snapshot's vertices are a view into this Figure, so the Figure must outlive it and keep its
// vertex list unchanged meanwhile.
ShapeSnapshot Figure::snapshot() const {
    ShapeSnapshot s;
    s.DrawTool = ellipse ? ToolId::Circle : ToolId::Line;
    s.Vertices = vertices;
    s.AnchorX = centre.X;
    s.AnchorY = centre.Y;
    s.PointerX = corner.X;
    s.PointerY = corner.Y;
    s.CanvasTop = kCanvasTop;
    s.ColorChosen = colour;
    // The colour is filled in even when colour is false; ColorChosen alone tells whether it was
    // picked. As hexadecimal it is c81040, which the CSS test looks for.
    s.BackRed = 200;
    s.BackGreen = 16;
    s.BackBlue = 64;
    s.PicturePath = picture;
    s.OffsetXText = offsetX;
    s.OffsetYText = offsetY;
    return s;
}

Region Figure::designerRegion() const {
    Region designer;
    if (ellipse) {
        // The corner may lie on any side of the centre, as only the distances count: centre (300,
        // 200) and corner (380, 250) give the box 220, 150 to 380, 250.
        const int dx = std::abs(centre.X - corner.X), dy = std::abs(centre.Y - corner.Y);
        designer = Region::Ellipse(centre.X - dx, centre.Y - dy, centre.X + dx, centre.Y + dy);
    } else {
        designer = Region::Polygon(vertices.data(), int(vertices.size()), FillMode::Alternate);
    }
    // With the default offsets the shape moves by 10 and by 10 + 29 = 39, so designer pixel (10,
    // 39) becomes (0, 0). std::stoi would cut "2.5" down to 2, hence whole-number offsets only.
    const int moveX = std::stoi(offsetX), moveY = std::stoi(offsetY) + kCanvasTop;
    std::vector<Span> spans;
    for (const Span& s : designer.spans()) spans.push_back({s.y - moveY, s.x0 - moveX, s.x1 - moveX});
    return Region::FromSpans(std::move(spans));
}

Figure Polygon(std::string name, std::vector<POINTAPI> vertices) {
    Figure f;
    f.name = std::move(name);
    f.vertices = std::move(vertices);
    return f;
}

Figure Ellipse(std::string name, POINTAPI centre, POINTAPI corner) {
    Figure f;
    f.name = std::move(name);
    f.ellipse = true;
    f.centre = centre;
    f.corner = corner;
    return f;
}

std::vector<Figure> RandomPolygons(unsigned seed, int count, int size) {
    std::mt19937 rng(seed);
    std::vector<Figure> figures;
    for (int i = 0; i < count; ++i) {
        // Between 3 and 11 vertices. Taking remainders of mt19937 directly, without a standard
        // distribution, gives the same polygons for a seed with every standard library. The size
        // must be above zero, as it is a divisor.
        std::vector<POINTAPI> v(3 + rng() % 9);
        for (POINTAPI& p : v) p = {int32_t(20 + rng() % size), int32_t(60 + rng() % size)};
        figures.push_back(Polygon("random " + std::to_string(seed) + "/" + std::to_string(i), std::move(v)));
    }
    return figures;
}

std::string Export(BuildFormat format, const Figure& figure) {
    const ShapeSnapshot shape = figure.snapshot();
    const ExportOutline outline(shape, figure.pictureSize);
    GeneratedText out;
    generateExport(format, outline, out);
    return out.takeText();
}

std::string HostilePicturePath(const std::string& folder) {
    const std::string inner = folder + "/comment */ end --> 图片";
    std::filesystem::create_directories(inner);
    // The escaped question mark keeps the compiler from reading a trigraph; the path itself holds
    // two question marks and an equals sign. The picture file is not created.
    return inner + "/say \"hi\" it's\n\t<a&b> back\\slash ?\?= 背景.png";
}

int RunCommand(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    // The pipe is read to its end before pclose waits; a command with much output would otherwise
    // block on a full pipe.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = pclose(pipe);
    // A command ended by a signal has no exit status and gives -1, the same as a pipe that could
    // not be opened.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ShellQuoted(const std::string& path) {
    std::string q = "'";
    // Single quotes keep everything literal except a single quote itself, so that one closes the
    // quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : path) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

::testing::AssertionResult Found(const char* path, const char* what, const char* package) {
    if (path[0] != '\0') return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " is missing: install the Debian package " << package
                                         << " (scripts/packages.txt) and configure the build again";
}

std::string RegionDifference(const Region& actual, const Region& expected) {
    std::string out;
    int shown = 0;
    // Scans the box around both regions, so pixels that only one of them has are found on either
    // side. The result has one line per differing pixel, at most eight, and is empty when the
    // regions agree.
    const int top = std::min(actual.top(), expected.top()), bottom = std::max(actual.bottom(), expected.bottom());
    const int left = std::min(actual.left(), expected.left()), right = std::max(actual.right(), expected.right());
    for (int y = top; y < bottom && shown < 8; ++y) {
        for (int x = left; x < right && shown < 8; ++x) {
            if (actual.contains(x, y) != expected.contains(x, y)) {
                out += "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") " +
                       (actual.contains(x, y) ? "only in the export" : "missing from the export") + "\n";
                ++shown;
            }
        }
    }
    return out;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so a program started next finds
    // the whole file. The explicit size lets zero bytes through.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace framlet::testing
