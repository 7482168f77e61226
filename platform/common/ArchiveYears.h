#pragma once

#include <QString>
#include <QStringList>

class AdoConnection;

// The year of every archive row's registration, for archives written before the rows kept
// it: a registration's number is drawn once, in the year of its first version's first row,
// and every later version keeps it (reached through idRettificato). Rows another year's
// change already retired are never rewritten: they are only named for the operator.
namespace ArchiveYears {

struct Outcome
{
    int filled = 0;
    // One line per registration to verify: its number, its year, its client and why.
    QStringList damaged;
};

// Gives the year to the rows of schema's regarchPrestazioni that lack it, inside the
// caller's transaction; nothing when every row has it.
Outcome fill(AdoConnection &connection, const QString &schema = QStringLiteral("main"));

} // namespace ArchiveYears
