#include "tools/kvupgrade/GestioneFile.h"
#include "platform/os/SystemErrorText.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/FileVersionInfo.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Process.h"
#include "platform/os/ProgramNames.h"
#include "platform/os/SavedFile.h"
#include "platform/os/Windows1252.h"
#include "tools/kvupgrade/Dichiarazioni.h"
#include "tools/kvupgrade/GestioneLOG.h"
#include "tools/kvupgrade/SecurityTools.h"
#include "tools/kvupgrade/ShellFunc.h"
#include "tools/kvupgrade/Varie.h"
#include "tools/kvupgrade/frmShell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

namespace KVUpgrade::GestioneFile {

namespace {

using GestioneLOG::ScriviLog;

bool saltata(const QString &line)
{
    const QString trimmed = line.trimmed();
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('\''));
}

// Where a code of "QXKV.ASC" sends its file, and whether the file is registered after.
struct Destinazione
{
    bool nota = false;
    QString cartella;
    bool registra = false;
};

Destinazione destinazioneDi(int code, int kind)
{
    const TuttiPercorsi &p = Dichiarazioni::instance().percorsi;
    const bool client = kind == 1;
    switch (code) {
    case 0: return {true, client ? p.BinClient : p.BinServer, false};
    case 1: return {true, p.WinSystemPath, false};
    case 2: return {true, p.WinSystemPath, true};
    case 3: return {true, client ? p.BinClient : p.BinServer, true};
    case 4: return {true, p.Layouts, false};
    case 5: return {true, p.Reports, false};
    case 7: return {true, p.OrvaldaSystem, false};
    case 8: return {true, p.OrvaldaSystem, true};
    case 9: return {true, p.OrvaldaCommon, false};
    case 10: return {true, p.OrvaldaCommon, true};
    case 11: return {true, p.WinPath, false};
    case 12: return {true, p.WinPath, true};
    case 13: case 50: return {true, p.Temp, false};
    case 14: return {true, p.Help, false};
    case 16: return {true, client ? p.MasterClient : p.MasterServer, false};
    case 17: return {true, client ? p.MasterClient : p.MasterServer, true};
    case 18: return {true, p.Normativa, false};
    default: return {};
    }
}

std::optional<int> intero(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || value < -32768 || value > 32767)
        return std::nullopt;
    return qRound(value);
}

QString nativo(const QString &name)
{
    return QDir::toNativeSeparators(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

void registra(const QString &destination)
{
    ScriviLog(QStringLiteral("Registrazione di ") + destination + QStringLiteral(" effettuata."));
    Varie::RegistraOEsegui(destination);
}

// The name of the new file while it is copied beside the one it replaces.
QString temporaneo(const QString &destination)
{
    return destination + QStringLiteral(".KVNEW");
}

// The whole file under the name given, written in place: the name is itself the temporary
// one, which a run killed meanwhile leaves for the next run to write again.
bool copiaIntera(const QString &from, const QString &to, QString *error)
{
    QFile source(from), target(to);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = SystemErrorText::italiano(source.errorString());
        return false;
    }
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = SystemErrorText::italiano(target.errorString());
        return false;
    }
    char buffer[65536];
    qint64 read = 0;
    while ((read = source.read(buffer, sizeof buffer)) > 0)
        if (target.write(buffer, read) != read)
            break;
    if (read == 0 && target.flush() && ::fsync(target.handle()) == 0)
        return true;
    *error = SystemErrorText::italiano(read < 0 ? source.errorString() : target.errorString());
    return false;
}

