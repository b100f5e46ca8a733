#pragma once
#include <QWidget>

namespace framlet {

class Control;
class QtControlView;
class QtHost;

// The widget for a control, as a child of `parent`; nullptr for kinds that
// have none (timers, common dialogs, image lists).
QtControlView* createControlView(QtHost& host, Control& control, QWidget* parent);

}  // namespace framlet
