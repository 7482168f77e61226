#include "tools/updatevarkv/Avvio.h"
#include "platform/os/SystemErrorText.h"
#include "tools/updatevarkv/UpdateFiles.h"
#include "platform/common/DatabaseCreator.h"
#include "platform/controls/Interaction.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/Command.h"
#include "platform/data/ConnectionState.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "platform/os/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace UpdateVarKV {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTab = QStringLiteral("\t");
const QString kJet = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=");

bool inRange(const QString &version, const QString &from, const QString &to)
{
    if (from.isEmpty() && to.isEmpty())
        return false;
    return from <= version && version <= to;
}


QString readCommandFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("Impossibile leggere il file ") + path + QStringLiteral(": ")
                                                      + SystemErrorText::italiano(file.errorString()));
    const QByteArray bytes = file.readAll();
    // A NUL would end the statement where it stands and the rest would go unsent as if done;
    // control characters and the five bytes the code page leaves undefined are no text either.
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const uchar byte = uchar(bytes.at(at));
        const bool control = (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f;
        if (control || byte == 0x81 || byte == 0x8d || byte == 0x8f || byte == 0x90 || byte == 0x9d)
            throw KvError(ErrorNumbers::GenericMessage,
                          QStringLiteral("Il file di comandi %1 non è un file di testo: il byte %2 vale 0x%3.")
                              .arg(path, QString::number(at + 1), QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper()));
    }
    return Windows1252::decode(bytes);
}

// Each database's step of a version (its alignment and command files) is committed with a row
// of its table of steps holding the version number its commands wrote, while its version table
// keeps the number it had. The common step, in one transaction over both databases, writes the
// numbers and drops the rows: a version counts as applied only once all its steps are, and a
// later run does not repeat a step already done.
struct Passi
{
    QString versione;
    QString passi;
};
const Passi kGenerale{QStringLiteral("Versione"), QStringLiteral("AggiornamentoPassi")};
const Passi kArchivio{QStringLiteral("regarchVersione"), QStringLiteral("regarchAggiornamentoPassi")};

std::shared_ptr<Recordset> esegui(AdoConnection &connection, const QString &sql, const QList<KvValue> &values = {})
{
    Command command;
    command.setActiveConnection(connection);
    command.setCommandText(sql);
    for (const KvValue &value : values)
        command.parameters().Append(Command::CreateParameter(QString(), 200, value));
    return command.Execute();
}

bool tabellaPresente(AdoConnection &connection, const QString &schema, const QString &table)
{
    auto rows = esegui(connection, QStringLiteral("SELECT name FROM %1.sqlite_schema WHERE type = 'table' AND name = ?").arg(schema),
                       {KvValue(table)});
    const bool found = rows && !rows->eof();
    if (rows)
        rows->Close();
    return found;
}

QList<KvValue> righeVersione(AdoConnection &connection, const QString &schema, const QString &table)
{
    QList<KvValue> values;
    auto rows = esegui(connection, QStringLiteral("SELECT Versione FROM %1.%2").arg(schema, table));
    for (; rows && !rows->eof(); rows->MoveNext())
        values << rows->value(QStringLiteral("Versione"));
    if (rows)
        rows->Close();
    return values;
}

void scriviVersione(AdoConnection &connection, const QString &schema, const QString &table, const QList<KvValue> &values)
{
    esegui(connection, QStringLiteral("DELETE FROM %1.%2").arg(schema, table));
    for (const KvValue &value : values)
        esegui(connection, QStringLiteral("INSERT INTO %1.%2 (Versione) VALUES (?)").arg(schema, table), {value});
}

// True when an earlier run committed this database's step of the version.
bool passoEseguito(const QString &path, const Passi &passi, const QString &version)
{
    try {
        AdoConnection connection;
        connection.Open(kJet + path, QString(), QString());
        bool done = false;
        if (tabellaPresente(connection, QStringLiteral("main"), passi.passi)) {
            auto rows = esegui(connection, QStringLiteral("SELECT Versione FROM main.%1 WHERE Versione = ?").arg(passi.passi), {KvValue(version)});
            done = rows && !rows->eof();
            if (rows)
                rows->Close();
        }
        connection.Close();
        return done;
    } catch (const KvError &) {
        return false;   // the step itself says what is wrong with the database
    }
}

