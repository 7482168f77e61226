#pragma once

#include <QString>

class QLabel;
class QWidget;
class QXTextBox;

// The captions and boxes of the search and print filters, placed in twips.
namespace Caselle {

QLabel *etichetta(QWidget *parent, const QString &name, const QString &caption, double x, double y, double width);
// A date box takes ten characters, centred.
QXTextBox *casella(QWidget *parent, const QString &name, int format, int maxLength, double x, double y, double width);

} // namespace Caselle
