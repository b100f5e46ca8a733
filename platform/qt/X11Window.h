#pragma once
// The few window-manager conversations Qt does not offer: the urgency hint
// (WM_HINTS and _NET_WM_STATE_DEMANDS_ATTENTION), _NET_WM_STATE atoms on a
// window the manager already holds, and whether it holds it.
#include <QWidget>
#include <chrono>

struct _XDisplay;

namespace framlet::x11 {

// The X display Qt is connected to; nullptr when Qt does not run on xcb.
::_XDisplay* display();

// Sets or clears XUrgencyHint in WM_HINTS and asks the window manager to add
// or remove _NET_WM_STATE_DEMANDS_ATTENTION, so both conventions see it.
void setUrgency(WId window, bool urgent);
bool urgency(WId window);

// Adds or removes one _NET_WM_STATE atom: through the window manager when it
// manages the window, by editing the property otherwise (read at mapping).
void setNetWmState(WId window, const char* atomName, bool on);

// True when the window manager has given the window a WM_STATE (normal or iconic).
bool managed(WId window);
// Until the window manager has let a hidden window go (ICCCM: its WM_STATE
// withdrawn), at most `limit`: mapped again before that, the window may be
// lost between the manager's frame and the root, never shown.
void awaitWithdrawal(WId window, std::chrono::milliseconds limit);

// The size of Qt's X screen in pixels, whatever outputs are switched on;
// empty when Qt does not run on xcb.
QSize screenSize();

// What the server fills newly shown parts of the window with before the
// window paints them, 0x00RRGGBB.
void setBackground(WId window, unsigned rgb);
// Fills what shows of the window with one colour, 0x00RRGGBB.
void fillWindow(WId window, unsigned rgb);

}  // namespace framlet::x11
