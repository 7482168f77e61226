#pragma once

#include "platform/os/MarkFile.h"

#include <QString>
#include <QStringList>

// The mark of a firm being created (or duplicated): a file beside the firm's folder in the
// database folder ("004.creazione.lck") that the creating program keeps locked from before
// it makes the folder until the firm's section is in studio.ini. The firm list names whole
// firms only: a mark left without its lock belongs to a creation that died, and the folder
// it made, never listed, goes.
class MarcaCreazione
{
public:
    // False when another program is creating that code or the mark cannot be made. A mark
    // left by a creation that died is dealt with first, as at start; what the operator is
    // to hear of it goes to detti.
    bool prendi(const QString &database, const QString &codice, const QString &operazione, QStringList *detti = nullptr);
    // After a prendi that failed: True when another program is creating that code.
    bool occupata() const { return m_marca.busy(); }
    // Records that the folder of the code was made by this creation.
    bool cartellaCreata();
    // The firm is listed, or its folder gone: the mark goes.
    void rilascia();
    // The folder could not go: the mark stays for the next start.
    void lascia();

    static QString percorso(const QString &database, const QString &codice);

    // At start: the folder of every creation that died before its firm was listed is
    // removed. Creations still running elsewhere are left alone. One text for the operator
    // per firm.
    static QStringList CompletaInterrotte(const QString &database);

private:
    // With the mark held: a firm listed is whole; else the folder this creation made goes.
    static QString ripara(const QString &database, const QString &codice, const QByteArray &contenuto);

    MarkFile m_marca;
    QString m_operazione;
};
