// The CSS export read by css-tree, a real CSS parser (Debian's node-css-tree): one rule, every
// value valid for its property, and the clip-path's points (or the ellipse)
// the same numbers as the designer's outline, whatever the picture's path.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ExportChecks.h"
#include "ExportConsumers.h"
#include <filesystem>
#include <cctype>
#include <map>

#include "output/exports/ExportText.h"
#include "output/vb/NumberForms.h"
#include "output/shared/OutlineCoordinates.h"
#include "support/TempFolder.h"

namespace framlet::testing {
namespace {

// Each call overwrites the same outline.css, so a sheet must be read before the next one is
// written.
QJsonObject Read(const std::string& css, const TempFolder& dir) {
    const std::string file = dir.file("outline.css");
    WriteBytes(file, css);
    std::string output;
    // css-tree's own dependencies sit beside it; a node not from Debian
    // needs to be told where.
    const std::string modules = std::filesystem::path(FRAMLET_CSS_TREE).parent_path().string();
    // Every path is quoted on its own, since the shell would split a folder name with a space in
    // it.
    const int status = RunCommand("NODE_PATH=" + ShellQuoted(modules) + " " + ShellQuoted(FRAMLET_NODE) + " " + ShellQuoted(FRAMLET_CSS_CHECK) + " " +
                                      ShellQuoted(file) + " " + ShellQuoted(FRAMLET_CSS_TREE) + " 2>/dev/null",
                                  output);
    // These checks do not stop the function, because the fatal ones need a void return type.
    // Output that is no JSON ends as an empty object, which declarations then reports as a sheet
    // without its one rule.
    EXPECT_EQ(status, 0) << output;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(output), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << output;
    return json.object();
}

// The length as the export is expected to spell it: a zero has no unit, any other number ends in
// px. A negative zero compares equal to 0 and so also gives plain 0.
std::string Px(double v) { return v == 0 ? "0" : numberText(v, NumberForm::Trimmed) + "px"; }

class CssExport : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a missing tool shows up as an
    // install hint and not as a parse error.
    void SetUp() override {
        ASSERT_TRUE(Found(FRAMLET_NODE, "node", "nodejs"));
        ASSERT_TRUE(Found(FRAMLET_CSS_TREE, "css-tree", "node-css-tree"));
    }
    // The one rule's declarations by property; each must be valid CSS.
    std::map<std::string, QJsonObject> declarations(const QJsonObject& sheet) {
        EXPECT_TRUE(sheet["errors"].toArray().isEmpty()) << QJsonDocument(sheet).toJson().toStdString();
        const QJsonArray rules = sheet["rules"].toArray();
        EXPECT_EQ(rules.size(), 1) << QJsonDocument(sheet).toJson().toStdString();
        std::map<std::string, QJsonObject> byProperty;
        // The size check above lets the code go on, so this return protects the access to
        // rules[0].
        if (rules.isEmpty()) return byProperty;
        EXPECT_EQ(rules[0].toObject()["selector"].toString(), QStringLiteral(".framlet-window"));
        for (const QJsonValue& d : rules[0].toObject()["declarations"].toArray()) {
            const QJsonObject o = d.toObject();
            EXPECT_TRUE(o["valid"].toBool()) << o["property"].toString().toStdString() << ": "
                                             << o["value"].toString().toStdString() << ": "
                                             << o["error"].toString().toStdString();
            // A property declared twice keeps its last declaration, as the CSS cascade does within
            // one rule. An invalid one is stored too, after its failure is recorded.
            byProperty[o["property"].toString().toStdString()] = o;
        }
        return byProperty;
    }
    TempFolder dir{"framlet-css"};
};

TEST_F(CssExport, PolygonPointsReadBackAsTheOutline) {
    // With the default offsets, x loses 10 and y loses 39: the second figure's (2, 30) becomes
    // (-8, -9), so negative lengths are covered. The last one checks that an outline without
    // points still gives a valid polygon.
    std::vector<Figure> figures = {
        Polygon("triangle", {{100, 80}, {300, 80}, {200, 250}}),
        Polygon("left of and above the picture", {{2, 30}, {40, 31}, {25, 70}}),
        Polygon("no vertex", {}),
    };
    for (Figure& f : RandomPolygons(5, 3, 500)) figures.push_back(std::move(f));
    // Its first vertex, (10, 39), lands exactly on the origin, which brings in zeros written
    // without a unit.
    Figure pictured = Polygon("picture and colour", {{10, 39}, {50, 39}, {10, 79}});
    pictured.picture = HostilePicturePath(dir.path());
    pictured.pictureSize = {640, 480};
    pictured.colour = true;
    figures.push_back(pictured);

    for (const Figure& figure : figures) {
        SCOPED_TRACE(figure.name);
        // Export builds its own snapshot and outline from the same figure, so the numbers expected
        // here go through the same coordinate conversion. What is tested is that the text carries
        // them unchanged through the parser.
        const ShapeSnapshot shape = figure.snapshot();
        const ExportOutline outline(shape, figure.pictureSize);
        std::map<std::string, QJsonObject> d = declarations(Read(Export(BuildFormat::Css, figure), dir));
        // Fatal, because the map's index operator would otherwise insert an empty entry and the
        // later messages would mislead.
        ASSERT_TRUE(d.count("clip-path"));
        const QJsonObject clip = d["clip-path"]["shape"].toObject();
        EXPECT_EQ(clip["name"].toString(), QStringLiteral("polygon"));
        const QJsonArray groups = clip["groups"].toArray();
        // The first group is the fill rule and each vertex adds one: a triangle gives 4. Without
        // vertices a single placeholder point is expected, which gives 2.
        ASSERT_EQ(groups.size(), qsizetype(std::max<size_t>(outline.vertexCount(), 1) + 1));
        // Even-odd is the CSS counterpart of the Alternate fill mode in the designer's region; a
        // self-intersecting random polygon would fill differently under the nonzero rule.
        EXPECT_EQ(groups[0].toArray(), QJsonArray{QStringLiteral("evenodd")});
        for (size_t i = 0; i < outline.vertexCount(); ++i) {
            const QJsonArray point = groups[qsizetype(i + 1)].toArray();
            // Compared as text, so a rounded digit or a missing unit fails even where the value is
            // nearly equal.
            EXPECT_EQ(point, (QJsonArray{QString::fromStdString(Px(outline.x(i))), QString::fromStdString(Px(outline.y(i)))}))
                << "vertex " << i;
        }
        if (figure.picture.empty()) {
            EXPECT_FALSE(d.count("background-image"));
        } else {
            EXPECT_EQ(d["background-image"]["url"].toString().toStdString(), fileUri(figure.picture));
            // The snapshot's red 200, green 16 and blue 64 in hexadecimal: c8, 10 and 40.
            EXPECT_EQ(d["background-color"]["value"].toString(), QStringLiteral("#c81040"));
            EXPECT_EQ(d["width"]["value"].toString(), QStringLiteral("640px"));
        }
    }
}

// Pasted inside an HTML <style> element, the sheet runs to its end: the
// element's text stops at the first "</style", whatever the case, and the
// path in the comment must not hold one.
TEST_F(CssExport, APathCannotEndAStyleElement) {
    Figure figure = Polygon("style end in the path", {{10, 39}, {50, 39}, {10, 79}});
    // Three end tags in different case, followed by a bracket, a space and a tab, each of which
    // ends the tag name in HTML. The path is only text here; no such file is created.
    figure.picture = dir.path() + "/a</style><script>x</STYLE >b</sTyLe\t.png";
    figure.pictureSize = {64, 48};
    const std::string css = Export(BuildFormat::Css, figure);
    std::string lower = css;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, and bytes of non-ASCII text can be negative as plain char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(lower.find("</style"), std::string::npos) << css;
    // Dropping the path from the comment would also pass the check above, so this one asks for it
    // with each < written as \x3C.
    EXPECT_NE(css.find("a\\x3C/style>\\x3Cscript>x\\x3C/STYLE >b"), std::string::npos) << "the comment lost the path: " << css;
    std::map<std::string, QJsonObject> d = declarations(Read(css, dir));
    // However the address is escaped in the sheet, the parser must read back the picture's exact
    // URI.
    EXPECT_EQ(d["background-image"]["url"].toString().toStdString(), fileUri(figure.picture));
    EXPECT_EQ(d["clip-path"]["shape"].toObject()["name"].toString(), QStringLiteral("polygon"));
}

TEST_F(CssExport, EllipseReadsBackWithItsRadiiAndCentre) {
    Figure offset = Ellipse("half-pixel offset", {300, 200}, {380, 250});
    // A fractional offset moves the centre off the whole pixels, so a number cut to an integer on
    // its way into the sheet would be noticed.
    offset.offsetX = "2.5";
    for (const Figure& figure : {Ellipse("worked example", {300, 200}, {380, 250}), offset}) {
        SCOPED_TRACE(figure.name);
        const ShapeSnapshot shape = figure.snapshot();
        // The outline is a temporary that ends with this statement; the box is kept as a copy, and
        // shape has a name of its own so that it is alive while the box is computed.
        const OutlineCoordinates::Box box = ExportOutline(shape, {}).ellipseBox();
        std::map<std::string, QJsonObject> d = declarations(Read(Export(BuildFormat::Css, figure), dir));
        const QJsonObject clip = d["clip-path"]["shape"].toObject();
        EXPECT_EQ(clip["name"].toString(), QStringLiteral("ellipse"));
        // CSS order: horizontal radius, vertical radius, the word at, then the centre. Half the
        // box's width is the radius and the mean of its edges the centre, so edges at 10 and 30
        // would give 10 and 20.
        const QJsonArray expected{QString::fromStdString(Px((box.X2 - box.X1) / 2)),
                                  QString::fromStdString(Px((box.Y2 - box.Y1) / 2)), QStringLiteral("at"),
                                  QString::fromStdString(Px((box.X1 + box.X2) / 2)),
                                  QString::fromStdString(Px((box.Y1 + box.Y2) / 2))};
        // Unlike the polygon, an ellipse has no fill rule in front, so its five values are the
        // only group.
        EXPECT_EQ(clip["groups"].toArray(), QJsonArray{expected});
    }
}

}  // namespace
}  // namespace framlet::testing
