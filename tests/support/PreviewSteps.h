#pragma once
// Shapes for the preview tests and a look at the restore window.
#include <vector>

#include "output/preview/RestoreWindow.h"
#include "support/DesignerHarness.h"

namespace framlet::testing {

inline const std::vector<POINTAPI> kTriangle = {{300, 200}, {700, 260}, {420, 600}};

inline void clickPreviewButton(DesignerHarness& d) { d.form.Toolbar1->click(MainButton::Preview); }

inline RestoreWindow* restoreWindow(DesignerHarness& d) { return dynamic_cast<RestoreWindow*>(d.form.Form2); }

inline Region wholeScreen(const DesignerHarness& d) {
    const ScreenMetrics m = d.host.screen();
    return Region::Rect(0, 0, m.widthPixels(), m.heightPixels());
}

}  // namespace framlet::testing
