// A written shape read back and written again gives the same bytes: the form
// file of Build reopened (as a drop or the command line opens it) and the
// clipboard code of Copy pasted with Ctrl+V, each in a designer of its own,
// as a second run of the program would be. First on the whole designer,
// then on the readers and the placement alone over seeded random shapes.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "output/vb/ClipboardCodeGenerator.h"
#include "output/vb/ClipboardCodeReader.h"
#include "output/vb/FormFileGenerator.h"
#include "output/vb/FormFileReader.h"
#include "output/shared/OutlinePlacement.h"
#include "output/shared/ShapeSnapshot.h"
#include "support/DesignerHarness.h"
#include "support/Iconv.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"
#include "support/WorkedExample.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

struct RoundTrip {
    const char* name;
    bool ellipse;
    bool picture;
    bool colour;
    const char* offsetX;  // Text2
    const char* offsetY;  // Text1
};

// The offsets include a negative one that puts corners left of and above the
// picture (written with a minus sign) and fractional ones, which the ellipse
// writes with their fraction and the polygon floors.
const RoundTrip kRoundTrips[] = {
    {"TrianglePlain", false, false, false, "10", "10"},
    {"TriangleColourAndPicture", false, true, true, "10", "10"},
    {"TriangleColourOnly", false, false, true, "0", "0"},
    {"TrianglePictureNegativeOffsets", false, true, false, "150", "-999"},
    {"TriangleFractionalOffsets", false, false, true, "2.5", "-7.25"},
    {"EllipsePlain", true, false, false, "10", "10"},
    {"EllipseColourAndPicture", true, true, true, "10", "10"},
    {"EllipseFractionalOffsets", true, true, false, "2.5", "0.1"},
    {"EllipseFarOffsets", true, false, true, "1000", "-999"},
};

void PrintTo(const RoundTrip& c, std::ostream* out) { *out << c.name; }

class ReopenRoundTripTest : public ::testing::TestWithParam<RoundTrip> {
protected:
    void SetUp() override { picture_ = folder_.write("face.bmp", Encode(TestImage(), "BMP")); }

    // The designer set up as the case says, the shape drawn by hand.
    void draw(DesignerHarness& d) {
        const RoundTrip& c = GetParam();
        setOffsets(d);
        if (c.colour) {
            d.host.colorAnswers.push_back({true, "", RGB(180, 20, 20)});
            d.key('C');
        }
        if (c.picture) {
            d.host.openAnswers.push_back({true, picture_});
            d.key('O', Shift::Ctrl);
        }
        if (c.ellipse) {
            d.key('E');
            d.moveAndClick(kWorkedEllipseCentre.X, kWorkedEllipseCentre.Y);
            d.move(kWorkedEllipseCorner.X, kWorkedEllipseCorner.Y);
            d.click(kWorkedEllipseCorner.X, kWorkedEllipseCorner.Y);
        } else {
            // Corners close to the canvas's top left, so that large offsets
            // give negative coordinates.
            d.closedPolygon({{100, 80}, {300, 40}, {200, 250}, {5, 31}});
        }
        ASSERT_TRUE(d.state().ShapeClosed);
    }
    static void setOffsets(DesignerHarness& d) {
        d.form.Text2->setText(GetParam().offsetX);
        d.form.Text1->setText(GetParam().offsetY);
    }

    std::string build(DesignerHarness& d, const std::string& name) {
        const std::string path = folder_.file(name);
        d.host.saveAnswers.push_back({true, path});
        d.key('B', Shift::Ctrl);
        return ReadFile(path);
    }
    static std::string copy(DesignerHarness& d) {
        d.host.clipboardText.clear();
        d.key('C', Shift::Ctrl);
        return d.host.clipboardText;
    }
    static void expectClosedAndQuiet(DesignerHarness& d) {
        EXPECT_TRUE(d.state().ShapeClosed);
        EXPECT_EQ(d.phaseButtons(), "11101");
        EXPECT_EQ(d.toolButtonsEnabled(), "0000");
        for (const auto& box : d.host.msgBoxes) ADD_FAILURE() << "message: " << box.text;
    }

    TempFolder folder_{"framlet-reopen"};
    std::string picture_;
};

TEST_P(ReopenRoundTripTest, FormFileReopenedBuildsTheSameBytesAndShowsTheSameCanvas) {
    const RoundTrip& c = GetParam();
    DesignerHarness first;
    draw(first);
    const std::string written = build(first, "first.frm");
    ASSERT_FALSE(written.empty());
    const std::string copied = copy(first);
    first.key(Key::F5);  // the closed shape alone, without the hints

    DesignerHarness second;
    setOffsets(second);
    second.form.openShapeFile(folder_.file("first.frm"));
    expectClosedAndQuiet(second);
    EXPECT_EQ(second.state().DrawTool, c.ellipse ? ToolId::Circle : ToolId::Line);
    EXPECT_EQ(second.state().VertexCount, c.ellipse ? 0 : 4);
    EXPECT_EQ(second.form.Check1->Value(), c.picture ? 1 : 0);
    EXPECT_EQ(second.form.LoadDialog->FileName, c.picture ? picture_ : "");
    // The ellipse's form file has no colour line, its clipboard code has one.
    const bool colourCarried = !(c.ellipse && c.colour);
    if (colourCarried) {
        EXPECT_TRUE(sameImage(second.pixels(), first.pixels(), second.canvas().width(), second.canvas().height(),
                              std::string("reopen-") + c.name))
            << "the reopened shape is not where it was drawn";
    }

    EXPECT_EQ(build(second, "second.frm"), written);
    if (colourCarried) {
        EXPECT_EQ(copy(second), copied);
    }
    // What came from a file is in that file: quitting asks nothing.
    second.host.msgBoxes.clear();
    second.key('X', Shift::Ctrl);
    EXPECT_TRUE(second.host.msgBoxes.empty());
}