// The ".OLD" copy of the installed file, taken as a second name of it (the file stays
// under its own name until the new one takes it). The copies of earlier runs are kept: the
// run's counter goes up past every name already taken.
void copiaInOld(const QString &destination)
{
    Dichiarazioni &state = Dichiarazioni::instance();
    int &counter = state.contatoreOld;
    while (QFileInfo::exists(destination + QStringLiteral(".OLD") + QString::number(counter))) {
        if (counter >= 100)
            throw KvError(58, QStringLiteral("Il file esiste già: ") + destination + QStringLiteral(".OLD") + QString::number(counter));
        ++counter;
    }
    const QString name = destination + QStringLiteral(".OLD") + QString::number(counter);
    if (::link(QFile::encodeName(destination).constData(), QFile::encodeName(name).constData()) != 0
        && !QFile::copy(destination, name))
        throw KvError(75, QStringLiteral("Errore di accesso al percorso o al file: ") + destination);
    ScriviLog(QStringLiteral("File destinazione già esistente, rinominato in .old") + QString::number(counter));
}

// A name of a list is relative to the upgrade folder: one that names a root or a drive
// would otherwise be looked up under it.
bool assoluto(const QString &name)
{
    const QString path = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.startsWith(QLatin1Char('/')) || (path.size() >= 2 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':'));
}

// Where a line's file may come from and go: inside the upgrade folder and inside the
// destination folder of its code, whatever "..", links or absolute names the line holds.
bool dentro(const QString &path, const QString &folder)
{
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!clean.startsWith(base + QLatin1Char('/')))
        return false;
    // What exists of the path, links followed, must stay inside as well.
    QString existing = clean;
    while (!existing.isEmpty() && !QFileInfo::exists(existing) && existing != base)
        existing = QFileInfo(existing).path();
    const QString real = QFileInfo(existing).canonicalFilePath();
    const QString realBase = QFileInfo(base).canonicalFilePath();
    return real.isEmpty() || realBase.isEmpty() || real == realBase || real.startsWith(realBase + QLatin1Char('/'));
}

// One file of a line: the version rule, the ".OLD" copy of the file it replaces, the copy.
// The new file is copied whole beside the installed one and then takes its name, so that
// the installed file is there at every moment, and stays when the copy cannot be made.
bool copiaSecondoVersione(const QString &source, const QString &destination, bool register_, bool setup,
                          const QString &versionField, bool senzaRegola)
{
    ScriviLog(QString());
    ScriviLog(QStringLiteral("Copia del file ") + source + QStringLiteral(" -> ") + destination + QStringLiteral("..."));
    const QString found = ProgramNames::resolve(source);
    if (found.isEmpty() || !QFileInfo(found).isFile()) {
        ScriviLog(QStringLiteral("File ") + source + QStringLiteral(" non trovato nella cartella dell'aggiornamento: copia saltata")
                  + (QFileInfo::exists(destination) ? QStringLiteral(", il file installato resta com'era.") : QStringLiteral(".")));
        return false;
    }
    QString old = GetFileVersion(destination);
    const QString nuova = versionField.isEmpty() ? GetFileVersion(found) : versionField;
    if (senzaRegola)
        old = nuova;
    if (nuova.compare(old) < 0) {
        ScriviLog(QStringLiteral("File destinazione già esistente."));
        ScriviLog(QStringLiteral("Vecchia versione = ") + old);
        ScriviLog(QStringLiteral("Versione da aggiornare = ") + nuova);
        ScriviLog(source + QStringLiteral(" non copiato in ") + destination);
        return true;
    }
    progresso(QStringLiteral("Copia del file ") + destination + QStringLiteral(" in corso..."));
    const QString beside = temporaneo(destination);
    QString error;
    if (!QFileInfo(destination).absoluteDir().exists() || !copiaIntera(found, beside, &error)
        || !QFile::setPermissions(beside, QFileInfo(found).permissions())) {
        QFile::remove(beside);
        ScriviLog(QStringLiteral("Copia non eseguita.") + (error.isEmpty() ? QString() : QLatin1Char(' ') + error));
        return false;
    }
    if (QFileInfo::exists(destination))
        copiaInOld(destination);
    if (::rename(QFile::encodeName(beside).constData(), QFile::encodeName(destination).constData()) != 0) {
        QFile::remove(beside);
        ScriviLog(QStringLiteral("Copia non eseguita."));
        return false;
    }
    if (register_)
        registra(destination);
    if (setup && !LanciaSetup(destination))
        return false;
    return true;
}

} // namespace

