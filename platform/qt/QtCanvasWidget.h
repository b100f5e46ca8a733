#pragma once
// A form's client area: shows the form's canvas image and turns the mouse
// into the form's events. Every motion the X server reports arrives here
// (Qt's merging of moves is switched off at start-up) and is passed on.
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "platform/qt/X11Flips.h"

namespace framlet {

class Form;
class QtHost;

class QtCanvasWidget : public QWidget {
public:
    QtCanvasWidget(QtHost& host, Form& form, QWidget* parent);
    void detach() { form_ = nullptr; }
    // Repaints what the canvas changed since the last call.
    void flush();
    void applyPointer();
    // Canvas changes shown so far, by a paint or by flipping pixels on the
    // window: what a caller waits for to know the screen is up to date.
    int presentations() const { return presentations_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPointF position(const QMouseEvent* e) const;
    // Shows the canvas's logged flips on the window itself; false when they
    // must be painted instead.
    bool presentFlips();
    int presentations_ = 0;
    x11::FlipPainter flipPainter_;
    // Flipped on the window but not in Qt's copy of it, which an exposure
    // would show: repainted before Qt shows an exposure.
    QRect aheadOfBackingStore_;
    QObject* watchedWindow_ = nullptr;
    std::vector<uint8_t> coveredRows_;
    std::vector<x11::FlipPoint> flipPoints_;
    QtHost& host_;
    Form* form_;
    bool clickArmed_ = false;
    // The release after a double-click is a MouseUp, not a Click.
    bool afterDoubleClick_ = false;
};

}  // namespace framlet
