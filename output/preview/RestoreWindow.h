#pragma once
// The restore window of a preview: a minimised window whose blinking taskbar
// button is the way back while the designer is clipped to its shape.
// Restoring it from the taskbar hands the whole window back to the designer.
#include <cstdint>
#include <functional>

#include "platform/Form.h"
#include "platform/controls/Timer.h"

namespace framlet {

class RestoreWindow : public Form {
public:
    // All the restore window asks of the window it restores.
    struct Designer {
        std::function<void()> show;        // bring it to the front
        std::function<void()> returnForm;  // end the preview
    };

    RestoreWindow(Host& host, Designer designer);

    // Resize events since the window was last loaded: the first comes from
    // its own minimised showing, the next from the user's restore.
    int32_t ResizeCount = 0;

    Timer* Timer1 = nullptr;  // 1 ms, off at load: unloads the window after a restore
    Timer* Timer2 = nullptr;  // 650 ms: blinks the taskbar button

    void Form_Load();
    void Form_Resize();
    void Timer1_Timer();
    void Timer2_Timer();

    // The window's own icon: a window with a restore arrow.
    static Picture restoreIcon();

private:
    Designer designer_;
};

}  // namespace framlet