QString GetFileVersion(const QString &path)
{
    try {
        const auto version = FileVersionInfo::of(path);
        if (!version)
            return QString();
        return QStringLiteral("%1.%2.%3.%4")
            .arg(version->major, 2, 10, QLatin1Char('0'))
            .arg(version->minor, 2, 10, QLatin1Char('0'))
            .arg(version->build, 2, 10, QLatin1Char('0'))
            .arg(version->revision, 4, 10, QLatin1Char('0'));
    } catch (const std::exception &error) {
        Interaction::instance().msgBox(QStringLiteral("Impossibile leggere la versione del file: \r\n") + SystemErrorText::italiano(QString::fromLocal8Bit(error.what())),
                                       Interaction::Exclamation);
        return QString();
    }
}

std::optional<QStringList> LeggiValori(const QString &path)
{
    QFile file(ProgramNames::resolve(path));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList values;
    for (QString line : Windows1252::decode(file.readAll()).split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        qsizetype at = 0;
        while (true) {
            while (at < line.size() && line.at(at) == QLatin1Char(' '))
                ++at;
            // A value that begins with a double quote runs to the next one, commas included.
            qsizetype end = at;
            if (at < line.size() && line.at(at) == QLatin1Char('"')) {
                const qsizetype close = line.indexOf(QLatin1Char('"'), at + 1);
                values << (close < 0 ? line.mid(at + 1) : line.mid(at + 1, close - at - 1));
                end = close < 0 ? line.size() : close + 1;
            }
            const qsizetype comma = line.indexOf(QLatin1Char(','), end);
            if (end == at)
                values << (comma < 0 ? line.mid(at) : line.mid(at, comma - at)).trimmed();
            if (comma < 0 || comma + 1 >= line.size())
                break;
            at = comma + 1;
        }
    }
    if (!values.isEmpty() && values.last().isEmpty())
        values.removeLast();
    return values;
}

