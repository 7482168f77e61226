#include "platform/common/DatabaseCreator.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/Command.h"
#include "platform/data/ConnectionState.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringConverter>
#include <QTextStream>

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

} // namespace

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
        const QRegularExpressionMatch m = indexHead.match(index);
        if (!m.hasMatch())
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Definizione non valida di un indice di ") + definition.name,
                          QStringLiteral("DatabaseCreator"));
        statements << QStringLiteral("CREATE %1INDEX %2.%3 ON %4").arg(m.captured(1), schema, m.captured(2), bracket(newName))
                          + index.mid(m.capturedEnd());
    }
    return statements;
}

void DatabaseCreator::log(const QString &line)
{
    m_log << QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QLatin1Char(' ') + line;
}

bool DatabaseCreator::CreateDatabase(const DatabaseDefinition &definition, const QString &folder,
                                     const QString &logicalName, void *, bool, int, bool)
{
    m_log.clear();
    const QString file = QDir(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')))
                             .filePath(definition.name + QStringLiteral(".mdb"));
    m_logFile = QDir(QDir::tempPath()).filePath(QStringLiteral("%1_%2.log").arg(definition.name, logicalName));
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

        QList<TableDefinition> tables;
        {
            auto rows = target.Execute(QStringLiteral("SELECT Name, DDL, IndexDDL, Seeded FROM %1.QXTables WHERE Source = %2 ORDER BY Ordine")
                                           .arg(kDictionarySchema).arg(id));
            for (; !rows->eof(); rows->MoveNext()) {
                TableDefinition table;
                table.name = rows->value(QStringLiteral("Name")).toString();
                table.ddl = rows->value(QStringLiteral("DDL")).toString();
                table.indexes = rows->value(QStringLiteral("IndexDDL")).toString().split(QStringLiteral(";\n"), Qt::SkipEmptyParts);
                table.seeded = rows->value(QStringLiteral("Seeded")).toBool();
                tables << table;
            }
        }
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
    QFile out(m_logFile);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream stream(&out);
        stream.setEncoding(QStringConverter::Latin1);
        for (const QString &line : m_log)
            stream << line << "\r\n";
    }
    return ok;
}
