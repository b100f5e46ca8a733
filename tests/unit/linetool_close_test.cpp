// Closing a Line-tool polygon by a long horizontal drag: the limit is
// Screen.Width / 45 (twips used as pixels), compared in single precision.
#include <gtest/gtest.h>

#include <cmath>

#include "support/DesignerHarness.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// One press and release on an open polygon, with the result expected of it. A drag that closes the
// shape adds no point, so vertexCountAfter equals vertices; in the other cases the release adds
// one, as from 3 to 4.
struct Drag {
    const char* what;
    int screenWidth;
    int vertices;
    float pressX, releaseX;
    float pressY, releaseY;
    int button;
    bool closes;
    int vertexCountAfter;
};

// Divides as double and narrows once at the end: 1024 * 15 / 45.0 is 341.333..., stored as
// 341.33334. An integer 45 would cut it to 341.
float limitOf(int screenWidthPixels) { return static_cast<float>(screenWidthPixels * 15 / 45.0); }

}  // namespace

TEST(LineToolDragToClose, ExactlyAtTheLimitAndJustBeyond) {
    const float l1024 = limitOf(1024);  // 341.33334
    const float l800 = limitOf(800);    // 266.66666
    // The limits, the sums and the differences lie between 256 and 512, where floats are evenly
    // spaced, so 100 + l1024 is exact and nextafter goes beyond by the least step. A press at 300
    // would give 641.33, where spacing is coarser and the sum may be rounded off the limit.
    const Drag drags[] = {
        {"at the limit: an ordinary click", 1024, 3, 100, 100 + l1024, 400, 400, Button::Left, false, 4},
        {"just beyond", 1024, 3, 100, std::nextafter(100 + l1024, 1e9f), 400, 400, Button::Left, true, 3},
        {"leftwards beyond", 1024, 3, 600, std::nextafter(600 - l1024, -1e9f), 400, 400, Button::Left, true, 3},
        {"leftwards at the limit", 1024, 3, 600, 600 - l1024, 400, 400, Button::Left, false, 4},
        {"800 px at the limit", 800, 3, 100, 100 + l800, 400, 400, Button::Left, false, 4},
        {"800 px beyond", 800, 3, 100, std::nextafter(100 + l800, 1e9f), 400, 400, Button::Left, true, 3},
        {"right button beyond", 1024, 3, 100, 500, 400, 400, Button::Right, true, 3},
        {"middle button beyond", 1024, 3, 100, 500, 400, 400, Button::Middle, true, 3},
        {"two vertices: the point is added", 1024, 2, 100, 500, 400, 400, Button::Left, false, 3},
        {"vertical drag of any length", 1024, 3, 100, 100, 40, 760, Button::Left, false, 4},
    };
    for (const Drag& g : drags) {
        SCOPED_TRACE(g.what);
        DesignerHarness d(g.screenWidth, 768);
        const std::vector<POINTAPI> corners = {{60, 100}, {260, 120}, {200, 300}};
        d.polygon(std::vector<POINTAPI>(corners.begin(), corners.begin() + g.vertices));
        // Drops the calls recorded while the polygon was set up, so the comparison below sees
        // those of the drag alone.
        d.form.calls.clear();
        d.move(g.pressX, g.pressY);
        d.press(g.pressX, g.pressY, g.button);
        d.move(g.releaseX, g.releaseY, g.button);
        d.release(g.releaseX, g.releaseY, g.button);
        EXPECT_EQ(d.state().ShapeClosed, g.closes);
        EXPECT_EQ(d.state().VertexCount, g.vertexCountAfter);
        if (g.closes) {
            // DrawOK and then a full redraw, which leaves the closed outline alone.
            EXPECT_EQ(d.form.calls, (std::vector<std::string>{"DrawOK", "Refurbish"}));
            EXPECT_EQ(d.phaseButtons(), "11101");
        }
    }
}

TEST(LineToolDragToClose, ThePressIsRoundedBeforeTheDistanceIsTaken) {
    // PressX holds nearest(x): a press at 99.6 counts from 100.
    DesignerHarness d(1024, 768);
    d.polygon({{60, 100}, {260, 120}, {200, 300}});
    const float limit = limitOf(1024);
    d.press(99.6f, 400);
    // Counted from 99.6 the distance would be about 341.73, beyond the limit of 341.33, and the
    // shape would close.
    d.release(100 + limit, 400);
    EXPECT_FALSE(d.state().ShapeClosed);
}