bool AggiornaFile()
{
    Dichiarazioni &state = Dichiarazioni::instance();
    GestioneLOG::ScriviTitolo(QStringLiteral("---> Copia dei file <---"));
    const QString list = state.CartellaAggiornamento + QStringLiteral("QXKV.ASC");
    const auto values = LeggiValori(percorsoIn(state.CartellaAggiornamento, QStringLiteral("QXKV.ASC")));
    if (!values) {
        ScriviLog(QStringLiteral("File di aggiornamento ") + list + QStringLiteral(" non trovato."));
        return true;
    }
    bool riuscita = true;
    try {
        for (const QString &value : *values) {
            const QString line = value.trimmed();
            if (saltata(line))
                continue;
            const QStringList fields = line.split(QLatin1Char(';'));
            const QString name = fields.value(0).trimmed();
            const bool campi = fields.size() >= 2 && fields.size() <= 4;
            const std::optional<int> code = campi ? intero(fields.at(1)) : std::nullopt;
            const int codeValue = code ? *code : 0;
            const auto kind = fields.size() >= 3 && fields.size() <= 4 ? intero(fields.at(2)) : std::optional<int>(1);
            const QString version = fields.size() == 4 ? fields.at(3).trimmed() : QString();
            const QString source = state.CartellaAggiornamento + nativo(name);
            if (name.isEmpty() || !code || !kind || *kind < 0 || *kind > 2) {
                ScriviLog(QStringLiteral("Riga di ") + list + QStringLiteral(" non valida, saltata: ") + line);
                continue;
            }
            if ((*kind == 0 && !state.config.IsServer) || (*kind == 1 && !state.config.IsClient)) {
                ScriviLog(QStringLiteral("Copia di ") + source + QStringLiteral(" saltata perchè ")
                          + (*kind == 0 ? QStringLiteral("il server non è installato.") : QStringLiteral("il client non è installato.")));
                continue;
            }
            const bool soloRegistra = codeValue < 0;
            int destinationCode = std::abs(codeValue);
            const bool senzaRegola = destinationCode >= 100;
            if (senzaRegola)
                destinationCode -= 100;
            const Destinazione where = destinazioneDi(destinationCode, *kind);
            if (!where.nota) {
                ScriviLog(QStringLiteral("Riga di ") + list + QStringLiteral(" non valida, saltata: ") + line);
                continue;
            }
            if (where.cartella.isEmpty()) {
                ScriviLog(QStringLiteral("Copia di ") + source + QStringLiteral(" saltata: la cartella di destinazione non esiste su questo sistema."));
                continue;
            }
            const bool cartella = line.contains(QLatin1Char('\\'));
            const QString destination = where.cartella + nativo(name);
            if (assoluto(name)) {
                ScriviLog(QString());
                ScriviLog(QStringLiteral("Riga di ") + list + QStringLiteral(" rifiutata: il nome è un percorso assoluto: ") + line);
                riuscita = false;
                continue;
            }
            if (!dentro(source, state.CartellaAggiornamento) || !dentro(destination, where.cartella)) {
                ScriviLog(QString());
                ScriviLog(QStringLiteral("Riga di ") + list + QStringLiteral(" rifiutata: il file ")
                          + (dentro(source, state.CartellaAggiornamento) ? QStringLiteral("di destinazione esce dalla cartella dell'installazione: ")
                                                                          : QStringLiteral("esce dalla cartella dell'aggiornamento: "))
                          + line);
                riuscita = false;
                continue;
            }
            const bool setup = destinationCode == 50;
            if (soloRegistra) {
                ScriviLog(QString());
                ScriviLog(QStringLiteral("Copia del file ") + source + QStringLiteral(" -> ") + destination + QStringLiteral("..."));
                ScriviLog(QStringLiteral("Copia di ") + source + QStringLiteral(" saltata."));
                if (setup && !LanciaSetup(destination))
                    riuscita = false;
                if (where.registra)
                    registra(destination);
                continue;
            }
            if (!cartella) {
                riuscita = copiaSecondoVersione(source, destination, where.registra, setup, version, senzaRegola) && riuscita;
                continue;
            }
            // A folder: each of its files by the same rule.
            const QString folder = conSeparatore(source);
            const QDir dir(FileSystemObject::resolve(folder));
            const QStringList files = dir.exists() ? dir.entryList(QDir::Files | QDir::Hidden, QDir::Name) : QStringList();
            if (files.isEmpty() && !dir.exists()) {
                ScriviLog(QString());
                ScriviLog(QStringLiteral("Copia del file ") + source + QStringLiteral(" -> ") + destination + QStringLiteral("..."));
                ScriviLog(QStringLiteral("Copia non eseguita."));
                riuscita = false;
            }
            for (const QString &file : files)
                riuscita = copiaSecondoVersione(folder + file, conSeparatore(destination) + file, where.registra, setup, version,
                                                senzaRegola)
                    && riuscita;
        }
    } catch (const std::exception &error) {
        const KvError *kv = dynamic_cast<const KvError *>(&error);
        progresso(QStringLiteral("Errore nell'aggiornamento dei file."));
        ScriviLog(QStringLiteral("Errore. Copia interrotta. Errore di sistema: ")
                  + (kv ? kv->description() : QString::fromLocal8Bit(error.what())));
        return false;
    }
    return riuscita;
}

bool CopiaFile(const QString &source, const QString &destination, bool register_)
{
    progresso(QStringLiteral("Copia del file ") + destination + QStringLiteral(" in corso..."));
    const QString found = ProgramNames::resolve(source);
    // A missing source, a missing folder or a file that cannot be written: nothing was
    // copied, and the caller is told so.
    if (found.isEmpty() || QFileInfo(destination).exists() || !SavedFile::copy(found, destination))
        return false;
    QFile::setPermissions(destination, QFileInfo(found).permissions());
    if (register_)
        registra(destination);
    return true;
}