// At the end of a database's step: its version table back as it was, the number its
// commands wrote kept in the table of steps.
void rinviaVersione(AdoConnection &connection, const Passi &passi, const QString &version, const QList<KvValue> &before)
{
    const QList<KvValue> written = righeVersione(connection, QStringLiteral("main"), passi.versione);
    scriviVersione(connection, QStringLiteral("main"), passi.versione, before);
    esegui(connection, QStringLiteral("CREATE TABLE IF NOT EXISTS main.%1 (Versione VARCHAR(8) COLLATE NOCASE PRIMARY KEY, "
                                      "VersioneScritta VARCHAR(8) COLLATE NOCASE)")
                           .arg(passi.passi));
    esegui(connection, QStringLiteral("INSERT OR REPLACE INTO main.%1 (Versione, VersioneScritta) VALUES (?, ?)").arg(passi.passi),
           {KvValue(version), written.isEmpty() ? KvValue() : written.first()});
}

// At the start of the common step: each database whose step of the version is done takes
// the number its commands wrote; its table of steps goes once empty.
void completaVersione(AdoConnection &connection, const Database &firm, const QString &version)
{
    const std::pair<QString, Passi> databases[] = {{connection.state()->schemaForFile(firm.GEN_Path), kGenerale},
                                                   {QStringLiteral("main"), kArchivio}};
    for (const auto &[schema, passi] : databases) {
        if (!tabellaPresente(connection, schema, passi.passi))
            continue;
        auto rows = esegui(connection, QStringLiteral("SELECT VersioneScritta FROM %1.%2 WHERE Versione = ?").arg(schema, passi.passi),
                           {KvValue(version)});
        if (rows && !rows->eof()) {
            const KvValue written = rows->value(QStringLiteral("VersioneScritta"));
            rows->Close();
            scriviVersione(connection, schema, passi.versione, written.isNull() ? QList<KvValue>() : QList<KvValue>{written});
            esegui(connection, QStringLiteral("DELETE FROM %1.%2 WHERE Versione = ?").arg(schema, passi.passi), {KvValue(version)});
        } else if (rows) {
            rows->Close();
        }
        auto left = esegui(connection, QStringLiteral("SELECT COUNT(*) AS n FROM %1.%2").arg(schema, passi.passi));
        const bool empty = left->value(QStringLiteral("n")).toInt() == 0;
        left->Close();
        if (empty)
            esegui(connection, QStringLiteral("DROP TABLE %1.%2").arg(schema, passi.passi));
    }
}

} // namespace

