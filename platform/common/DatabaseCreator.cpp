#include "platform/common/DatabaseCreator.h"
#include "platform/common/ArchiveYears.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/Command.h"
#include "platform/data/ConnectionState.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "platform/os/ProcessFiles.h"
#include "platform/os/Windows1252.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

const QString kDictionarySchema = QStringLiteral("kvdictionary");

AdoConnection openDictionary(const QString &path)
{
    AdoConnection dictionary;
    dictionary.Open(ConnectionText::forFile(path));
    return dictionary;
}

int databaseId(AdoConnection &dictionary, const QString &logicalName, const QString &schema = QString())
{
    Command command;
    command.setActiveConnection(dictionary);
    command.setCommandText(QStringLiteral("SELECT ID FROM %1QXDatabases WHERE NameDb = ?")
                               .arg(schema.isEmpty() ? QString() : schema + QLatin1Char('.')));
    command.parameters().Append(Command::CreateParameter(QStringLiteral("NameDb"), 200, logicalName));
    auto rows = command.Execute();
    if (rows->eof())
        throw KvError(ErrorNumbers::UserMessage,
                      QStringLiteral("Database %1 inesistente nel dizionario").arg(logicalName),
                      QStringLiteral("DatabaseCreator"));
    return rows->value(QStringLiteral("ID")).toInt();
}

QString bracket(const QString &name)
{
    if (name.contains(QLatin1Char(']')))
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Nome non valido: ") + name, QStringLiteral("DatabaseCreator"));
    return QLatin1Char('[') + name + QLatin1Char(']');
}

QList<DatabaseCreator::TableDefinition> tablesIn(AdoConnection &target, int id)
{
    QList<DatabaseCreator::TableDefinition> tables;
    auto rows = target.Execute(QStringLiteral("SELECT Name, DDL, IndexDDL, Seeded FROM %1.QXTables WHERE Source = %2 ORDER BY Ordine")
                                   .arg(kDictionarySchema).arg(id));
    for (; !rows->eof(); rows->MoveNext()) {
        DatabaseCreator::TableDefinition table;
        table.name = rows->value(QStringLiteral("Name")).toString();
        table.ddl = rows->value(QStringLiteral("DDL")).toString();
        table.indexes = rows->value(QStringLiteral("IndexDDL")).toString().split(QStringLiteral(";\n"), Qt::SkipEmptyParts);
        table.seeded = rows->value(QStringLiteral("Seeded")).toBool();
        tables << table;
    }
    return tables;
}

// The names of one kind of object of the file's main schema, in lower case.
QSet<QString> objectsOf(AdoConnection &target, const QString &type)
{
    QSet<QString> names;
    for (auto rows = target.Execute(QStringLiteral("SELECT name FROM main.sqlite_schema WHERE type = '%1'").arg(type));
         !rows->eof(); rows->MoveNext())
        names.insert(rows->value(QStringLiteral("name")).toString().toLower());
    return names;
}

// The name an identifier token stands for, without its quotes.
QString unquoted(const QString &token)
{
    if (token.size() >= 2 && ((token.front() == QLatin1Char('[') && token.back() == QLatin1Char(']'))
                              || (token.front() == QLatin1Char('"') && token.back() == QLatin1Char('"'))
                              || (token.front() == QLatin1Char('`') && token.back() == QLatin1Char('`'))))
        return token.mid(1, token.size() - 2);
    return token;
}

// The first identifier of a column definition, as written.
QString firstToken(const QString &definition)
{
    static const QRegularExpression head(QStringLiteral("^(\\[[^\\]]+\\]|\"[^\"]+\"|`[^`]+`|[^\\s(]+)"));
    return head.match(definition).captured(1);
}

} // namespace

