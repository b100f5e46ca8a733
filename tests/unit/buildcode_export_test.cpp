// Build's save dialog picks the writer: its first two entries write the form
// file exactly as before, the others an export in UTF-8, under a name with
// the export's extension; a name changed that way is asked about before an
// existing file is replaced, and a shape an export cannot hold says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "output/exports/BuildFormats.h"
#include "output/exports/ExportOutline.h"
#include "output/vb/FormFileGenerator.h"
#include "output/shared/ShapeSnapshot.h"
#include "support/DesignerHarness.h"
#include "support/Iconv.h"
#include "support/TempFolder.h"
#include "support/WorkedExample.h"

using namespace framlet;
using namespace framlet::testing;
namespace fs = std::filesystem;

namespace {

class BuildExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        d.closedPolygon(kWorkedTriangle);
        ASSERT_TRUE(d.state().ShapeClosed);
    }
    void buildTo(const std::string& file, int filterIndex) {
        d.host.saveAnswers.push_back({true, file, 0, filterIndex});
        d.key('B', Shift::Ctrl);
    }
    ShapeSnapshot snapshot() {
        return ShapeSnapshot::of(d.state(), d.form.LoadDialog->FileName, d.form.Text2->Text(), d.form.Text1->Text());
    }
    std::string exported(BuildFormat format) {
        const ShapeSnapshot shape = snapshot();
        GeneratedText out;
        generateExport(format, ExportOutline(shape, {}), out);
        return out.takeText();
    }

    TempFolder dir_{"framlet-build-export"};
    DesignerHarness d;
};

TEST_F(BuildExportTest, TheFormFilesEntriesKeepTheirPlaceAndTheirBytes) {
    EXPECT_TRUE(buildFilter().starts_with(" VB 5.0 窗体文件(*.frm)|*.frm|所有文件(*.*)|*.*|"));
    const std::string expected = toCp936(generateFormFile(snapshot()).text());
    // Entry 2, "all files", writes the form file under any name, as it always did.
    for (const auto& [index, name] : {std::pair{1, "one.frm"}, std::pair{2, "two.svg"}, std::pair{2, "three"}}) {
        SCOPED_TRACE(name);
        const std::string file = dir_.file(name);
        buildTo(file, index);
        EXPECT_EQ(ReadFile(file), expected);
    }
    EXPECT_EQ(d.host.dialogs.back().filterIndex, 1) << "each Build proposes the form file again";
    EXPECT_TRUE(d.host.msgBoxes.empty());
}

TEST_F(BuildExportTest, EachExportEntryWritesItsFormatUnderItsExtension) {
    struct Case {
        int index;
        BuildFormat format;
        const char* chosen;
        const char* written;
    };
    const Case cases[] = {
        {3, BuildFormat::Svg, "自定义多边形窗体文件.frm", "自定义多边形窗体文件.svg"},  // the proposed name
        {4, BuildFormat::Css, "window", "window.css"},
        {5, BuildFormat::QtCpp, "shape.FRM", "shape.cpp"},
        {6, BuildFormat::Win32C, "region.h", "region.h"},  // the user's own extension stays
        {6, BuildFormat::Win32C, "dotted.name/shape", "dotted.name/shape.c"},
    };
    fs::create_directory(dir_.file("dotted.name"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        d.state().Exported = false;
        buildTo(dir_.file(c.chosen), c.index);
        EXPECT_EQ(ReadFile(dir_.file(c.written)), exported(c.format)) << "UTF-8, as generated";
        EXPECT_TRUE(d.state().Exported);
        if (std::string(c.chosen) != c.written) {
            EXPECT_FALSE(fs::exists(dir_.file(c.chosen)));
        }
    }
    EXPECT_TRUE(d.host.msgBoxes.empty());
}

TEST_F(BuildExportTest, AnExistingFileUnderTheChangedNameIsAskedAbout) {
    const std::string svg = dir_.write("shape.svg", "old");
    d.host.msgBoxAnswers.push_back(MsgBoxResult::No);
    buildTo(dir_.file("shape.frm"), 3);
    ASSERT_EQ(d.host.msgBoxes.size(), 1u);
    EXPECT_NE(d.host.msgBoxes[0].text.find(svg), std::string::npos);
    EXPECT_EQ(d.host.msgBoxes[0].style, MsgBoxStyle::YesNo + MsgBoxStyle::Question);
    EXPECT_EQ(ReadFile(svg), "old");
    EXPECT_FALSE(d.state().Exported);

    d.host.msgBoxAnswers.push_back(MsgBoxResult::Yes);
    buildTo(dir_.file("shape.frm"), 3);
    EXPECT_EQ(ReadFile(svg), exported(BuildFormat::Svg));
    EXPECT_TRUE(d.state().Exported);
    EXPECT_FALSE(fs::exists(dir_.file("shape.frm")));
}

TEST_F(BuildExportTest, CoordinatesTheCodeCannotHoldAreReportedAndNothingIsWritten) {
    // A vertex far beyond any screen is out of a region's reach.
    d.state().Vertices[1].X = 2000000000;
    const std::string old = dir_.write("shape.cpp", "old");
    for (int index : {5, 6}) {
        d.host.msgBoxes.clear();
        buildTo(old, index);
        ASSERT_EQ(d.host.msgBoxes.size(), 1u);
        EXPECT_NE(d.host.msgBoxes[0].text.find("无法保存导出文件"), std::string::npos);
        EXPECT_NE(d.host.msgBoxes[0].text.find("图像位置的数值超出范围"), std::string::npos);
        EXPECT_EQ(ReadFile(old), "old");
        EXPECT_FALSE(d.state().Exported);
    }
}

TEST_F(BuildExportTest, AMissingFolderIsReportedWithTheExportsPath) {
    const std::string file = dir_.file("no such folder/shape.svg");
    buildTo(file, 3);
    ASSERT_EQ(d.host.msgBoxes.size(), 1u);
    EXPECT_NE(d.host.msgBoxes[0].text.find(file), std::string::npos);
    EXPECT_NE(d.host.msgBoxes[0].text.find("文件夹不存在"), std::string::npos);
    EXPECT_FALSE(d.state().Exported);
}

// A million vertices go out in pieces, one vertex a line: no format holds the
// whole text at once, and every vertex is there.
TEST(ExportStreaming, AMillionVerticesAreStreamedLineByLine) {
    std::vector<POINTAPI> vertices(1000000);
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i] = {int32_t(100 + i % 1000), int32_t(100 + i / 1000)};
    ShapeSnapshot shape;
    shape.DrawTool = 1;
    shape.Vertices = vertices;
    shape.OffsetXText = shape.OffsetYText = "10";
    const ExportOutline outline(shape, {});
    constexpr size_t kPiece = 64 << 10;
    for (BuildFormat format : {BuildFormat::Svg, BuildFormat::Css, BuildFormat::QtCpp, BuildFormat::Win32C}) {
        SCOPED_TRACE(buildExtension(format));
        size_t largest = 0, lines = 0;
        std::string lastPiece;
        GeneratedText out(
            [&](std::string_view piece) {
                largest = std::max(largest, piece.size());
                for (size_t at = 0; (at = piece.find("\r\n", at)) != std::string_view::npos; at += 2) ++lines;
                lastPiece = piece;
            },
            kPiece);
        generateExport(format, outline, out);
        EXPECT_GT(lines, vertices.size());
        EXPECT_LT(largest, kPiece + 200);
        // The last vertex, (1099, 1099) less the offsets, comes with the last piece.
        EXPECT_NE(lastPiece.find("1089"), std::string::npos);
    }
}

}  // namespace
