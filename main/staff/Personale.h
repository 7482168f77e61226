#pragma once

#include "platform/data/KvValue.h"

#include <QRectF>
#include <QString>
#include <initializer_list>

class QLabel;
class QWidget;
class QXTextBox;

// What the staff and training windows share.
namespace Personale {

// A label and a text box of the given name, format and place (twips).
QLabel *label(QWidget *parent, const char *name, const QString &text, const QRectF &place);
QXTextBox *textBox(QWidget *parent, const char *name, int format, int maxLength, const QRectF &place);
// Deletes the rows whose column holds the key from each table, in one transaction of
// the archive connection: all of them or none. Throws the failure after the rollback.
void eliminaInTransazione(std::initializer_list<const char *> tables, const QString &column, const KvValue &key);

} // namespace Personale
