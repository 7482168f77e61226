#pragma once

#include "platform/os/MarkFile.h"

#include <QString>
#include <QStringList>

// The mark of a firm deletion in progress: a file beside the firm's folder in the database
// folder ("001.eliminazione.lck") that the deleting program keeps locked from before it
// looks for other workstations until the firm is gone. A workstation looks for the mark
// after it has registered its connection: so either it sees the mark and leaves, or the
// deleting program sees its connection and refuses. A mark whose lock is gone was left by
// a program that died and means nothing.
class MarcaEliminazione
{
public:
    MarcaEliminazione() = default;
    MarcaEliminazione(const MarcaEliminazione &) = delete;
    MarcaEliminazione &operator=(const MarcaEliminazione &) = delete;
    ~MarcaEliminazione();

    // False when another program holds the mark or it cannot be made.
    bool prendi(const QString &database, const QString &codice);
    // Removes the mark and lets it go.
    void rilascia();

    // True while a deletion of the firm is running (on any workstation).
    static bool inCorso(const QString &database, const QString &codice);
    static QString percorso(const QString &database, const QString &codice);

    // At start: every deletion that was interrupted is finished (its firm is no longer in
    // studio.ini: the folder set aside goes) or undone (its firm is still listed: the folder
    // takes its name back). Deletions still running elsewhere are left alone. Answers one
    // text for the operator per firm.
    static QStringList CompletaInterrotte(const QString &database);

private:
    MarkFile m_marca;
};
