#pragma once

#include "tools/kvupgrade/Config.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace KVUpgrade {

// The texts of an edition: the firm's (501) or the company's (any other number).
struct Edizione
{
    int numero = 501;
    QString caption;          // window caption and title of every message box
    QString programma;        // the main program in the client's Bin folder
    QString prodotto;         // the product's name in messages
    QString sottocartellaMenu;   // where the program menu's shortcuts go

    static Edizione di(int numero);
};

// The installation's folders, each ending with the separator.
struct TuttiPercorsi
{
    QString Layouts, MasterClient, MasterServer, Reports, BinClient, BinServer, Log, Help, Normativa, Temp,
        WinSystemPath, WinPath, OrvaldaSystem, OrvaldaCommon;
};

// What the upgrade program sets once at start-up and every step reads.
class Dichiarazioni
{
public:
    static Dichiarazioni &instance();
    // A fresh start: the program's folder (the upgrade folder) and the start's date and time.
    static void reset(const QString &programFolder, const QDateTime &start = QDateTime::currentDateTime());

    QString cartellaProgramma;   // the program's own folder, ending with the separator
    QString NomeFileLog;         // name only; the folder is TuttiPercorsi.Log
    QString CartellaAggiornamento;
    Edizione edizione = Edizione::di(501);
    TuttiPercorsi percorsi;
    Config config;
    QString versioneInstallata;
    // The run window's progress list (frmSetup.AggiungiProgress) while it is open.
    std::function<void(const QString &)> AggiungiProgress;
    int contatoreOld = 0;   // the ".OLD" names of the whole run
};

// A line of the run window's progress list.
void progresso(const QString &line);

// A name inside a folder: the existing entry whatever its letter case, else the name as
// spelt here.
QString percorsoIn(const QString &folder, const QString &name);
// The path with one separator at its end.
QString conSeparatore(const QString &path);

} // namespace KVUpgrade
