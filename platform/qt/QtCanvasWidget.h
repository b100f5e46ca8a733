#pragma once
// A form's client area: shows the form's canvas image and turns the mouse
// into the form's events. Every motion the X server reports arrives here
// (Qt's merging of moves is switched off at start-up) and is passed on.
#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QPointF position(const QMouseEvent* e) const;
    QtHost& host_;
    Form* form_;
    bool clickArmed_ = false;
    // The release after a double-click is a MouseUp, not a Click.
    bool afterDoubleClick_ = false;
};

}  // namespace framlet
