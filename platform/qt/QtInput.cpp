/*
 * Translates Qt key and mouse events into the numeric codes the form models use. A key press goes
 * through virtualKey, which first asks the X server's keymap what the physical key is and falls
 * back to Qt's own key value when that gives nothing. Both lookup tables return 0 for a key they
 * don't list, and virtualKey relies on that 0 to move on to its next source. The functions keep no
 * state.
 */
#include "platform/qt/QtInput.h"

#include "platform/qt/X11Window.h"

// X11 last: its macros (None, Bool, ...) would break Qt's headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace framlet {

// The bits add up, so Shift with Alt gives 1 + 4 = 5. Other modifiers, such as Meta, leave no
// trace.
int shiftState(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

// For the one button that caused an event; extra buttons and NoButton give 0.
int mouseButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

// For the set of buttons held down, so left and right together give 3; the bit values must stay
// equal to those of mouseButton.
int mouseButtons(Qt::MouseButtons b) {
    int s = 0;
    if (b & Qt::LeftButton) s |= 1;
    if (b & Qt::RightButton) s |= 2;
    if (b & Qt::MiddleButton) s |= 4;
    return s;
}

// Letters of either case fold to the upper-case code: XK_c is 2 past XK_a and gives 'A' + 2 = 67.
// The ranges work because X numbers these symbols consecutively. Keypad digits keep codes of their
// own, 96 to 105, apart from the top row's 48 to 57.
int virtualKeyFromKeysym(unsigned long k) {
    if (k >= XK_a && k <= XK_z) return static_cast<int>(k - XK_a) + 'A';
    if (k >= XK_A && k <= XK_Z) return static_cast<int>(k - XK_A) + 'A';
    if (k >= XK_0 && k <= XK_9) return static_cast<int>(k - XK_0) + '0';
    if (k >= XK_F1 && k <= XK_F24) return static_cast<int>(k - XK_F1) + 112;
    if (k >= XK_KP_0 && k <= XK_KP_9) return static_cast<int>(k - XK_KP_0) + 96;
    switch (k) {
        case XK_BackSpace: return 8;
        case XK_Tab: case XK_ISO_Left_Tab: return 9;
        // The keypad's 5 key sends KP_Begin while Num Lock is off.
        case XK_Clear: case XK_KP_Begin: return 12;
        case XK_Return: case XK_KP_Enter: return 13;
        case XK_Shift_L: case XK_Shift_R: return 16;
        case XK_Control_L: case XK_Control_R: return 17;
        case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: case XK_Meta_R: return 18;
        case XK_Pause: return 19;
        case XK_Caps_Lock: return 20;
        case XK_Escape: return 27;
        case XK_space: return 32;
        case XK_Page_Up: case XK_KP_Page_Up: return 33;
        case XK_Page_Down: case XK_KP_Page_Down: return 34;
        case XK_End: case XK_KP_End: return 35;
        case XK_Home: case XK_KP_Home: return 36;
        case XK_Left: case XK_KP_Left: return 37;
        case XK_Up: case XK_KP_Up: return 38;
        case XK_Right: case XK_KP_Right: return 39;
        case XK_Down: case XK_KP_Down: return 40;
        case XK_Print: return 44;
        case XK_Insert: case XK_KP_Insert: return 45;
        case XK_Delete: case XK_KP_Delete: return 46;
        case XK_Super_L: return 91;
        case XK_Super_R: return 92;
        case XK_Menu: return 93;
        case XK_KP_Multiply: return 106;
        case XK_KP_Add: return 107;
        case XK_KP_Separator: return 108;
        case XK_KP_Subtract: return 109;
        case XK_KP_Decimal: return 110;
        case XK_KP_Divide: return 111;
        case XK_Num_Lock: return 144;
        case XK_Scroll_Lock: return 145;
        case XK_semicolon: return 186;
        case XK_equal: return 187;
        case XK_comma: return 188;
        case XK_minus: return 189;
        case XK_period: return 190;
        case XK_slash: return 191;
        case XK_grave: return 192;
        case XK_bracketleft: return 219;
        case XK_backslash: return 220;
        case XK_bracketright: return 221;
        case XK_apostrophe: return 222;
        default: return 0;
    }
}

// Less exact than the keysym table: Qt reports the symbol typed, so Shift+1 on a US layout arrives
// as Key_Exclam and gives 0, and a keypad digit arrives as a plain digit and gets the top-row
// code.
int virtualKeyFromQtKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // Qt letters are upper-case codes
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return key - Qt::Key_F1 + 112;
    switch (key) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
        case Qt::Key_Clear: return 12;
        case Qt::Key_Return: case Qt::Key_Enter: return 13;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: case Qt::Key_Meta: return 18;
        case Qt::Key_Pause: return 19;
        case Qt::Key_CapsLock: return 20;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Print: return 44;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        case Qt::Key_Menu: return 93;
        case Qt::Key_NumLock: return 144;
        case Qt::Key_ScrollLock: return 145;
        case Qt::Key_Semicolon: return 186;
        case Qt::Key_Equal: return 187;
        case Qt::Key_Comma: return 188;
        case Qt::Key_Minus: return 189;
        case Qt::Key_Period: return 190;
        case Qt::Key_Slash: return 191;
        case Qt::Key_QuoteLeft: return 192;
        case Qt::Key_BracketLeft: return 219;
        case Qt::Key_Backslash: return 220;
        case Qt::Key_BracketRight: return 221;
        case Qt::Key_Apostrophe: return 222;
        default: return 0;
    }
}

int virtualKey(const QKeyEvent& e) {
    // The key's first-level symbol names the key itself: Shift+1 is still
    // the "1" key, and a letter is the same key with Caps Lock on.
    if (Display* d = x11::display(); d != nullptr && e.nativeScanCode() != 0) {
        // Group 0, level 0 is the unshifted symbol of the first layout, whatever layout or
        // modifiers are active.
        const unsigned long keysym = XkbKeycodeToKeysym(d, static_cast<KeyCode>(e.nativeScanCode()), 0, 0);
        // With Num Lock (Mod2 on the usual keymaps) the keypad gives its digits.
        if (keysym >= XK_KP_Space && keysym <= XK_KP_Equal && (e.nativeModifiers() & Mod2Mask)) {
            // The keypad's 7 key is KP_Home at level 0 and KP_7 at level 1, so it gives 103 with
            // Num Lock on and 36 with it off. Where level 1 has no code, the level 0 symbol is
            // used below.
            const unsigned long level1 = XkbKeycodeToKeysym(d, static_cast<KeyCode>(e.nativeScanCode()), 0, 1);
            if (int vk = virtualKeyFromKeysym(level1)) return vk;
        }
        if (int vk = virtualKeyFromKeysym(keysym)) return vk;
    }
    // Reached without an X display, for events with no scan code, and for keys whose symbol the
    // keysym table doesn't list.
    return virtualKeyFromQtKey(e.key());
}

}  // namespace framlet
