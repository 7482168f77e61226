#pragma once

#include <QList>
#include <QString>

class Recordset;

// What the archive still lacks of a client: the findings of the client check before
// consolidation, one per failed test, in the order of the tests. A client without
// findings has complete data. "Empty" is Null, "" or blanks; a sex of 0 is empty too.
namespace ModuloMain {

struct AnomaliaSoggetto
{
    int codice;          // -1 ... -19
    QString messaggio;
};

// Reads the client's row of Soggetto; a client that is not there is a failure (thrown).
QList<AnomaliaSoggetto> fnAnomalieSoggetto(int idSoggetto);
// The same on a row of Soggetto already read (all its columns).
QList<AnomaliaSoggetto> fnAnomalieSoggetto(Recordset &row);

} // namespace ModuloMain
