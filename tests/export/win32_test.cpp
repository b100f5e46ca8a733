// The Win32 C export compiles with Debian's mingw-w64 cross compiler as
// strict C99 with every warning an error, for every kind of shape and a
// picture path full of characters that C treats specially.
#include "ExportChecks.h"
#include "ExportConsumers.h"
#include "support/TempFolder.h"

namespace framlet::testing {
namespace {

TEST(Win32Export, CompilesWithMingw) {
    ASSERT_TRUE(Found(FRAMLET_MINGW_CC, "x86_64-w64-mingw32-gcc", "gcc-mingw-w64-x86-64"));
    TempFolder dir("framlet-win32");
    std::vector<Figure> figures = {
        Polygon("triangle", {{100, 80}, {300, 80}, {200, 250}}),
        Polygon("left of and above the picture", {{2, 30}, {40, 31}, {25, 70}}),
        Polygon("no vertex", {}),
        Ellipse("ellipse", {300, 200}, {380, 250}),
    };
    Figure ellipseOffset = Ellipse("ellipse at a half-pixel offset", {300, 200}, {380, 250});
    ellipseOffset.offsetX = "2.5";
    figures.push_back(ellipseOffset);
    Figure pictured = Polygon("picture and colour", {{10, 39}, {50, 39}, {10, 79}});
    pictured.picture = HostilePicturePath(dir.path());
    pictured.colour = true;
    figures.push_back(pictured);
    Figure ellipsePictured = Ellipse("ellipse with picture", {60, 100}, {80, 120});
    ellipsePictured.picture = "C:\\图片\\it's \"*/\" ?? ☃ 😀.bmp";
    figures.push_back(ellipsePictured);

    for (size_t i = 0; i < figures.size(); ++i) {
        SCOPED_TRACE(figures[i].name);
        const std::string code = Export(BuildFormat::Win32C, figures[i]);
        const std::string snippet = dir.file("shape" + std::to_string(i) + ".c");
        WriteBytes(snippet, code);
        // The snippet as a program includes it, with the vertex count checked
        // by the compiler.
        std::string user = "#include \"" + snippet + "\"\n";
        if (!figures[i].ellipse) {
            const size_t n = figures[i].vertices.size();
            // C99 has no static assertion; an array of negative size stops the compiler.
            user += "typedef char countChecked[FRAMLET_VERTEX_COUNT == " + std::to_string(n) + " ? 1 : -1];\n";
            user += "typedef char arrayChecked[sizeof framletOutline / sizeof framletOutline[0] == " +
                    std::to_string(std::max<size_t>(n, 1)) + " ? 1 : -1];\n";
        }
        const std::string source = dir.file("user" + std::to_string(i) + ".c");
        WriteBytes(source, user);
        std::string output;
        const std::string command = std::string(FRAMLET_MINGW_CC) + " -std=c99 -pedantic -Wall -Wextra -Werror -c -o " +
                                    ShellQuoted(dir.file("shape" + std::to_string(i) + ".o")) + " " + ShellQuoted(source);
        EXPECT_EQ(RunCommand(command, output), 0) << command << "\n" << output << "\n" << code;
    }
}

TEST(Win32Export, NamesTheRegionCallsWithTheFormFilesNumbers) {
    // The form file's worked examples: the triangle's points and the
    // ellipse's box are the same numbers here.
    const std::string polygon = Export(BuildFormat::Win32C, Polygon("triangle", {{100, 80}, {300, 80}, {200, 250}}));
    EXPECT_NE(polygon.find("    {90, 41},\r\n    {290, 41},\r\n    {190, 211}\r\n};"), std::string::npos) << polygon;
    EXPECT_NE(polygon.find("CreatePolygonRgn(framletOutline, FRAMLET_VERTEX_COUNT, ALTERNATE)"), std::string::npos);
    EXPECT_NE(polygon.find("SetWindowRgn(window, region, TRUE)"), std::string::npos);
    const std::string ellipse = Export(BuildFormat::Win32C, Ellipse("ellipse", {300, 200}, {380, 250}));
    EXPECT_NE(ellipse.find("CreateEllipticRgn(210, 111, 370, 211)"), std::string::npos) << ellipse;
}

}  // namespace
}  // namespace framlet::testing
