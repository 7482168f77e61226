#include "tools/updatevarkv/Avvio.h"
#include "platform/os/SystemErrorText.h"
#include "tools/updatevarkv/FrmMain.h"
#include "tools/updatevarkv/FrmWait.h"
#include "tools/updatevarkv/INIWrapper.h"
#include "tools/updatevarkv/UpdateFiles.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/KvError.h"
#include "platform/common/DatabaseCreator.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/ProcessFiles.h"
#include "platform/os/Shell.h"
#include "platform/os/Windows1252.h"
#include "platform/os/SavedFile.h"
#include "platform/os/SessionLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <exception>

namespace UpdateVarKV {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kApplication = QStringLiteral("Kestrova.kfs");

// The number an edition text begins with, 0 when none.
int leadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    return number.match(text).captured(1).toInt();
}

QString shellErrorText(int result)
{
    switch (result) {
    case Shell::FileNotFound: return QStringLiteral("Impossibile trovare il file specificato.");
    case Shell::PathNotFound: return QStringLiteral("Impossibile trovare il percorso specificato.");
    case Shell::NoAssociation: return QStringLiteral("Nessun programma è associato al file per questa operazione.");
    default: return QStringLiteral("Memoria o risorse insufficienti.");
    }
}

} // namespace

Avvio::Avvio(const QString &programFolder)
    : m_programFolder(programFolder), m_start(QDateTime::currentDateTime())
{
}

Avvio::~Avvio() = default;

bool Avvio::BloccaSessione(SessionLock &session)
{
    bool told = false;
    switch (session.beginOperationAfterOthers(QStringLiteral("l'aggiornamento dei database"), [&](const QString &operation) {
        if (!told) {
            told = true;
            Logga(QStringLiteral("È in corso ") + operation + QStringLiteral(": si attende che finisca."));
            MessaggioAttesa(QStringLiteral("Attendere prego. È in corso ") + operation + QStringLiteral("..."));
        }
        Interaction::instance().doEvents();
    })) {
    case SessionLock::Taken: return true;
    case SessionLock::Failed:
        MostraMessaggio(QStringLiteral("Impossibile bloccare il file delle sessioni ") + SessionLock::fileOf(percorsi.PercorsoDB)
                            + QStringLiteral(": ") + session.errorString(),
                        Interaction::Exclamation, titolo());
        return false;
    case SessionLock::Busy: break;
    }
    MostraMessaggio(QStringLiteral("I database non possono essere aggiornati mentre altre postazioni sono collegate:") + kCrLf
                        + session.connected().join(kCrLf) + kCrLf
                        + QStringLiteral("Chiudere Kestrova su quelle postazioni e avviare di nuovo l'aggiornamento."),
                    Interaction::Exclamation, titolo());
    return false;
}

