// The Qt C++ export compiles against Qt, and the QRegion it builds, and the
// mask it gives a widget, hold exactly the pixels of the designer's region.
#include <sstream>

#include "ExportChecks.h"
#include "ExportConsumers.h"
#include "support/TempFolder.h"

namespace framlet::testing {
namespace {

// Cuts the text at each separator and drops empty parts, so the '|' that ends a printed shape line
// adds no field: "a||b|" gives a and b, and an empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

std::vector<Figure> Figures(const std::string& folder) {
    // A figure's position in this list ties the test together: it names the export's file and
    // namespace (shape0, shape1 and so on), is the number the driver prints, and picks the figure
    // that the output line is compared with.
    std::vector<Figure> figures = {
        Polygon("triangle", {{100, 80}, {300, 80}, {200, 250}}),
        Polygon("star", {{50, 60}, {62, 104}, {26, 76}, {74, 76}, {38, 104}}),
        Polygon("left of and above the picture", {{2, 30}, {40, 31}, {25, 70}}),
        Polygon("no vertex", {}),
        Polygon("two vertices", {{30, 70}, {60, 90}}),
        Ellipse("circle", {300, 200}, {380, 250}),
        Ellipse("odd box", {50, 90}, {43, 127}),
        Ellipse("flat", {50, 90}, {80, 90}),
    };
    for (Figure& f : RandomPolygons(11, 6, 60)) figures.push_back(std::move(f));
    Figure pictured = Polygon("picture and colour", {{10, 39}, {50, 39}, {10, 79}});
    pictured.picture = HostilePicturePath(folder);
    pictured.colour = true;
    figures.push_back(pictured);
    Figure ellipsePictured = Ellipse("ellipse with picture", {60, 100}, {80, 120});
    ellipsePictured.picture = pictured.picture;
    figures.push_back(ellipsePictured);
    return figures;
}

TEST(QtExport, CompilesAndBuildsTheDesignersRegion) {
    TempFolder dir("framlet-qt");
    const std::vector<Figure> figures = Figures(dir.path());

    // Each export in a namespace of its own, after the Qt headers it names,
    // so that one program holds them all.
    std::string driver =
        "#include <QApplication>\n#include <QColor>\n#include <QPalette>\n#include <QPixmap>\n#include <QRect>\n"
        "#include <QRegion>\n#include <QString>\n#include <QWidget>\n#include <algorithm>\n#include <cstdio>\n"
        "#include <cstring>\n#include <utility>\n#include <vector>\n";
    for (size_t i = 0; i < figures.size(); ++i) {
        const std::string file = dir.file("shape" + std::to_string(i) + ".cpp");
        WriteBytes(file, Export(BuildFormat::QtCpp, figures[i]));
        // Every export defines framletWindowRegion and framletApplyWindowShape, which would clash
        // without the namespaces. A header included for the first time inside one of them would
        // declare its contents there, which is why the driver starts with the headers.
        driver += "namespace shape" + std::to_string(i) + " {\n#include \"" + file + "\"\n}\n";
    }
    // Prints one line per figure, such as "shape 0 mask same colour #c81040|5 10 13|6 10 13|" for
    // a region of one QRect(10, 5, 3, 2). The exclusive or of mask and region is empty only when
    // both hold the same pixels. QRect::right() is the last column inside, 12 here, so 1 is added
    // to get the half-open end that Span uses; bottom() is the last row inside, hence the <= in
    // the loop. An empty region prints the head alone.
    driver += "static void show(int n, QRegion (*build)(), void (*apply)(QWidget*)) {\n"
              "    const QRegion region = build();\n"
              "    QWidget window;\n"
              "    window.resize(600, 400);\n"
              "    apply(&window);\n"
              "    std::printf(\"shape %d mask %s colour %s|\", n, (window.mask() ^ region).isEmpty() ? \"same\" : \"differs\",\n"
              "                qPrintable(window.palette().color(window.backgroundRole()).name()));\n"
              "    for (const QRect& r : region)\n"
              "        for (int y = r.top(); y <= r.bottom(); ++y) std::printf(\"%d %d %d|\", y, r.left(), r.right() + 1);\n"
              "    std::printf(\"\\n\");\n"
              "}\n"
              "int main(int argc, char** argv) {\n"
              "    QApplication app(argc, argv);\n";
    for (size_t i = 0; i < figures.size(); ++i) {
        const std::string ns = "shape" + std::to_string(i);
        driver += "    show(" + std::to_string(i) + ", " + ns + "::framletWindowRegion, " + ns + "::framletApplyWindowShape);\n";
    }
    driver += "}\n";
    const std::string source = dir.file("driver.cpp"), program = dir.file("driver");
    WriteBytes(source, driver);

    // With -Werror a mere warning in an exported shape fails the test, since the exports are
    // included as ordinary source and not as system headers.
    std::string command = std::string(FRAMLET_CXX) + " -std=c++17 -fPIC -Wall -Wextra -Werror -o " +
                          ShellQuoted(program) + " " + ShellQuoted(source);
    for (const std::string& include : Split(FRAMLET_QT_INCLUDES, '|')) command.append(" -I").append(ShellQuoted(include));
    // Libraries follow the source file because a linker may resolve symbols in command-line order
    // and pass over a library that nothing before it needs.
    for (const std::string& library : Split(FRAMLET_QT_LIBRARIES, '|')) command.append(" ").append(ShellQuoted(library));
    std::string output;
    ASSERT_EQ(RunCommand(command, output), 0) << command << "\n" << output;
    // The offscreen platform lets QApplication and the widget work on a machine without a display.
    ASSERT_EQ(RunCommand("QT_QPA_PLATFORM=offscreen " + ShellQuoted(program), output), 0) << output;

    const std::vector<std::string> lines = Split(output, '\n');
    std::vector<std::string> shapes;
    // Picks out the driver's own lines, so that a message printed on a line of its own cannot
    // shift the numbering.
    for (const std::string& line : lines)
        if (line.starts_with("shape ")) shapes.push_back(line);
    // The loop below indexes shapes by figure, so a missing line has to stop the test here.
    ASSERT_EQ(shapes.size(), figures.size()) << output;
    for (size_t i = 0; i < figures.size(); ++i) {
        SCOPED_TRACE(figures[i].name);
        // Field 0 is the head with number, mask and colour; each later field is one row of a
        // rectangle as "y x0 x1".
        std::vector<std::string> fields = Split(shapes[i], '|');
        ASSERT_FALSE(fields.empty());
        std::istringstream head(fields[0]);
        std::string word, mask, colourWord, colour;
        int n = -1;
        head >> word >> n >> word >> mask >> colourWord >> colour;
        EXPECT_EQ(n, int(i));
        EXPECT_EQ(mask, "same") << "setMask got another region";
        // Without a colour of its own the window keeps the palette's default, which depends on the
        // Qt style, so the printed name is compared only for figures that set one.
        if (figures[i].colour) {
            EXPECT_EQ(colour, "#c81040");
        }
        std::vector<Span> spans;
        for (size_t f = 1; f < fields.size(); ++f) {
            std::istringstream in(fields[f]);
            Span s{};
            in >> s.y >> s.x0 >> s.x1;
            spans.push_back(s);
        }
        // An empty region left no fields after the head, so this is then built from no spans and
        // must equal an empty designer region.
        const Region built = Region::FromSpans(std::move(spans));
        const Region expected = figures[i].designerRegion();
        EXPECT_EQ(built, expected) << RegionDifference(built, expected);
        // Two empty regions would compare equal, so a polygon with three or more vertices must
        // also cover at least one pixel. Shapes with fewer vertices may be empty.
        if (!figures[i].vertices.empty() && figures[i].vertices.size() >= 3) {
            EXPECT_FALSE(expected.isEmpty());
        }
    }
}

TEST(QtExport, KeepsThePicturePathAsUtf8Bytes) {
    TempFolder dir("framlet-qt-path");
    Figure figure = Polygon("picture", {{10, 39}, {50, 39}, {10, 79}});
    figure.picture = HostilePicturePath(dir.path());
    const std::string code = Export(BuildFormat::QtCpp, figure);
    // Compiled, the literal must hold the path's bytes exactly.
    const std::string source = dir.file("path.cpp"), program = dir.file("path");
    // The program writes the array with fwrite and its sizeof, less 1 for the terminating zero, so
    // no text formatting touches the bytes. This needs framletPicturePath to be an array: sizeof a
    // pointer would give the pointer's size, whatever the path's length.
    WriteBytes(source, "#include <QColor>\n#include <QPalette>\n#include <QPixmap>\n#include <QRect>\n#include <QRegion>\n"
                       "#include <QString>\n#include <QWidget>\n#include <algorithm>\n#include <cstdio>\n#include <utility>\n"
                       "#include <vector>\nnamespace shape {\n#include \"" + dir.file("shape.cpp") + "\"\n}\n"
                       "int main() { std::fwrite(shape::framletPicturePath, 1, sizeof shape::framletPicturePath - 1, stdout); }\n");
    WriteBytes(dir.file("shape.cpp"), code);
    // This program reads the path and calls none of the export's functions; an uncalled static
    // function would otherwise be a warning, and so an error.
    std::string command = std::string(FRAMLET_CXX) + " -std=c++17 -fPIC -Wall -Wextra -Werror -Wno-unused-function -o " +
                          ShellQuoted(program) + " " + ShellQuoted(source);
    for (const std::string& include : Split(FRAMLET_QT_INCLUDES, '|')) command.append(" -I").append(ShellQuoted(include));
    for (const std::string& library : Split(FRAMLET_QT_LIBRARIES, '|')) command.append(" ").append(ShellQuoted(library));
    std::string output;
    ASSERT_EQ(RunCommand(command, output), 0) << command << "\n" << output;
    // No QApplication is created here, so no platform has to be chosen.
    ASSERT_EQ(RunCommand(ShellQuoted(program), output), 0) << output;
    EXPECT_EQ(output, figure.picture);
}

}  // namespace
}  // namespace framlet::testing