QStringList DatabaseCreator::columnDefinitions(const QString &ddl)
{
    const int open = ddl.indexOf(QLatin1Char('('));
    QStringList items;
    if (open < 0)
        return items;
    QString current;
    int depth = 0;
    for (int i = open + 1; i < ddl.size(); ++i) {
        const QChar c = ddl.at(i);
        if (c == QLatin1Char('-') && i + 1 < ddl.size() && ddl.at(i + 1) == QLatin1Char('-')) {
            while (i < ddl.size() && ddl.at(i) != QLatin1Char('\n'))
                ++i;
            current += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < ddl.size() && ddl.at(i + 1) == QLatin1Char('*')) {
            const int end = ddl.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? ddl.size() : end + 1;
            current += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int end = ddl.indexOf(close, i + 1);
            if (end < 0)
                end = ddl.size() - 1;
            current += ddl.mid(i, end - i + 1);
            i = end;
            continue;
        }
        if (c == QLatin1Char('('))
            ++depth;
        if (c == QLatin1Char(')') && depth-- == 0) {
            items << current;
            break;
        }
        if (c == QLatin1Char(',') && depth == 0) {
            items << current;
            current.clear();
            continue;
        }
        current += c;
    }
    static const QStringList constraints{QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"),
                                         QStringLiteral("CHECK"), QStringLiteral("FOREIGN")};
    QStringList columns;
    for (const QString &item : items) {
        const QString definition = item.simplified();
        if (!definition.isEmpty() && !constraints.contains(firstToken(definition).toUpper()))
            columns << definition;
    }
    return columns;
}

QStringList DatabaseCreator::tablesOf(const QString &dictionaryPath, const QString &logicalName)
{
    AdoConnection dictionary = openDictionary(dictionaryPath);
    const int id = databaseId(dictionary, logicalName);
    auto rows = dictionary.Execute(QStringLiteral("SELECT Name FROM QXTables WHERE Source = %1 ORDER BY Ordine").arg(id));
    QStringList names;
    for (; !rows->eof(); rows->MoveNext())
        names << rows->value(QStringLiteral("Name")).toString();
    return names;
}

DatabaseCreator::TableDefinition DatabaseCreator::tableDefinition(const QString &dictionaryPath, const QString &name)
{
    AdoConnection dictionary = openDictionary(dictionaryPath);
    Command command;
    command.setActiveConnection(dictionary);
    command.setCommandText(QStringLiteral("SELECT Name, DDL, IndexDDL, Seeded FROM QXTables WHERE Name = ?"));
    command.parameters().Append(Command::CreateParameter(QStringLiteral("Name"), 200, name));
    auto rows = command.Execute();
    if (rows->eof())
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Tabella %1 inesistente nel dizionario").arg(name),
                      QStringLiteral("DatabaseCreator"));
    TableDefinition definition;
    definition.name = rows->value(QStringLiteral("Name")).toString();
    definition.ddl = rows->value(QStringLiteral("DDL")).toString();
    definition.indexes = rows->value(QStringLiteral("IndexDDL")).toString().split(QStringLiteral(";\n"), Qt::SkipEmptyParts);
    definition.seeded = rows->value(QStringLiteral("Seeded")).toBool();
    return definition;
}

QStringList DatabaseCreator::qualified(const TableDefinition &definition, const QString &schema, const QString &newName)
{
    static const QRegularExpression tableHead(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(?:\\[[^\\]]+\\]|\"[^\"]+\"|`[^`]+`|[\\w.]+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression indexHead(
        QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\[[^\\]]+\\]|\"[^\"]+\"|`[^`]+`|[\\w.]+)\\s+ON\\s+(?:\\[[^\\]]+\\]|\"[^\"]+\"|`[^`]+`|[\\w.]+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // A trigger of the table: its name, its event, and the table it is on.
    static const QRegularExpression triggerHead(
        QStringLiteral("^\\s*CREATE\\s+TRIGGER\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\[[^\\]]+\\]|\"[^\"]+\"|`[^`]+`|[\\w.]+)(\\s.*?\\sON)\\s+(?:\\[[^\\]]+\\]|\"[^\"]+\"|`[^`]+`|[\\w.]+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption
            | QRegularExpression::DotMatchesEverythingOption);
    QStringList statements;
    QString ddl = definition.ddl;
    const QRegularExpressionMatch head = tableHead.match(ddl);
    if (!head.hasMatch())
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Definizione non valida della tabella ") + definition.name,
                      QStringLiteral("DatabaseCreator"));
    statements << QStringLiteral("CREATE TABLE %1.%2").arg(schema, bracket(newName)) + ddl.mid(head.capturedEnd());
    if (newName.compare(definition.name, Qt::CaseInsensitive) != 0)
        return statements;
    for (const QString &index : definition.indexes) {
        if (const QRegularExpressionMatch trigger = triggerHead.match(index); trigger.hasMatch()) {
            statements << QStringLiteral("CREATE TRIGGER %1.%2%3 %4").arg(schema, trigger.captured(1), trigger.captured(2), bracket(newName))
                              + index.mid(trigger.capturedEnd());
            continue;
        }
        const QRegularExpressionMatch m = indexHead.match(index);
        if (!m.hasMatch())
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Definizione non valida di un indice di ") + definition.name,
                          QStringLiteral("DatabaseCreator"));
        statements << QStringLiteral("CREATE %1INDEX %2.%3 ON %4").arg(m.captured(1), schema, m.captured(2), bracket(newName))
                          + index.mid(m.capturedEnd());
    }
    return statements;
}

