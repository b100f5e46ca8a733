// The canvas widget shows the canvas image and repaints only what changed.
#include <QPaintEvent>

#include "platform/Form.h"
#include "platform/controls/CommandButton.h"
#include "platform/qt/QtCanvasWidget.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtHost.h"
#include "support/ScreenPixels.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

// Collects the areas the canvas widget paints.
class PaintWatcher : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// A borderless window without a taskbar button, placed in pixels.
void showPlain(Form& form, const char* caption, int left, int top, int width, int height) {
    form.caption = caption;
    form.borderStyle = BorderStyle::None;
    form.showInTaskbar = false;
    form.Move(left * 15, top * 15, width * 15, height * 15);
    form.Show();
}

TEST(CanvasWidgetTest, ShowsTheCanvasAndRepaintsOnlyWhatChanged) {
    QtHost host;
    Form form(host, "Canvas");
    showPlain(form, "Canvas window", 150, 120, 400, 300);
    XProbe probe(session().display());
    ASSERT_TRUE(waitWithQt([&] { return probe.screenshot().at(150 + 200, 120 + 150) == 0xFFFFFF; }, 10s));
    pumpQtFor(300ms);

    PaintWatcher watcher;
    QtCanvasWidget& widget = host.windowOf(form)->canvasWidget();
    widget.installEventFilter(&watcher);

    // A short red line, drawn from a handler as the windows draw.
    host.deliver([&] {
        form.canvas().ForeColor = RGB(255, 0, 0);
        form.canvas().Line(50, 60, 58, 60);
    });
    ASSERT_TRUE(waitWithQt([&] { return probe.screenshot().at(150 + 54, 120 + 60) == 0xFF0000; }, 5s));
    pumpQtFor(100ms);
    const QRect bounds = watcher.painted.boundingRect();
    EXPECT_TRUE(QRect(48, 58, 13, 5).contains(bounds)) << "painted " << bounds.x() << "," << bounds.y() << " "
                                                       << bounds.width() << "x" << bounds.height();
    const Screenshot shot = probe.screenshot();
    EXPECT_EQ(shot.at(150 + 50, 120 + 60), 0xFF0000u);
    EXPECT_EQ(shot.at(150 + 58, 120 + 60), 0xFFFFFFu);  // the end pixel is not drawn

    // A new background colour clears everything.
    watcher.painted = QRegion();
    host.deliver([&] { form.setBackColor(RGB(0, 0, 255)); });
    ASSERT_TRUE(waitWithQt([&] { return probe.screenshot().at(150 + 54, 120 + 60) == 0x0000FF; }, 5s));
    EXPECT_EQ(watcher.painted.boundingRect(), QRect(0, 0, 400, 300));
    widget.removeEventFilter(&watcher);
}

// The canvas area of a screenshot equals the canvas, except where the
// button sits; the number of differing pixels.
int differences(const Screenshot& shot, const Form& form, QPoint at, const QRect& button) {
    const Canvas& canvas = form.canvas();
    int wrong = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (!button.contains(x, y) && shot.at(at.x() + x, at.y() + y) != canvas.bits()[y * canvas.width() + x])
                ++wrong;
    return wrong;
}

// A rubber band moved is shown by flipping its pixels on the window, not by
// a paint: the screen must still be the canvas, pixel for pixel, leave a
// control under the band alone, and come back whole after an exposure.
TEST(CanvasWidgetTest, ABandFlippedOnTheWindowIsTheCanvasExactly) {
    QtHost host;
    Form form(host, "Band");
    auto& button = form.add<CommandButton>(nullptr, "Command1");
    button.Move(150 * 15, 100 * 15, 80 * 15, 40 * 15);
    showPlain(form, "Band window", 100, 80, 400, 300);
    XProbe probe(session().display());
    ASSERT_TRUE(waitWithQt([&] { return probe.screenshot().at(100 + 20, 80 + 20) == 0xFFFFFF; }, 10s));
    pumpQtFor(300ms);
    const QPoint origin(100, 80);
    const QRect buttonRect(150, 100, 80, 40);
    const std::vector<uint32_t> buttonBefore = pixelsOf(probe.screenshot(), Rect{250, 180, 330, 220});

    // Some colour under the band, so that the flips are not all white to black.
    host.deliver([&] {
        Canvas& c = form.canvas();
        c.ForeColor = RGB(0, 128, 255);
        for (int y = 200; y < 220; ++y) c.Line(0, y, 400, y);
        c.DrawMode = DrawMode::NotXorPen;
        c.ForeColor = RGB(0, 0, 0);
        c.Line(10, 10, 390, 290);
    });
    ASSERT_TRUE(waitWithQt([&] { return differences(probe.screenshot(), form, origin, buttonRect) == 0; }, 5s));

    PaintWatcher watcher;
    QtCanvasWidget& widget = host.windowOf(form)->canvasWidget();
    widget.installEventFilter(&watcher);
    // Each move erases the band (the same line again) and draws it anew,
    // through the button and to the window's edge.
    const int ends[][2] = {{380, 120}, {399, 299}, {200, 130}, {30, 280}, {395, 10}};
    int from[2] = {390, 290};
    for (const auto& end : ends) {
        const int before = widget.presentations();
        host.deliver([&] {
            form.canvas().Line(10, 10, from[0], from[1]);
            form.canvas().Line(10, 10, end[0], end[1]);
        });
        EXPECT_EQ(widget.presentations(), before + 1) << "shown at once, not at a later paint";
        from[0] = end[0];
        from[1] = end[1];
        ASSERT_TRUE(waitWithQt([&] { return differences(probe.screenshot(), form, origin, buttonRect) == 0; }, 5s))
            << "band to " << end[0] << "," << end[1] << ": "
            << differences(probe.screenshot(), form, origin, buttonRect) << " pixels differ";
    }
    pumpQtFor(100ms);
    // Only the pixels under the button were painted (to leave it whole).
    EXPECT_TRUE(QRect(150, 100, 80, 40).contains(watcher.painted.boundingRect()) || watcher.painted.isEmpty())
        << "painted " << watcher.painted.boundingRect().width() << "x" << watcher.painted.boundingRect().height();
    EXPECT_EQ((pixelsOf(probe.screenshot(), Rect{250, 180, 330, 220})), buttonBefore);

    // Another window over the band and away again: the exposure shows the
    // canvas, not an older copy of it.
    Form cover(host, "Cover");
    cover.setBackColor(RGB(255, 0, 0));
    showPlain(cover, "Cover window", 120, 100, 300, 200);
    ASSERT_TRUE(waitWithQt([&] { return probe.screenshot().at(120 + 150, 100 + 100) == 0xFF0000; }, 5s));
    cover.Hide();
    EXPECT_TRUE(waitWithQt([&] { return differences(probe.screenshot(), form, origin, buttonRect) == 0; }, 5s))
        << differences(probe.screenshot(), form, origin, buttonRect) << " pixels differ after the exposure";
    widget.removeEventFilter(&watcher);
}

}  // namespace
}  // namespace framlet::test