bool CreaLinkMenu()
{
    Dichiarazioni &state = Dichiarazioni::instance();
    GestioneLOG::ScriviTitolo(QStringLiteral("---> Create Link To Program Menu <---"));
    const auto values = LeggiValori(percorsoIn(state.CartellaAggiornamento, QStringLiteral("QXLink.ASC")));
    if (!values) {
        ScriviLog(QStringLiteral("New file ") + state.CartellaAggiornamento + QStringLiteral("QXLink.ASC") + QStringLiteral(" not found."));
        return true;
    }
    int number = 0;
    try {
        for (const QString &value : *values) {
            ++number;
            const QString line = value.trimmed();
            if (saltata(line))
                continue;
            const QStringList fields = line.split(QLatin1Char('|'));
            if (fields.size() < 5) {
                ScriviLog(QStringLiteral("Decodelink: riga senza i quattro separatori richiesti (") + QString::number(number) + QLatin1Char(')'));
                continue;
            }
            const QString name = fields.at(0).trimmed();
            const QString file = fields.at(1).trimmed();
            const QString arguments = fields.at(2).trimmed();
            const QString place = fields.size() == 5 ? fields.mid(4).join(QLatin1Char('|')).trimmed() : fields.at(4).trimmed();
            const auto kind = fields.size() == 5 ? std::optional<int>(1) : intero(fields.mid(5).join(QLatin1Char('|')));
            if (!kind || (*kind == 0 && !state.config.IsServer) || (*kind == 1 && !state.config.IsClient) || *kind < 0 || *kind > 2)
                continue;
            const QString bin = *kind == 1 ? state.percorsi.BinClient : state.percorsi.BinServer;
            const QString target = bin + nativo(file);
            const QString found = ProgramNames::resolve(target);
            if (found.isEmpty()) {
                ScriviLog(QStringLiteral("No link was created: file ") + target + QStringLiteral(" not found."));
                continue;
            }
            ScriviLog(QStringLiteral("Creating program menu item: ") + name + QStringLiteral(" (") + target + QLatin1Char(' ') + arguments
                      + QLatin1Char(')'));
            const bool desktop = place.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
            QString folder;
            if (!(desktop ? ShellFunc::GetSpecialFolderPath(KnownFolders::DesktopDirectory, folder)
                          : ShellFunc::GetSpecialFolderPath(KnownFolders::CommonPrograms, folder)
                              || ShellFunc::GetSpecialFolderPath(KnownFolders::Programs, folder))) {
                ScriviLog(QStringLiteral("Error: cannot get program menu path."));
                continue;
            }
            const QString link = desktop ? folder + QDir::separator() + name + QStringLiteral(".desktop")
                                         : folder + QDir::toNativeSeparators(state.edizione.sottocartellaMenu) + name + QStringLiteral(".desktop");
            ShellFunc::CreateShellLink(link, found, bin, arguments, QString(), found, 0, 5);
        }
    } catch (const std::exception &error) {
        progresso(QStringLiteral("Errore nella creazione del collegamento nel menu dei programmi."));
        ScriviLog(QStringLiteral("Error. Linking stopped. System error: ") + QString::fromLocal8Bit(error.what()) + QStringLiteral(" (")
                  + QString::number(number) + QLatin1Char(')'));
        return false;
    }
    return true;
}

