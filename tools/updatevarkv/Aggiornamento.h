#pragma once

#include <QString>
#include <QStringList>

namespace UpdateVarKV {

// One version of the update folder: its command files and its dictionary.
class Aggiornamento
{
public:
    // Reads the version's folder under the root; Versione is set before.
    bool Init(const QString &PercorsoRoot);
    // The command files of a folder: the "STR" files, then the "CMD" files, each in name
    // order; empty for a missing folder.
    static QStringList ElencoComandi(const QString &folder);

    QString Versione;
    QString Percorso;
    QStringList DBGEN;
    QStringList DBRegarch;
    QStringList DBCOM;
    QString Dizionario;   // "" when the version has none
    QString LastErrorMessage;
};

} // namespace UpdateVarKV