bool Avvio::AggiornaDatabase(Database &firm, QString &log)
{
    try {
        const QStringList header{QStringLiteral("Aggiornamento database: ") + firm.Name,
                                 QStringLiteral("DB Generale: ") + firm.GEN_Path + QStringLiteral(", ver. ") + firm.GEN_Version,
                                 QStringLiteral("DB Regarch     : ") + firm.Regarch_Path + QStringLiteral(", ver. ")
                                     + firm.Regarch_Version};
        qsizetype longest = 0;
        for (const QString &line : header)
            longest = std::max(longest, line.size());
        const QString rule(longest, QLatin1Char('-'));
        log += kCrLf + rule + kCrLf + header.join(kCrLf) + kCrLf + rule + kCrLf;

        const QString stop = QStringLiteral("Procedura di aggiornamento del database ") + firm.Name + QStringLiteral(" interrotta!");
        for (const Aggiornamento &version : aggiornamenti) {
            const QString &v = version.Versione;
            // Another run may have applied the version since this one read the versions: each
            // database's version is read again here, under the update's lock.
            const auto applied = [&](const QString &path, const QString &table, const QString &title) {
                const QString now = Databases::GetDBVersion(path, table);
                if (now == Databases::NoVersion || now < v)
                    return false;
                log += kCrLf + title + v + kCrLf + QStringLiteral("  Versione già applicata da un altro aggiornamento (versione attuale ")
                       + now + QStringLiteral("): nessun comando eseguito.") + kCrLf;
                return true;
            };
            const bool main = inRange(v, firm.GEN_UpdateFromVersion, firm.GEN_UpdateToVersion)
                              && !applied(firm.GEN_Path, QStringLiteral("Versione"), QStringLiteral("* DB Generale - aggiornamento alla versione "));
            const bool archive = inRange(v, firm.Regarch_UpdateFromVersion, firm.Regarch_UpdateToVersion)
                                 && !applied(firm.Regarch_Path, QStringLiteral("regarchVersione"),
                                             QStringLiteral("* DB Regarch - aggiornamento alla versione "));
            // A command file may rebuild a table the usual way (new table, copy, drop, rename), which
            // drops its indexes and triggers: the alignment after the files brings them back.
            const auto riallinea = [&](const QString &path, bool isArchive, const QStringList &files) {
                if (files.isEmpty() || version.Dizionario.isEmpty())
                    return;
                log += QStringLiteral("  Allineamento al dizionario ") + version.Dizionario + QStringLiteral(" dopo i comandi") + kCrLf;
                if (!AllineaDizionario(version.Dizionario, path, isArchive, log))
                    throw KvError(-1, stop);
            };
            // One of the two databases: alignment, then its own command files, then the alignment again.
            auto update = [&](const QString &title, const QString &path, bool isArchive, const QStringList &files,
                              const QString &none) {
                log += kCrLf + title + v + kCrLf;
                const Passi &passi = isArchive ? kArchivio : kGenerale;
                if (passoEseguito(path, passi, v)) {
                    log += QStringLiteral("  Allineamento e comandi già eseguiti da un aggiornamento non completato: non vengono ripetuti.")
                           + kCrLf;
                    riallinea(path, isArchive, files);
                    return;
                }
                if (!version.Dizionario.isEmpty()) {
                    log += QStringLiteral("  Allineamento al dizionario ") + version.Dizionario + kCrLf;
                    if (!AllineaDizionario(version.Dizionario, path, isArchive, log))
                        throw KvError(-1, stop);
                }
                log += (files.isEmpty() ? none : QStringLiteral("  Esecuzione dei comandi.")) + kCrLf;
                QList<KvValue> before;
                if (!EseguiComandi(path, files, log, false, firm, version.Dizionario,
                                   [&](AdoConnection &connection) { before = righeVersione(connection, QStringLiteral("main"), passi.versione); },
                                   [&](AdoConnection &connection) {
                                       // A file that says nothing (empty, or line ends only) would leave
                                       // this database behind the other for good.
                                       const QList<KvValue> written = righeVersione(connection, QStringLiteral("main"), passi.versione);
                                       const QString now = written.isEmpty() ? Databases::NoVersion : written.first().toString();
                                       if (!files.isEmpty() && now != v)
                                           throw KvError(-1, QStringLiteral("I comandi di %1 non portano il database %2 alla versione %3 "
                                                                            "(versione dopo i comandi: %4): le modifiche sono state annullate.")
                                                                 .arg(files.join(QStringLiteral(", ")),
                                                                      isArchive ? QStringLiteral("regarch") : QStringLiteral("generale"), v, now));
                                       rinviaVersione(connection, passi, v, before);
                                   }))
                    throw KvError(-1, stop);
                riallinea(path, isArchive, files);
            };
            if (main)
                update(QStringLiteral("* DB Generale - aggiornamento alla versione "), firm.GEN_Path, false, version.DBGEN,
                       QStringLiteral("  Nessun file di comandi generali è stato trovato in questo aggiornamento."));
            if (archive)
                update(QStringLiteral("* DB Regarch - aggiornamento alla versione "), firm.Regarch_Path, true, version.DBRegarch,
                       QStringLiteral("  Nessun file di comandi regarch è stato trovato in questo aggiornamento."));
            if (main || archive) {
                log += kCrLf + QStringLiteral("* Entrambi i DB - aggiornamento alla versione ") + v + kCrLf;
                log += (version.DBCOM.isEmpty() ? QStringLiteral("  Nessun file di comandi comuni è stato trovato in questo aggiornamento.")
                                                : QStringLiteral("  Esecuzione dei comandi."))
                       + kCrLf;
                // The version numbers first, so that the common commands read the new ones.
                if (!EseguiComandi(firm.Regarch_Path, version.DBCOM, log, true, firm, version.Dizionario,
                                   [&](AdoConnection &connection) { completaVersione(connection, firm, v); }))
                    throw KvError(-1, stop);
                if (main)
                    riallinea(firm.GEN_Path, false, version.DBCOM);
                if (archive)
                    riallinea(firm.Regarch_Path, true, version.DBCOM);
            }
        }
        return true;
    } catch (const KvError &error) {
        log += kCrLf + UpdateFiles::errorText(error) + kCrLf;
        return false;
    }
}

