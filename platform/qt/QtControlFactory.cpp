/*
 * Chooses the view class that shows a control, going by the kind the control reports. The view is
 * handed the host, the control cast to its own type, and the parent widget. Some kinds have
 * nothing to show, so a caller must be ready for a null result.
 */
#include "platform/qt/QtControlFactory.h"

#include "platform/qt/QtCheckBoxView.h"
#include "platform/qt/QtCommandButtonView.h"
#include "platform/qt/QtFrameView.h"
#include "platform/qt/QtImageView.h"
#include "platform/qt/QtLabelView.h"
#include "platform/qt/QtLineView.h"
#include "platform/qt/QtOptionButtonView.h"
#include "platform/qt/QtPictureBoxView.h"
#include "platform/qt/QtScrollBarView.h"
#include "platform/qt/QtSpinButtonView.h"
#include "platform/qt/QtTextBoxView.h"
#include "platform/qt/QtToolbarView.h"

namespace framlet {

QtControlView* createControlView(QtHost& host, Control& c, QWidget* parent) {
    // The casts below are unchecked: kind() must name the control's real class, or the view would
    // work on an object of the wrong type.
    switch (c.kind()) {
        case ControlKind::Toolbar: return new QtToolbarView(host, static_cast<Toolbar&>(c), parent);
        case ControlKind::CheckBox: return new QtCheckBoxView(host, static_cast<CheckBox&>(c), parent);
        case ControlKind::TextBox: return new QtTextBoxView(host, static_cast<TextBox&>(c), parent);
        case ControlKind::OptionButton: return new QtOptionButtonView(host, static_cast<OptionButton&>(c), parent);
        case ControlKind::CommandButton: return new QtCommandButtonView(host, static_cast<CommandButton&>(c), parent);
        case ControlKind::Label: return new QtLabelView(host, static_cast<Label&>(c), parent);
        case ControlKind::Frame: return new QtFrameView(host, static_cast<Frame&>(c), parent);
        case ControlKind::Image: return new QtImageView(host, static_cast<Image&>(c), parent);
        case ControlKind::Line: return new QtLineView(host, static_cast<LineControl&>(c), parent);
        case ControlKind::PictureBox: return new QtPictureBoxView(host, static_cast<PictureBox&>(c), parent);
        case ControlKind::HScrollBar:
        case ControlKind::VScrollBar: return new QtScrollBarView(host, static_cast<ScrollBar&>(c), parent);
        case ControlKind::SpinButton: return new QtSpinButtonView(host, static_cast<SpinButton&>(c), parent);
        case ControlKind::Timer:
        case ControlKind::CommonDialog:
        case ControlKind::ImageList: return nullptr;
    }
    // Reached only for a value outside the cases above. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return nullptr;
}

}  // namespace framlet