const QString DatabaseCreator::AlignmentLogKind = QStringLiteral("allineamento");

void DatabaseCreator::log(const QString &line)
{
    m_log << QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QLatin1Char(' ') + line;
}

bool DatabaseCreator::CreateDatabase(const DatabaseDefinition &definition, const QString &folder,
                                     const QString &logicalName, void *, bool, int, bool)
{
    const QString file = QDir(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')))
                             .filePath(definition.name + QStringLiteral(".mdb"));
    startLog(QStringLiteral("%1_%2").arg(definition.name, logicalName));
    log(QStringLiteral("Creazione del database '%1' (%2) dal dizionario %3").arg(QDir::toNativeSeparators(file), logicalName,
                                                                               m_dictionaryPath));
    bool created = false;
    bool ok = false;
    try {
        if (QFileInfo::exists(file))
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Il file esiste già: ") + QDir::toNativeSeparators(file));
        if (ConnectionText::resolveExisting(m_dictionaryPath).isEmpty())
            throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("Dizionario non trovato: ") + m_dictionaryPath);
        AdoConnection target;
        target.Create(file);
        created = true;
        target.state()->attach(m_dictionaryPath, kDictionarySchema, ConnectionState::Attach::ReadOnly);
        const int id = databaseId(target, logicalName, kDictionarySchema);

        const QList<TableDefinition> tables = tablesIn(target, id);
        target.BeginTrans();
        for (const TableDefinition &table : tables) {
            for (const QString &statement : qualified(table, QStringLiteral("main"), table.name))
                target.Execute(statement);
            int rows = 0;
            if (table.seeded)
                target.Execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2.%1").arg(bracket(table.name), kDictionarySchema), &rows);
            log(QStringLiteral("Tabella %1 creata%2").arg(table.name, table.seeded ? QStringLiteral(", %1 righe").arg(rows) : QString()));
        }
        target.CommitTrans();
        target.state()->detach(kDictionarySchema);
        target.Close();
        log(QStringLiteral("Database creato: %1 tabelle").arg(tables.size()));
        ok = true;
    } catch (const KvError &error) {
        log(QStringLiteral("Errore %1: %2").arg(error.number()).arg(error.description()));
        // A half-made file would block a new attempt: it goes.
        if (created) {
            QFile::remove(file);
            QFile::remove(file + QStringLiteral("-journal"));
        }
    }
    writeLog();
    return ok;
}

