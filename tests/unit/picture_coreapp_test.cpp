// A program running a plain QCoreApplication cannot have the font database
// that SVG text needs; a metafile with text must still load (without its
// text) instead of aborting the program.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/Picture.h"
#include "support/PictureFiles.h"

using namespace framlet;
using namespace framlet::testing;

TEST(PictureCoreApplication, MetafileTextIsLeftOutWithoutFonts) {
    int argc = 1;
    char name[] = "picture_coreapp_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    WmfBuilder wmf;
    wmf.record(0x020C, {60, 120});                  // SETWINDOWEXT y, x
    wmf.record(0x02FC, {0, 0x00FF, 0x0000, 0});     // CREATEBRUSHINDIRECT red
    wmf.record(0x012D, {0});                        // SELECTOBJECT
    wmf.record(0x041B, {50, 110, 10, 10});          // RECTANGLE bottom, right, top, left
    wmf.textOut(20, 20, "Framlet");
    TempFolder dir;
    const Picture p = LoadPicture(dir.write("text.wmf", wmf.build(0, 0, 120, 60, 96)));
    ASSERT_EQ(p.width(), 120);
    ASSERT_EQ(p.height(), 60);
    EXPECT_EQ(p.pixel(60, 30), 0xFFFF0000u) << "the rectangle is drawn";
    EXPECT_EQ(p.pixel(5, 5) >> 24, 0u);
}
