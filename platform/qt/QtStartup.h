#pragma once
// What must happen before the QApplication exists: the X11 platform is forced
// (window shapes exist only there). The host turns Qt's merging of mouse
// moves off once the application exists (its constructor turns it on).
#include <string>

namespace framlet {

// Sets QT_QPA_PLATFORM=xcb, whatever was set before. Call before
// constructing QApplication.
void prepareQtEnvironment();

// True when an X server answers on DISPLAY; otherwise `why` says what is missing.
bool x11DisplayReachable(std::string& why);

}  // namespace framlet