bool DatabaseCreator::AlignDatabase(const DatabaseInfo &database, const QString &logicalName, int &tablesCreated,
                                    int &columnsAdded, int &viewsMade)
{
    tablesCreated = columnsAdded = viewsMade = 0;
    m_findings.clear();
    startLog(ProcessFiles::prefix(AlignmentLogKind) + QStringLiteral("%1_%2").arg(database.name, logicalName));
    log(QStringLiteral("Allineamento del database '%1' (%2) al dizionario %3")
            .arg(QDir::toNativeSeparators(database.path), logicalName, m_dictionaryPath));
    AdoConnection target;
    bool ok = false;
    try {
        // The file must be there: aligning never makes a database.
        const QString file = ConnectionText::resolveExisting(database.path);
        if (file.isEmpty() || !QFileInfo(file).isFile())
            throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("File non trovato: ") + database.path);
        if (ConnectionText::resolveExisting(m_dictionaryPath).isEmpty())
            throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("Dizionario non trovato: ") + m_dictionaryPath);
        target.Open(ConnectionText::forFile(file));
        target.state()->attach(m_dictionaryPath, kDictionarySchema, ConnectionState::Attach::ReadOnly);
        const int id = databaseId(target, logicalName, kDictionarySchema);
        const QList<TableDefinition> tables = tablesIn(target, id);
        QList<std::pair<QString, QString>> views;
        for (auto rows = target.Execute(QStringLiteral("SELECT name, body FROM %1.QXQuery WHERE Source = %2 AND drivercode = 1 ORDER BY name")
                                            .arg(kDictionarySchema).arg(id));
             !rows->eof(); rows->MoveNext())
            views.append({rows->value(QStringLiteral("name")).toString(), rows->value(QStringLiteral("body")).toString()});
        const QSet<QString> existingTables = objectsOf(target, QStringLiteral("table"));
        const QSet<QString> existingIndexes = objectsOf(target, QStringLiteral("index"));
        const QSet<QString> existingTriggers = objectsOf(target, QStringLiteral("trigger"));

        target.BeginTrans();
        // The views go first: a view of the old structure would stop a column being added.
        for (const auto &[name, body] : views)
            target.Execute(QStringLiteral("DROP VIEW IF EXISTS main.%1").arg(bracket(name)));
        for (const TableDefinition &table : tables) {
            const QStringList statements = qualified(table, QStringLiteral("main"), table.name);
            if (!existingTables.contains(table.name.toLower())) {
                for (const QString &statement : statements)
                    target.Execute(statement);
                ++tablesCreated;
                log(QStringLiteral("Tabella %1 creata").arg(table.name));
                continue;
            }
            QSet<QString> columns;
            for (auto rows = target.Execute(QStringLiteral("PRAGMA main.table_info(%1)").arg(bracket(table.name))); !rows->eof();
                 rows->MoveNext())
                columns.insert(rows->value(QStringLiteral("name")).toString().toLower());
            for (const QString &column : columnDefinitions(table.ddl)) {
                const QString name = unquoted(firstToken(column));
                if (columns.contains(name.toLower()))
                    continue;
                target.Execute(QStringLiteral("ALTER TABLE main.%1 ADD COLUMN ").arg(bracket(table.name)) + column);
                ++columnsAdded;
                log(QStringLiteral("Colonna %1.%2 aggiunta").arg(table.name, name));
            }
            static const QRegularExpression objectName(QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?(INDEX|TRIGGER)\\s+main\\.(\\S+)\\s"),
                                                       QRegularExpression::CaseInsensitiveOption);
            for (const QString &index : statements.mid(1)) {
                const QRegularExpressionMatch m = objectName.match(index);
                const bool trigger = m.captured(1).compare(QLatin1String("TRIGGER"), Qt::CaseInsensitive) == 0;
                const QString name = unquoted(m.captured(2));
                if ((trigger ? existingTriggers : existingIndexes).contains(name.toLower()))
                    continue;
                target.Execute(index);
                log((trigger ? QStringLiteral("Trigger %1 creato") : QStringLiteral("Indice %1 creato")).arg(name));
            }
        }
        // An archive written before its rows kept their registration's year receives it.
        const bool archivio = std::any_of(tables.cbegin(), tables.cend(), [](const TableDefinition &table) {
            return table.name.compare(QLatin1String("regarchPrestazioni"), Qt::CaseInsensitive) == 0;
        });
        if (archivio) {
            const ArchiveYears::Outcome anni = ArchiveYears::fill(target);
            if (anni.filled > 0)
                log(QStringLiteral("Anno del numero dato a %1 righe dell'archivio").arg(anni.filled));
            for (const QString &line : anni.damaged)
                log(QStringLiteral("Da verificare: ") + line);
            m_findings = anni.damaged;
        }
        for (const auto &[name, body] : views) {
            target.Execute(QStringLiteral("CREATE VIEW main.%1 AS ").arg(bracket(name)) + body);
            ++viewsMade;
            log(QStringLiteral("Vista %1 creata").arg(name));
        }
        target.CommitTrans();
        log(QStringLiteral("Database allineato: %1 tabelle create, %2 colonne aggiunte, %3 viste create")
                .arg(tablesCreated).arg(columnsAdded).arg(viewsMade));
        ok = true;
    } catch (const KvError &error) {
        log(QStringLiteral("Errore %1: %2").arg(error.number()).arg(error.description()));
        try {
            if (target.isOpen())
                target.RollbackTrans();
        } catch (const KvError &) {
            // No transaction was open yet.
        }
        tablesCreated = columnsAdded = viewsMade = 0;
        m_findings.clear();
    }
    target.Close();
    writeLog();
    return ok;
}

void DatabaseCreator::startLog(const QString &name)
{
    m_log.clear();
    m_logFile = QDir(QDir::tempPath()).filePath(name + QStringLiteral(".log"));
}

void DatabaseCreator::writeLog() const
{
    QFile out(m_logFile);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(Windows1252::encode(m_log.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}