QString Avvio::titolo() const
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void Avvio::Main(const QStringList &arguments)
{
    // Known before the options are decoded, so that a wrong command line opens no window either.
    NoGUI = std::any_of(arguments.cbegin(), arguments.cend(), [](const QString &item) {
        return item.compare(QStringLiteral("/nogui"), Qt::CaseInsensitive) == 0 || item.startsWith(QStringLiteral("/nogui:"), Qt::CaseInsensitive);
    });
    try {
        params.DecodeItems(arguments, false);
        if (const Param *log = params.Item(QStringLiteral("Log")))
            FileLog = log->value;
        // The alignment logs of runs that were killed, and those that earlier versions kept
        // ("001_Kestrova_allineamento_<pid>.log").
        ProcessFiles::removeAbandoned(QDir::tempPath(), DatabaseCreator::AlignmentLogKind);
        static const QRegularExpression earlier(QStringLiteral("^.+_allineamento_(\\d+)\\.log$"));
        const QDir temp = QDir::temp();
        // Their name holds the pid alone: a process that started after the log was last
        // written took the id again.
        for (const QFileInfo &log : temp.entryInfoList({QStringLiteral("*_allineamento_*.log")}, QDir::Files))
            if (const QRegularExpressionMatch match = earlier.match(log.fileName());
                match.hasMatch() && !ProcessFiles::runningSince(match.captured(1).toLongLong(), log.lastModified()))
                QFile::remove(log.absoluteFilePath());

        const QString editionFile = UpdateFiles::entry(m_programFolder, QStringLiteral("AggiornamentiA.ini"));
        if (!FileSystemObject::FileExists(editionFile)) {
            rifiutoIniziale(QStringLiteral("File di configurazione mancante."));
            return;
        }
        INIWrapper edition;
        edition.setFileName(editionFile);
        Edizione = leadingNumber(edition.ReadValue(QStringLiteral("Info"), QStringLiteral("Art"))) == 503 ? 1 : 0;
        edition.CloseFile();
        NomeEseguibile = Edizione == 1 ? QStringLiteral("Kestrova503.exe") : QStringLiteral("Kestrova.exe");

        if (!percorsi.Init(Edizione, NomeEseguibile)) {
            rifiutoIniziale(QStringLiteral("Errore nel recupero delle informazioni sui percorsi di ") + kApplication + QStringLiteral(":")
                            + kCrLf + percorsi.LastErrorMessage);
            return;
        }

        if (FileLog.isEmpty()) {
            FileLog = percorsi.PercorsoLog + QStringLiteral("UpdateVarKV ") + m_start.toString(QStringLiteral("yyyyMMdd"))
                      + QLatin1Char(' ') + m_start.toString(QStringLiteral("hhmmss")) + QStringLiteral(".txt");
            LimitaLog(percorsi.PercorsoLog);
        }

        MostraAttesa(true);
        MessaggioAttesa(QStringLiteral("Attendere prego. Connessione al server in corso..."));

        const QString root = UpdateFiles::entry(UpdateFiles::entry(m_programFolder, QStringLiteral("UpdatevarKV")),
                                                Edizione == 1 ? QStringLiteral("503") : QStringLiteral("501"));
        if (!FileSystemObject::FolderExists(root)) {
            MostraMessaggio(QStringLiteral("Il percorso contenente i dati per l'aggiornamento ('") + root
                                + QStringLiteral("') non è stato trovato."),
                            Interaction::Exclamation, titolo());
            chiusura();
            return;
        }

        if (percorsi.PercorsoDB.trimmed().isEmpty() || !FileSystemObject::FolderExists(percorsi.PercorsoDB)) {
            MostraMessaggio(QStringLiteral("La cartella dei database ('") + percorsi.PercorsoDB
                                + QStringLiteral("') indicata da PathDatabase in Kestrova.ini non esiste."),
                            Interaction::Exclamation, titolo());
            chiusura();
            return;
        }

        QStringList ignorate;
        const QStringList versionFolders = Aggiornamenti::Versioni(root, &ignorate);
        for (const QString &name : std::as_const(ignorate))
            Logga(QStringLiteral("La cartella ") + UpdateFiles::entry(root, name)
                  + QStringLiteral(" non ha il nome di una versione (nn.nn.nn): ignorata."));
        UltimaCartellaAggiornamenti = versionFolders.isEmpty() ? QString() : versionFolders.last();
        MessaggioAttesa(QStringLiteral("Attendere prego. Caricamento in corso..."));
        if (!aggiornamenti.Init(root, UltimaCartellaAggiornamenti)) {
            MostraMessaggio(QStringLiteral("Errore durante il recupero dei dati necessari all'aggiornamento."), Interaction::Exclamation,
                            titolo());
            Logga(aggiornamenti.LastErrorMessage);
            chiusura();
            return;
        }

        // From here to the end no workstation works on the firms, nor enters; one update at a time.
        SessionLock session(percorsi.PercorsoDB);
        if (!BloccaSessione(session)) {
            chiusura();
            return;
        }

        Databases firms;
        if (!firms.Init(UpdateFiles::entry(percorsi.PercorsoDB, QStringLiteral("STUDIO.INI")), Edizione, percorsi.PercorsoDB)) {
            MostraMessaggio(QStringLiteral("Errore durante il recupero della lista dei database da aggiornare."),
                            Interaction::Exclamation, titolo());
            Logga(firms.LastError);
            chiusura();
            return;
        }
        if (firms.Count() == 0) {
            MostraMessaggio(QStringLiteral("Nessuno studio da aggiornare è stato trovato in ")
                                + UpdateFiles::entry(percorsi.PercorsoDB, QStringLiteral("STUDIO.INI")) + QStringLiteral(" (cartella dei database '")
                                + percorsi.PercorsoDB + QStringLiteral("')."),
                            Interaction::Exclamation, titolo());
            chiusura();
            return;
        }

        bool cancelled = true;
        {
            FrmMain window;
            window.DBs = &firms;
            window.Aggs = &aggiornamenti;
            if (!window.Init()) {
                MostraMessaggio(QStringLiteral("Errore durante il caricamento dell'interfaccia grafica:") + kCrLf + window.LastErrorMessage,
                                Interaction::Exclamation, QString());
                chiusura();
                return;
            }
            MostraAttesa(false);
            if (NoGUI)
                window.NoShow();
            else
                window.exec();
            cancelled = window.P_Annulla;
        }
        if (cancelled) {
            MostraMessaggio(QStringLiteral("Operazione annullata dall'utente!"), Interaction::Exclamation, QString());
            MostraAttesa(false);
            return;
        }

        MostraAttesa(true);
        const QString updating = QStringLiteral("Attendere prego. Aggiornamento dei database in corso...");
        MessaggioAttesa(updating);
        bool failed = false;
        for (Database &firm : firms) {
            if (!firm.GEN_ToUpdate && !firm.Regarch_ToUpdate)
                continue;
            MessaggioAttesa(updating + QLatin1Char('\n') + firm.Name);
            QString text;
            if (!AggiornaDatabase(firm, text))
                failed = true;
            Logga(text);
        }
        MostraAttesa(false);

        if (failed) {
            Logga(kCrLf + QStringLiteral("L'aggiornamento dei database non è andato a buon fine."));
            MostraMessaggio(QStringLiteral("Si è verificato un errore durante l'aggiornamento dei database.") + kCrLf
                                + QStringLiteral("Per il dettaglio consultare il log che verrà visualizzato adesso."),
                            Interaction::Exclamation, titolo());
            chiusura();
            return;
        }
        Logga(kCrLf + QStringLiteral("L'aggiornamento dei database è stato eseguito con successo!"));
        // The result comes after the log's outcome line, whose failure it tells without windows.
        if (const Param *result = params.Item(QStringLiteral("result")))
            CreaRisultato(result->value, false);
        // Registrations an earlier change left with no version in force are the operator's to
        // verify: they are named, and the log that lists them is shown.
        if (!daVerificare.isEmpty()) {
            MostraMessaggio(QStringLiteral("Aggiornamento eseguito con successo, ma l'archivio unico contiene %1 registrazioni da verificare:")
                                    .arg(daVerificare.size())
                                + kCrLf + daVerificare.mid(0, 10).join(kCrLf)
                                + (daVerificare.size() > 10 ? kCrLf + QStringLiteral("…") : QString()) + kCrLf
                                + QStringLiteral("L'elenco completo è nel log che verrà visualizzato adesso."),
                            Interaction::Exclamation, titolo());
            VediLog();
        } else if (MostraMessaggio(QStringLiteral("Aggiornamento eseguito con successo!") + kCrLf
                                       + QStringLiteral("Si desidera visualizzare comunque il log?"),
                                   int(Interaction::Question) + int(Interaction::YesNo), QString())
                   == Interaction::Yes)
            VediLog();
        MostraAttesa(false);
    } catch (const KvError &error) {
        guasto(QStringLiteral("Errore: ") + UpdateFiles::errorText(error));
    } catch (const std::exception &error) {
        guasto(QStringLiteral("Errore: ") + QString::fromLocal8Bit(error.what()));
    }
}

