#pragma once
// Shapes for the preview tests and a look at the restore window.
#include <vector>

#include "output/RestoreWindow.h"
#include "support/DesignerHarness.h"

namespace framlet::testing {

inline const std::vector<POINTAPI> kTriangle = {{300, 200}, {700, 260}, {420, 600}};

// Two clicks and a double-click on the third corner, as a user closes it.
inline void drawClosedTriangle(DesignerHarness& d, const std::vector<POINTAPI>& corners = kTriangle) {
    d.polygon({corners[0], corners[1]});
    d.move(static_cast<float>(corners[2].X), static_cast<float>(corners[2].Y));
    d.doubleClick(static_cast<float>(corners[2].X), static_cast<float>(corners[2].Y));
}

inline void clickPreviewButton(DesignerHarness& d) { d.form.Toolbar1->click(MainButton::Preview); }

inline RestoreWindow* restoreWindow(DesignerHarness& d) { return dynamic_cast<RestoreWindow*>(d.form.Form2); }

inline Region wholeScreen(const DesignerHarness& d) {
    const ScreenMetrics m = d.host.screen();
    return Region::Rect(0, 0, m.widthPixels(), m.heightPixels());
}

}  // namespace framlet::testing
