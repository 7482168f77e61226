#pragma once

#include <QString>
#include <QStringList>

class NavigatorWindow;
class QMdiArea;
class QWidget;

// What an operator would see wrong in a window, each finding naming the control:
// a caption that needs more room than its control gives (by the font's metrics), a
// control outside its container's area, a header band without its title.
namespace WindowCheck {

QStringList problems(QWidget *window);
// A child window that opened smaller than its form's design size while the area
// could hold it, or larger than the area.
QStringList sizeProblems(const NavigatorWindow *window, const QMdiArea *area);
// Writes a picture of the window to the folder named by KV_WINDOW_PICTURES, if any.
void savePicture(QWidget *window, const QString &name);

} // namespace WindowCheck