void Avvio::guasto(const QString &text)
{
    // A command line refused half way may still have named its log.
    if (const Param *log = params.Item(QStringLiteral("Log")); log && FileLog.isEmpty())
        FileLog = log->value;
    rifiutoIniziale(text);
    if (const Param *result = params.Item(QStringLiteral("result")); result && !NoGUI)
        CreaRisultato(result->value, true);
}

void Avvio::rifiutoIniziale(const QString &text)
{
    // With windows the refusal is the operator's to read; without, the caller's, in the log and the result.
    if (!NoGUI) {
        MostraAttesa(false);
        Interaction::instance().msgBox(text, Interaction::Exclamation, titolo());
        return;
    }
    if (!FileLog.isEmpty())
        Logga(QStringLiteral("MSGBOX: ") + text);
    m_messaggi << text;
    if (const Param *result = params.Item(QStringLiteral("result")))
        CreaRisultato(result->value, true);
    MostraAttesa(false);
}

void Avvio::chiusura()
{
    if (!NoGUI)
        VediLog();
    if (const Param *result = params.Item(QStringLiteral("result")))
        CreaRisultato(result->value, true);
    MostraAttesa(false);
}

int Avvio::MostraMessaggio(const QString &text, int buttons, const QString &title)
{
    Interaction &desk = Interaction::instance();
    const int pointer = desk.mousePointer();
    desk.setMousePointer(Interaction::DefaultPointer);
    desk.doEvents();
    Logga(QStringLiteral("MSGBOX: ") + text);
    if (NoGUI)
        m_messaggi << text;
    const int answer = NoGUI ? 0 : desk.msgBox(text, buttons, title);
    desk.setMousePointer(pointer);
    desk.doEvents();
    return answer;
}