bool EseguiProgrammi()
{
    Dichiarazioni &state = Dichiarazioni::instance();
    const auto values = LeggiValori(percorsoIn(state.CartellaAggiornamento, QStringLiteral("QXEXE.ASC")));
    if (!values)
        return false;
    for (const QString &value : *values) {
        if (value.trimmed().isEmpty())
            continue;
        // The log's name is one argument, whatever blanks it holds.
        const QString line = QString(value).replace(QStringLiteral("<filelog>"), QLatin1Char('"') + state.NomeFileLog + QLatin1Char('"'));
        QStringList words = Process::splitCommandLine(line);
        const QString name = words.takeFirst();
        const QString beside = QFileInfo(name).isRelative() ? ProgramNames::resolve(state.CartellaAggiornamento + nativo(name)) : QString();
        int codice = 0;
        QString perche;
        if (!ShellAndWait(beside.isEmpty() ? name : beside, words, state.CartellaAggiornamento, &codice, &perche)) {
            ScriviLog(QStringLiteral("Esecuzione non riuscita: ") + line);
            ScriviLog(QStringLiteral("Il programma ") + name + QStringLiteral(" ") + perche + QStringLiteral(" (codice ")
                      + QString::number(codice) + QStringLiteral(")."));
            progresso(QStringLiteral("Il programma ") + name + QStringLiteral(" non è riuscito (codice ") + QString::number(codice)
                      + QStringLiteral(")."));
            return false;
        }
    }
    return true;
}

bool ShellAndWait(const QString &program, const QStringList &arguments, const QString &folder, int *code, QString *why)
{
    Process process;
    if (!process.start(program, arguments, folder)) {
        if (code)
            *code = process.errorNumber();
        if (why)
            *why = QStringLiteral("non si è avviato: ") + SystemErrorText::italiano(process.errorString());
        return false;
    }
    process.waitForEnd(50, {});
    // A program that ended on a signal or with a code other than 0 did not do its work.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    if (code)
        *code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (why)
        *why = process.exitStatus() == QProcess::NormalExit ? QStringLiteral("è terminato con errore")
                                                            : QStringLiteral("è terminato in modo anomalo");
    return false;
}

bool RunAndWait(const QString &program, const QStringList &arguments, const QString &folder)
{
    Process process;
    if (!process.start(program, arguments, folder))
        throw KvError(process.errorNumber(), SystemErrorText::italiano(process.errorString()), QStringLiteral("Process.RunAndWait"));
    process.waitForEnd(50, [] { Interaction::instance().doEvents(); });
    return true;
}

bool LanciaSetup(const QString &file)
{
    if (!SecurityTools::FileExists(file))
        throw KvError(54, QStringLiteral("File ") + file + QStringLiteral(" inesistente"), QStringLiteral("GestioneFile.LanciaSetup"));
    const QString folder = QFileInfo(file).absolutePath();
    frmShell shell;
    if (shell.ShouldRunas()) {
        shell.setPrompt(QStringLiteral("Questa è la prima esecuzione dei componenti su questa postazione di lavoro, oppure è necessario un "
                                       "aggiornamento. Proseguendo verrà eseguita l'installazione/aggiornamento dei componenti "
                                       "necessari per il funzionamento.")
                        + QStringLiteral("\r\n") + shell.prompt());
        const QString copy = QDir(KnownFolders::temporary()).filePath(QStringLiteral("Setup.exe"));
        QFile::remove(copy);
        if (!QFile::copy(ProgramNames::resolve(file), copy))
            throw KvError(75, QStringLiteral("Errore di accesso al percorso o al file: ") + copy, QStringLiteral("GestioneFile.LanciaSetup"));
        shell.setParams(QStringLiteral("MAINTSKIP"));
        shell.setExecutable(copy);
        shell.setWorkingFolder(folder);
        shell.exec();
        if (!shell.eseguito()) {
            ScriviLog(QStringLiteral("Installazione dei componenti non eseguita: ") + file);
            return false;
        }
        return true;
    }
    const QString program = ProgramNames::resolve(file);
    if (!QFileInfo(program).isExecutable()) {
        ScriviLog(QStringLiteral("Installazione di ") + file + QStringLiteral(" saltata: il file non è un programma di questo sistema."));
        return true;
    }
    return RunAndWait(program, {QStringLiteral("MAINTSKIP")}, folder);
}

} // namespace KVUpgrade::GestioneFile
