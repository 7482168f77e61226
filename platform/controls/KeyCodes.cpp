#include "platform/controls/KeyCodes.h"

#include <QKeyEvent>

namespace KeyCodes {

int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

int mouseButtons(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
           | (buttons & Qt::MiddleButton ? 4 : 0);
}

int keyCode(const QKeyEvent *event)
{
    int key = event->key();
    // A key sent with its character only: the key that types it.
    if (key == 0 && !event->text().isEmpty())
        key = event->text().at(0).toUpper().unicode();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (keypad ? 96 : 48) + key - Qt::Key_0;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + key - Qt::Key_A;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + key - Qt::Key_F1;
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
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
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return keypad ? 107 : 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return keypad ? 109 : 189;
    case Qt::Key_Period: return keypad ? 110 : 190;
    case Qt::Key_Slash: return keypad ? 111 : 191;
    default:
        // Characters of their own (accented letters) keep their code; other keys share one.
        return key <= 0xFFFF ? key : 255;
    }
}

int typedCharacter(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool control = modifiers & Qt::ControlModifier, alt = modifiers & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return: case Qt::Key_Enter: return control || alt ? 0 : 13;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const QString text = event->text();
    // Ctrl or Alt alone make shortcuts; both together are AltGr.
    if (text.isEmpty() || control != alt)
        return 0;
    const char16_t c = text.at(0).unicode();
    return c >= 32 && c != 127 ? c : 0;
}

} // namespace KeyCodes