void Avvio::MostraAttesa(bool show)
{
    Interaction &desk = Interaction::instance();
    if (show) {
        m_wait = std::make_unique<FrmWait>();
        m_wait->setMessaggio(QStringLiteral("Attendere prego..."));
        if (!NoGUI)
            m_wait->show();
        desk.setMousePointer(Interaction::Hourglass);
    } else {
        m_wait.reset();
        desk.setMousePointer(Interaction::DefaultPointer);
    }
    desk.doEvents();
}

void Avvio::MessaggioAttesa(const QString &text)
{
    attese << text;
    if (m_wait)
        m_wait->setMessaggio(text);
}

void Avvio::Logga(const QString &text)
{
    QFile file(FileLog);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(Windows1252::encode(text + kCrLf)) < 0) {
        const int number = QFileInfo(FileLog).dir().exists() ? 75 : 76;
        const QString failure = QStringLiteral("Il log ") + FileLog + QStringLiteral(" non si può scrivere: ") + SystemErrorText::italiano(file.errorString())
                                + QStringLiteral(" (") + QString::number(number) + QLatin1Char(')');
        if (!NoGUI)
            Interaction::instance().msgBox(SystemErrorText::italiano(file.errorString()) + QStringLiteral(" (") + QString::number(number) + QLatin1Char(')'),
                                           Interaction::Exclamation, QStringLiteral("Logga"));
        else if (!m_messaggi.contains(failure))
            m_messaggi << failure;
    }
}

void Avvio::LimitaLog(const QString &folder)
{
    // The names sort by date and time: the oldest go first, this run's included in the count.
    const QDir dir(folder);
    QStringList logs = dir.entryList({QStringLiteral("UpdateVarKV ???????? ??????.txt")}, QDir::Files, QDir::Name);
    while (logs.size() >= LogConservati)
        QFile::remove(dir.filePath(logs.takeFirst()));
}

void Avvio::CreaRisultato(const QString &path, bool failed)
{
    QString reason;
    // The first line is the outcome; without windows, what would have been shown follows it.
    QString text = failed ? QStringLiteral("0\r\n") : QStringLiteral("1\r\n");
    for (const QString &message : std::as_const(m_messaggi))
        text += QString(message).replace(kCrLf, QStringLiteral(" ")) + kCrLf;
    if (!SavedFile::write(path, Windows1252::encode(text), &reason)) {
        const int number = QFileInfo(path).dir().exists() ? 75 : 76;
        if (NoGUI)
            Logga(QStringLiteral("Il file del risultato ") + path + QStringLiteral(" non si può scrivere: ") + reason);
        else
            Interaction::instance().msgBox(reason + QStringLiteral(" (") + QString::number(number) + QLatin1Char(')'),
                                           Interaction::Exclamation, QStringLiteral("CreaRisultato"));
    }
}

void Avvio::VediLog()
{
    // The log's path is one argument, whatever blanks it holds.
    const int result = Shell::open(QStringLiteral("open"), FileLog);
    if (result <= 32)
        Interaction::instance().msgBox(shellErrorText(result) + QStringLiteral(" (") + QString::number(result) + QLatin1Char(')'),
                                       Interaction::Exclamation, QStringLiteral("VediLog"));
}

} // namespace UpdateVarKV
