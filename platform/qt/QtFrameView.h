#pragma once
#include <QGroupBox>

#include "platform/controls/Frame.h"
#include "platform/qt/QtMouseView.h"

namespace framlet {

// A captioned group box; its children sit in its coordinates, caption included.
class QtFrameView : public QtMouseView<QGroupBox> {
public:
    QtFrameView(QtHost& host, Frame& model, QWidget* parent);

protected:
    void apply(Property what) override;

private:
    Frame* model() const { return static_cast<Frame*>(control()); }
};

}  // namespace framlet
