#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The report's fields named as the wizard shows them, for the messages of its check and of
// its export.
namespace CampiSegnalazione {

// The columns of a report table the wizard binds to its boxes, with the boxes' names.
QList<QPair<const char *, QString>> colonne(const QString &tabella);
// «caption» (page) of a column of a report table; «column» for one the wizard does not show.
QString didascalia(const QString &tabella, const QString &colonna);
// The message for a value holding a character the report's XML cannot carry, naming the
// field and the character; "" when it carries them all.
QString carattereNonAmmesso(const QString &tabella, const QString &colonna, const QString &valore);

} // namespace CampiSegnalazione
