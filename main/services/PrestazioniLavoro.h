#pragma once

#include "platform/data/KvValue.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <initializer_list>
#include <memory>

class DataField;
class DataFields;
class ParameterCollection;

// What the grid classes of the working services share.
namespace PrestazioniLavoro {

// "Sei sicuro di voler eliminare il record?": True on Yes.
bool ConfermaEliminazione();
// The key of the row the navigator filled in; "Nessun record selezionato" without one.
qint32 Chiave(const DataFields &fields);
// The service, the titles of its persons and its persons, in one transaction; a failure
// rolls it all back and is passed on.
void Elimina(qint32 idPrestazione);
// "UPDATE Prestazioni SET <assignments> WHERE IDPrestazione IN (ids)", the values bound
// to the assignments' marks; long lists go in blocks, in the caller's transaction.
void Aggiorna(const QString &assignments, const QList<KvValue> &values, const QList<qint64> &ids);
// A picture of the HTML folder's img folder.
QString Immagine(const char *file);

// The hourglass while it lives; the pointer as it was comes back on every way out.
class Clessidra
{
public:
    Clessidra();
    ~Clessidra();
    Clessidra(const Clessidra &) = delete;
    Clessidra &operator=(const Clessidra &) = delete;

private:
    int m_prima;
};

// One column of a grid class: a null caption keeps the field's name; type and
// alignment 0 leave the library's defaults.
struct Campo
{
    const char *name;
    const char *caption;
    int width;
    int type;
    int alignment;
};
void AggiungiCampi(DataFields &fields, std::initializer_list<Campo> campi);
// The archive registrations in force, one row for each: the last row (highest
// IDPrestazione) of each group of rows alike in IDProgressivo and the grouping columns,
// found by asking whether a later row of the group exists, so that an index orders the
// rows and no grouping reads them all. select: the columns of the row "r".
QString RegistrazioniInVigore(const QString &table, const QString &select, const QStringList &gruppo);
// The registrations in force to choose from (for a report, for the ministry), in the order
// they were written: each shown by its group's last row.
QString RegistrazioniDaScegliere(const QString &table);
// The grid reads its rows a page at a time, by its order with this unique column last.
void LeggiPerPagina(const std::shared_ptr<ParameterCollection> &extended, const QString &keyField);

} // namespace PrestazioniLavoro