TEST_P(ReopenRoundTripTest, ClipboardCodePastedCopiesTheSameText) {
    const RoundTrip& c = GetParam();
    DesignerHarness first;
    draw(first);
    const std::string written = build(first, "first.frm");
    const std::string copied = copy(first);

    DesignerHarness second;
    setOffsets(second);
    second.host.clipboardText = copied;
    second.key('V', Shift::Ctrl);
    expectClosedAndQuiet(second);
    EXPECT_EQ(second.form.Check1->Value(), c.picture ? 1 : 0);

    EXPECT_EQ(copy(second), copied);
    // The polygon's clipboard code has no colour line, its form file has one.
    if (c.ellipse || !c.colour) {
        EXPECT_EQ(build(second, "second.frm"), written);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ReopenRoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// The readers and the placement without a designer: seeded random polygons
// and ellipses over offsets of every kind give back the designer's values,
// and so the same text.
const char* const kOffsets[][2] = {{"10", "10"}, {"0", "0"},       {"-999", "1000"}, {"2.5", "-0.5"},
                                   {"0.1", "7.3"}, {"-3.75", "333.333"}, {"1e2", " 4x"}};

TEST(ReopenReadersTest, RandomShapesReadBackAndPlacedGiveTheSameTexts) {
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<int32_t> coordinate(-2000, 4000), count(3, 60), top(0, 1);
    for (const auto& offsets : kOffsets) {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(std::string("offsets ") + offsets[0] + " / " + offsets[1] + ", round " +
                         std::to_string(round));
            const int32_t canvasTop = top(rng) ? 52 : 29;
            const OutlinePlacement placement(offsets[0], offsets[1], canvasTop);

            std::vector<POINTAPI> vertices(static_cast<size_t>(count(rng)));
            for (POINTAPI& p : vertices) p = {coordinate(rng), coordinate(rng)};
            ShapeSnapshot polygon = workedPolygon(vertices, ToolId::FreeHand);
            polygon.CanvasTop = canvasTop;
            polygon.OffsetXText = offsets[0];
            polygon.OffsetYText = offsets[1];
            polygon.PicturePath = round % 2 ? "图片\\背景 \"1\".bmp" : "";
            polygon.ColorChosen = round % 3 == 0;
            polygon.BackRed = round;
            polygon.BackBlue = 255 - round;

            const std::string file = toCp936(generateFormFile(polygon).text());
            const ReopenedShape fromFile = readFormFile(file);
            const ReopenedShape fromClipboard = readClipboardCode(generateClipboardCode(polygon).text());
            for (const ReopenedShape* shape : {&fromFile, &fromClipboard}) {
                ASSERT_FALSE(shape->ellipse);
                ASSERT_EQ(shape->points.size(), vertices.size());
                std::vector<POINTAPI> placed;
                for (POINTAPI p : shape->points)
                    placed.push_back({*placement.vertexX(p.X), *placement.vertexY(p.Y)});
                EXPECT_EQ(placed, vertices);
                EXPECT_EQ(shape->picturePath, polygon.PicturePath);
            }
            ASSERT_EQ(fromFile.colour.has_value(), polygon.ColorChosen);
            if (polygon.ColorChosen) {
                EXPECT_EQ(fromFile.colour->red, polygon.BackRed);
                EXPECT_EQ(fromFile.colour->blue, polygon.BackBlue);
            }

            ShapeSnapshot ellipse = workedEllipse();
            ellipse.CanvasTop = canvasTop;
            ellipse.OffsetXText = offsets[0];
            ellipse.OffsetYText = offsets[1];
            ellipse.AnchorX = coordinate(rng);
            ellipse.AnchorY = coordinate(rng);
            ellipse.PointerX = coordinate(rng);
            ellipse.PointerY = coordinate(rng);
            const std::string ellipseFile = toCp936(generateFormFile(ellipse).text());
            const std::string ellipseCode = generateClipboardCode(ellipse).text();
            for (const ReopenedShape& shape : {readFormFile(ellipseFile), readClipboardCode(ellipseCode)}) {
                ASSERT_TRUE(shape.ellipse);
                const auto placed = placement.ellipse(shape.box);
                ASSERT_TRUE(placed.has_value());
                ShapeSnapshot again = ellipse;
                again.AnchorX = placed->AnchorX;
                again.AnchorY = placed->AnchorY;
                again.PointerX = placed->PointerX;
                again.PointerY = placed->PointerY;
                EXPECT_EQ(again.AnchorX, ellipse.AnchorX);
                EXPECT_EQ(again.AnchorY, ellipse.AnchorY);
                EXPECT_EQ(toCp936(generateFormFile(again).text()), ellipseFile);
                EXPECT_EQ(generateClipboardCode(again).text(), ellipseCode);
            }
        }
    }
}

}  // namespace
