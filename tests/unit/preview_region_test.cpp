// The region a preview gives the designer window: the polygon of the vertex
// chain with the alternate fill, or the ellipse through its bounding box, and
// the whole screen again when the preview ends.
#include <gtest/gtest.h>

#include <cmath>

#include "support/PreviewSteps.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// Even-odd test written apart from Region: a pixel is inside when its centre is.
bool insideEvenOdd(const std::vector<POINTAPI>& poly, double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const double xi = poly[i].X, yi = poly[i].Y, xj = poly[j].X, yj = poly[j].Y;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// Pixels of the screen where the region and the even-odd rule disagree,
// leaving out centres within half a pixel of an edge (either side is right).
int disagreements(const Region& region, const std::vector<POINTAPI>& poly, int w, int h) {
    int n = 0;
    for (int y = 0; y < h; y += 3) {
        for (int x = 0; x < w; x += 3) {
            const double cx = x + 0.5, cy = y + 0.5;
            bool nearEdge = false;
            for (size_t i = 0, j = poly.size() - 1; i < poly.size() && !nearEdge; j = i++) {
                const double ax = poly[j].X, ay = poly[j].Y, dx = poly[i].X - ax, dy = poly[i].Y - ay;
                const double t = std::clamp(((cx - ax) * dx + (cy - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                nearEdge = std::hypot(cx - ax - t * dx, cy - ay - t * dy) < 0.75;
            }
            if (!nearEdge && region.contains(x, y) != insideEvenOdd(poly, cx, cy)) ++n;
        }
    }
    return n;
}

std::vector<POINTAPI> pentagram(int cx, int cy, int r) {
    std::vector<POINTAPI> points;
    for (int k = 0; k < 5; ++k) {
        const double a = -M_PI / 2 + k * 4 * M_PI / 5;
        points.push_back({static_cast<int32_t>(std::lround(cx + r * std::cos(a))),
                          static_cast<int32_t>(std::lround(cy + r * std::sin(a)))});
    }
    return points;
}

}  // namespace

TEST(PreviewRegion, ClosedTriangleFromTheToolbarKeepsOnlyTheTriangle) {
    DesignerHarness d;
    d.closedPolygon(kTriangle);
    ASSERT_TRUE(d.state().ShapeClosed);
    ASSERT_EQ(d.state().VertexCount, 3);
    ASSERT_TRUE(d.button(MainButton::Preview).Enabled());
    d.form.calls.clear();

    clickPreviewButton(d);

    EXPECT_TRUE(d.state().Previewing);
    ASSERT_TRUE(d.form.windowRegion().has_value());
    const Region& region = *d.form.windowRegion();
    EXPECT_EQ(region, Region::Polygon(kTriangle.data(), 3, FillMode::Alternate));
    EXPECT_EQ(disagreements(region, kTriangle, 1024, 768), 0);
    // At the place it was drawn, and nothing of the toolbar row.
    EXPECT_TRUE(region.contains(450, 320));
    EXPECT_FALSE(region.contains(10, 10));
    EXPECT_EQ(region.top(), 200);
    EXPECT_EQ(region.left(), 300);
    // The shape stays as it was, and the canvas is redrawn last.
    EXPECT_TRUE(d.state().ShapeClosed);
    EXPECT_EQ(d.state().VertexCount, 3);
    EXPECT_EQ(d.form.calls, (std::vector<std::string>{"PreviewForm", "Refurbish"}));
}

TEST(PreviewRegion, PolygonTakesTheFirstVertexCountPointsWithTheAlternateFill) {
    struct Case {
        const char* what;
        std::vector<POINTAPI> chain;
        POINTAPI spare;       // the element behind the last vertex
        POINTAPI outside;     // a pixel the preview must hide
    };
    const std::vector<POINTAPI> star = pentagram(500, 400, 250);
    const Case cases[] = {
        // The arc tool keeps its pending point there; it is no vertex.
        {"spare element far away", {{200, 200}, {400, 220}, {300, 400}}, {1000, 760}, {900, 700}},
        // The even-odd rule leaves the pentagon in the middle out.
        {"self-crossing outline", star, {0, 0}, {500, 400}},
        {"bow tie", {{200, 200}, {600, 500}, {600, 200}, {200, 500}}, {0, 0}, {400, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignerHarness d;
        DesignerState& s = d.state();
        s.VertexCount = static_cast<int32_t>(c.chain.size());
        s.resizeVertices(s.VertexCount, false);
        for (size_t i = 0; i < c.chain.size(); ++i) s.Vertices[i] = c.chain[i];
        s.Vertices[c.chain.size()] = c.spare;
        s.ShapeClosed = true;
        s.Previewing = true;
        d.form.PreviewForm();

        ASSERT_TRUE(d.form.windowRegion().has_value());
        const Region& region = *d.form.windowRegion();
        EXPECT_EQ(region, Region::Polygon(c.chain.data(), static_cast<int>(c.chain.size()), FillMode::Alternate));
        EXPECT_EQ(disagreements(region, c.chain, 1024, 768), 0);
        EXPECT_FALSE(region.contains(c.outside.X, c.outside.Y));
    }
}

TEST(PreviewRegion, EllipseThroughTheBoxAboutTheAnchor) {
    struct Case {
        const char* what;
        int ax, ay, px, py;
    };
    const Case cases[] = {
        {"second point lower right", 500, 400, 700, 500},
        {"second point upper left", 500, 400, 380, 250},
        {"narrow and tall", 300, 380, 310, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignerHarness d;
        d.closedEllipse({c.ax, c.ay}, {c.px, c.py});
        d.button(MainButton::Preview).setEnabled(true);
        clickPreviewButton(d);

        const int dx = std::abs(c.ax - c.px), dy = std::abs(c.ay - c.py);
        ASSERT_TRUE(d.form.windowRegion().has_value());
        const Region& region = *d.form.windowRegion();
        EXPECT_EQ(region, Region::Ellipse(c.ax - dx, c.ay - dy, c.ax + dx, c.ay + dy));
        // Centred on the anchor, its box reaching the second point's row and column.
        EXPECT_EQ(region.left(), c.ax - dx);
        EXPECT_EQ(region.right(), c.ax + dx);
        EXPECT_EQ(region.top(), c.ay - dy);
        EXPECT_EQ(region.bottom(), c.ay + dy);
        EXPECT_TRUE(region.contains(c.ax, c.ay));
        EXPECT_FALSE(region.contains(c.ax - dx, c.ay - dy));  // the box's corner is outside
    }
}

TEST(PreviewRegion, ShapesWithoutAreaStillEndWithTheWholeWindow) {
    struct Case {
        const char* what;
        int32_t tool;
        int32_t vertices;
    };
    for (const Case c : {Case{"two vertices", ToolId::Line, 2}, Case{"no vertex", ToolId::Line, 0},
                         Case{"flat ellipse", ToolId::Circle, 0}}) {
        SCOPED_TRACE(c.what);
        DesignerHarness d;
        DesignerState& s = d.state();
        s.DrawTool = c.tool;
        s.VertexCount = c.vertices;
        s.resizeVertices(c.vertices);
        for (int32_t i = 0; i < c.vertices; ++i) s.Vertices[static_cast<size_t>(i)] = {100 + 50 * i, 300};
        s.AnchorX = 400;
        s.AnchorY = 300;
        s.PointerX = 600;
        s.PointerY = 300;  // same row as the centre: no height
        d.key('P', Shift::Ctrl);
        ASSERT_TRUE(d.form.windowRegion().has_value());
        EXPECT_TRUE(d.form.windowRegion()->isEmpty());

        d.host.restoreFromTaskbar(*d.form.Form2);
        ASSERT_TRUE(d.form.windowRegion().has_value());
        EXPECT_EQ(*d.form.windowRegion(), wholeScreen(d));
    }
}

TEST(PreviewRegion, EndingGivesTheWholeScreenInPixels) {
    // The screen size in pixels, whatever the twips per pixel.
    struct Case {
        int w, h, tpp;
    };
    for (const Case c : {Case{1024, 768, 15}, Case{799, 600, 15}, Case{1280, 1024, 12}}) {
        SCOPED_TRACE(c.w);
        HeadlessHost host(c.w, c.h, c.tpp);
        Form1 form(host);
        form.Show();
        host.advance(1);
        form.state.VertexCount = 3;
        form.state.resizeVertices(3);
        form.state.Vertices = {{100, 100}, {300, 100}, {200, 300}, {0, 0}};
        form.state.ShapeClosed = true;
        form.state.Previewing = true;
        form.PreviewForm();
        form.ReturnForm();
        ASSERT_TRUE(form.windowRegion().has_value());
        EXPECT_EQ(*form.windowRegion(), Region::Rect(0, 0, c.w, c.h));
        EXPECT_FALSE(form.state.Previewing);
    }
}
