/*
 * Shows a scroll bar model as a QScrollBar: the user's moves go to the model, whose value and
 * range are written back.
 */
#pragma once
#include <QScrollBar>

#include "platform/controls/ScrollBar.h"
#include "platform/qt/QtControlView.h"

namespace framlet {

class QtScrollBarView : public QScrollBar, public QtControlView {
public:
    QtScrollBarView(QtHost& host, ScrollBar& model, QWidget* parent);

protected:
    void apply(Property what) override;

private:
    ScrollBar* model() const { return static_cast<ScrollBar*>(control()); }
};

}  // namespace framlet
