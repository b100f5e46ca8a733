// The canvas widget shows the canvas image and repaints only what changed.
#include <QPaintEvent>

#include "platform/Form.h"
#include "platform/qt/QtCanvasWidget.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtHost.h"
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

TEST(CanvasWidgetTest, ShowsTheCanvasAndRepaintsOnlyWhatChanged) {
    QtHost host;
    Form form(host, "Canvas");
    form.caption = "Canvas window";
    form.borderStyle = BorderStyle::None;
    form.showInTaskbar = false;
    form.Move(150 * 15, 120 * 15, 400 * 15, 300 * 15);
    form.Show();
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

}  // namespace
}  // namespace framlet::test
