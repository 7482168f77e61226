#pragma once

#include "platform/data/KvValue.h"

#include <QList>
#include <QString>
#include <initializer_list>

class DataField;
class DataFields;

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

} // namespace PrestazioniLavoro
