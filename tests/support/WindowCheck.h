#pragma once

#include <QString>
#include <QStringList>

class NavigatorWindow;
class QMdiArea;
class QWidget;

// What an operator would see wrong in a window, each finding naming the control:
// a caption that needs more room than its control gives (by the font's metrics), a
// control outside its container's area, a header band without its title, a text box
// too narrow to show a short value on its one line, two controls with texts covering
// each other.
namespace WindowCheck {

QStringList problems(QWidget *window);
// The window as an operator's record fills it: every text box given a typical value of
// its field's length, every empty caption (where look-ups show their descriptions) a
// long description. Then problems() sees what a filled window shows.
void fill(QWidget *window);
// A child window whose title is no caption (a class or file name), that lies against an
// edge of the area, that opened smaller than its form's design size while the area could
// hold it, or larger than the area.
QStringList sizeProblems(const NavigatorWindow *window, const QMdiArea *area);
// Writes a picture of the window to the folder named by KV_WINDOW_PICTURES, if any.
void savePicture(QWidget *window, const QString &name);

} // namespace WindowCheck
