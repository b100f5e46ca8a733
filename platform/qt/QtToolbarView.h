#pragma once
#include <QIcon>
#include <QWidget>
#include <map>
#include <string>

#include "platform/controls/Toolbar.h"
#include "platform/qt/QtControlView.h"

namespace framlet {

// The toolbar row, drawn here so that buttons sit exactly where the model's
// layout puts them (hosted controls are placed against that layout). It
// stretches across its window, as a toolbar aligned to the top does.
class QtToolbarView : public QWidget, public QtControlView {
public:
    QtToolbarView(QtHost& host, Toolbar& model, QWidget* parent);
    // The rectangle of button `index` (1-based); empty when hidden.
    QRect buttonRect(int index) const;
    // Buttons first to last (1-based) with the controls hosted among them,
    // the row's full height, as drawn now but without a hovered or half-
    // pressed button, scaled smoothly to `size`. Empty for a span without room.
    Picture picture(int first, int last, QSize size);
    // The whole row at its own size, likewise.
    Picture picture();

protected:
    void apply(Property what) override;
    QRect geometryPixels() const override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    Toolbar* model() const { return static_cast<Toolbar*>(control()); }
    int clickableAt(const QPoint& p) const;
    QImage grabAtRest(const QRect& r);
    QIcon iconFor(const std::string& key);
    int hovered_ = 0;
    int pressed_ = 0;
    std::map<std::string, QIcon> icons_;
};

}  // namespace framlet
