#pragma once

#include <Qt>

class QKeyEvent;

// Keys, shift states and mouse buttons as the forms' handlers receive them: the window
// system's key codes (letters and digits their upper-case codes), shift 1 Shift,
// 2 Ctrl, 4 Alt, buttons 1 left, 2 right, 4 middle.
namespace KeyCodes {

int keyCode(const QKeyEvent *event);
int shiftState(Qt::KeyboardModifiers modifiers);
int mouseButtons(Qt::MouseButtons buttons);
// The character a key types: printable text, 8 Backspace, 13 Enter, 27 Esc; 0 for none.
int typedCharacter(const QKeyEvent *event);

} // namespace KeyCodes