QStringList Avvio::Statements(QString text)
{
    if (!UpdateFiles::trimBlanks(text).endsWith(QLatin1Char(';')))
        text += QLatin1Char(';');
    QStringList pieces = text.split(QLatin1Char(';'));
    pieces.removeLast();   // what follows the last ";"
    return pieces;
}

bool Avvio::EseguiComandi(const QString &databasePath, const QStringList &files, QString &log, bool commonFiles,
                          const Database &firm, const QString &dictionary, const Azione &first, const Azione &last)
{
    AdoConnection connection;
    try {
        connection.Open(kJet + databasePath, QString(), QString());
        // A common file reaches the other database of the firm: it is attached before the
        // transaction begins, and a missing one stops the work here.
        if (commonFiles)
            connection.state()->schemaForFile(firm.GEN_Path);
        connection.errors().Clear();
        connection.BeginTrans();
        if (first)
            first(connection);
        bool failed = false;
        for (const QString &path : files) {
            log += kTab + QStringLiteral("Comando: ") + path + QStringLiteral(".") + kCrLf;
            QString text = readCommandFile(path);
            if (commonFiles)
                text = SostituisciTabelle(text, dictionary, firm);
            const QStringList pieces = Statements(text);
            for (int n = 1; n <= pieces.size(); ++n) {
                std::optional<KvError> raised;
                try {
                    connection.Execute(pieces.at(n - 1));
                } catch (const KvError &error) {
                    raised = error;
                }
                DbErrors &errors = connection.errors();
                if (errors.count() > 0) {
                    log += kTab + QStringLiteral("Esito riga:") + QString::number(n)
                           + QStringLiteral(" si è verificato un errore durante l'aggiornamento:") + kCrLf;
                    for (int i = 1; i <= errors.count(); ++i) {
                        const DbError &error = errors.item(i);
                        log += kTab + kTab + error.description + QStringLiteral(" (") + QString::number(error.number)
                               + QStringLiteral(", ") + error.source + QLatin1Char(')') + kCrLf;
                    }
                    errors.Clear();
                    failed = true;
                } else if (raised) {
                    log += kTab + QStringLiteral("Esito  riga:") + QString::number(n)
                           + QStringLiteral(" si è verificato un errore durante l'aggiornamento:") + kCrLf + kTab + kTab
                           + raised->description() + kCrLf;
                    failed = true;
                } else {
                    log += kTab + QStringLiteral("Esito  riga:") + QString::number(n)
                           + QStringLiteral("  aggiornamento effettuato con successo.") + kCrLf;
                }
                Interaction::instance().doEvents();
            }
        }
        if (failed) {
            connection.RollbackTrans();
            log += kTab + QStringLiteral("Le modifiche di questi comandi sono state annullate.") + kCrLf;
            connection.Close();
            return false;
        }
        if (last)
            last(connection);
        connection.CommitTrans();
        connection.Close();
        return true;
    } catch (const KvError &error) {
        try {
            connection.RollbackTrans();
        } catch (const KvError &) {
            // Nothing was begun.
        }
        connection.Close();
        log += kTab + QStringLiteral("ERRORE : ") + UpdateFiles::errorText(error) + kCrLf;
        return false;
    }
}

