#pragma once
// Qt input in the runtime's convention: virtual key codes (letters by their
// upper-case code whatever Shift or Caps Lock, F1 = 112), shift bits
// (1 Shift, 2 Ctrl, 4 Alt) and mouse buttons (1 left, 2 right, 4 middle).
#include <QKeyEvent>

namespace framlet {

int shiftState(Qt::KeyboardModifiers m);
int mouseButton(Qt::MouseButton b);
int mouseButtons(Qt::MouseButtons b);
// 0 when the key has no code in the runtime's table.
int virtualKey(const QKeyEvent& e);
// The same from an X keysym (the key's unshifted symbol).
int virtualKeyFromKeysym(unsigned long keysym);
int virtualKeyFromQtKey(int key);

}  // namespace framlet
