// Both generators reserve their text once, before the first line: the room
// reserved must hold every text, or a large one is copied as it grows.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "state/DesignerState.h"
#include "output/vb/ClipboardCodeGenerator.h"
#include "output/vb/FormFileGenerator.h"
#include "output/vb/GeneratorSizes.h"
#include "output/shared/ShapeSnapshot.h"

using namespace framlet;

namespace {

std::vector<POINTAPI> randomOutline(size_t n, int32_t lo, int32_t hi, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int32_t> coordinate(lo, hi);
    std::vector<POINTAPI> v(n);
    for (auto& p : v) p = {coordinate(rng), coordinate(rng)};
    return v;
}

ShapeSnapshot polygon(const std::vector<POINTAPI>& v, const char* offsetX, const char* offsetY) {
    ShapeSnapshot s;
    s.DrawTool = ToolId::FreeHand;
    s.Vertices = v;
    s.CanvasTop = 29;
    s.OffsetXText = offsetX;
    s.OffsetYText = offsetY;
    return s;
}

size_t reserved(const ShapeSnapshot& s, NumberForm form) {
    OutlineCoordinates coordinates(s);
    return fixedLinesBytes(s) + (s.DrawTool == ToolId::Circle ? 0 : vertexLinesBytes(s, coordinates, form));
}

}  // namespace

TEST(GeneratorReserve, RoomHoldsEveryText) {
    const auto screen = randomOutline(10000, 0, 1919, 1);
    const auto extremes = std::vector<POINTAPI>{{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, {0, -1}};
    const auto negative = randomOutline(1000, -99999, -1, 2);
    struct Case { const char* what; ShapeSnapshot shape; } cases[] = {
        {"screen outline", polygon(screen, "10", "10")},
        {"no vertices", polygon({}, "10", "10")},
        {"coordinates at the int32 limits", polygon(extremes, "0", "0")},
        {"negative coordinates", polygon(negative, "-7", "3")},
        // Used to break: the room was counted for numbers of eleven digits,
        // and the form file outgrew it with twelve-digit offsets.
        {"twelve-digit offsets", polygon(screen, "999999999999", "-999999999999")},
        {"fractional offsets", polygon(screen, "2.5", "-3.25")},
        {"numbers in the exponent form", polygon(screen, "1e20", "-3e300")},
    };
    cases[0].shape.ColorChosen = true;
    cases[0].shape.PicturePath = "C:\\pic\\face.bmp";
    // Every character of this path takes the longest escape there is.
    cases[1].shape.PicturePath = std::string(40, '\x01');
    for (const Case& c : cases) {
        EXPECT_LE(generateFormFile(c.shape).text().size(), reserved(c.shape, NumberForm::Print)) << c.what;
        EXPECT_LE(generateClipboardCode(c.shape).text().size(), reserved(c.shape, NumberForm::Signed)) << c.what;
    }

    ShapeSnapshot ellipse = polygon({}, "2.5", "0");
    ellipse.DrawTool = ToolId::Circle;
    ellipse.AnchorX = INT32_MAX;
    ellipse.PointerX = INT32_MIN;
    ellipse.PicturePath = "a\"b\r\nc\"\"";
    EXPECT_LE(generateFormFile(ellipse).text().size(), reserved(ellipse, NumberForm::Print));
    EXPECT_LE(generateClipboardCode(ellipse).text().size(), reserved(ellipse, NumberForm::Signed));
}

TEST(GeneratorReserve, RoomIsCloseToTheTextOfARealOutline) {
    // Far too much room would be memory taken (and prepared) for nothing.
    const auto outline = randomOutline(200000, 0, 1919, 3);
    const ShapeSnapshot s = polygon(outline, "10", "10");
    const size_t text = generateClipboardCode(s).text().size();
    EXPECT_LE(reserved(s, NumberForm::Signed), text + text / 20 + 4096);
}

TEST(GeneratorReserve, LargeTextIsTheSameWholeAndDrained) {
    // Large enough for its memory to be prepared beside the generation.
    const auto outline = randomOutline(150000, -50, 3000, 4);
    ShapeSnapshot s = polygon(outline, "10", "10");
    s.PicturePath = "D:\\图片\\脸.bmp";
    std::string drained;
    GeneratedText pieces([&](std::string_view lines) { drained += lines; });

    const GeneratedText file = generateFormFile(s);
    ASSERT_GT(file.text().size(), size_t(8) << 20);
    generateFormFile(s, pieces);
    EXPECT_TRUE(file.text() == drained) << "form file differs";

    drained.clear();
    const GeneratedText code = generateClipboardCode(s);
    generateClipboardCode(s, pieces);
    EXPECT_TRUE(code.text() == drained) << "clipboard code differs";
    EXPECT_EQ(code.lineCount(), pieces.lineCount());
}