QString Avvio::DatabaseDellaTabella(const QString &dictionary, const QString &table)
{
    if (dictionary.isEmpty())
        return QString();
    try {
        AdoConnection connection;
        connection.Open(kJet + dictionary, QString(), QString());
        Command query;
        query.setActiveConnection(connection);
        query.setCommandText(QStringLiteral("SELECT QXDatabases.NameDb FROM QXTables LEFT JOIN QXDatabases "
                                            "ON QXDatabases.ID = QXTables.Source WHERE QXTables.Name = ?"));
        query.parameters().Append(Command::CreateParameter(QStringLiteral("Name"), 200, table));
        auto rows = query.Execute();
        QString name;
        if (rows && !rows->eof())
            name = rows->value(QStringLiteral("NameDb")).toString().toUpper();
        if (rows)
            rows->Close();
        connection.Close();
        return name;
    } catch (const KvError &) {
        return QString();
    }
}

QString Avvio::SostituisciTabelle(const QString &command, const QString &dictionary, const Database &firm)
{
    QStringList names;
    for (qsizetype open = command.indexOf(QLatin1Char('{')); open >= 0;) {
        const qsizetype close = command.indexOf(QLatin1Char('}'), open + 1);
        if (close < 0)
            break;
        const QString name = command.mid(open + 1, close - open - 1);
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
        open = command.indexOf(QLatin1Char('{'), close + 1);
    }
    QString text = command;
    for (const QString &name : names) {
        const QString logical = DatabaseDellaTabella(dictionary, name);
        if (logical.isEmpty())
            continue;   // left as written: its statements fail when sent
        QString path;
        if (logical.compare(QLatin1String("Regarch"), Qt::CaseInsensitive) == 0)
            path = firm.Regarch_Path;
        else if (logical.compare(QLatin1String("Kestrova"), Qt::CaseInsensitive) == 0)
            path = firm.GEN_Path;
        else
            throw KvError(-1, QStringLiteral("La tabella ") + name + QStringLiteral(" appartiene al database '") + logical
                                  + QStringLiteral("' del dizionario, che non è né il database generale né l'archivio."));
        const qsizetype extension = path.lastIndexOf(QLatin1String(".mdb"), -1, Qt::CaseInsensitive);
        if (extension >= 0)
            path.truncate(extension);
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'),
                     QLatin1Char('[') + path + QStringLiteral("].[") + name + QLatin1Char(']'), Qt::CaseInsensitive);
    }
    return text;
}

bool Avvio::AllineaDizionario(const QString &dictionary, const QString &databasePath, bool archive, QString &log)
{
    try {
        DatabaseInfo database;
        QString name = QFileInfo(databasePath).fileName();
        const qsizetype extension = name.lastIndexOf(QLatin1String(".mdb"), -1, Qt::CaseInsensitive);
        if (extension >= 0)
            name.truncate(extension);
        database.name = name;
        database.kind = 1;
        database.path = databasePath;
        DatabaseCreator creator;
        creator.setDictionaryPath(dictionary);
        int tables = 0;
        int columns = 0;
        int views = 0;
        const bool aligned =
            creator.AlignDatabase(database, archive ? QStringLiteral("Regarch") : QStringLiteral("Kestrova"), tables, columns, views);
        // What went wrong goes into the run's own log; the alignment's log is not kept.
        QFile file(creator.logFile());
        if (!aligned)
            log += (file.open(QIODevice::ReadOnly) ? Windows1252::decode(file.readAll()) : QString()) + kCrLf;
        for (const QString &line : creator.findings()) {
            log += QStringLiteral("  Da verificare: ") + line + kCrLf;
            daVerificare << line;
        }
        file.close();
        file.remove();
        creator.Close();
        return aligned;
    } catch (const KvError &) {
        return false;
    }
}

} // namespace UpdateVarKV
