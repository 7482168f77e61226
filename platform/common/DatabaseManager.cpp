/*
 * Runs three logical databases over a shared ConnectionState and turns bare table names into
 * "schema.Table". OpenMain has to succeed first, because OpenRegarch and OpenTemp attach to the
 * connection it opens and refuse without it. The open calls turn a KvError into a report and
 * False, while TableName and CreateTempTable let it reach the caller. The name cache m_names is
 * emptied when a database is opened or closed, filled again on a miss, and added to as temporary
 * tables are made.
 */
#include "platform/common/DatabaseManager.h"
#include "platform/common/DatabaseCreator.h"
#include "platform/common/TransactionStack.h"
#include "platform/data/ConnectionState.h"
#include "platform/data/ConnectionText.h"
#include "platform/data/DatabaseFailure.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/os/ProcessFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>
#include <sqlite3.h>

// "main" is SQLite's own name for the first database of a connection; the other two are the names
// given at attach. They go into SQL text without brackets, so they have to stay plain identifiers.
const QString DatabaseManager::MainSchema = QStringLiteral("main");
const QString DatabaseManager::RegarchSchema = QStringLiteral("regarch");
const QString DatabaseManager::TempSchema = QStringLiteral("dittatmp");

namespace {

// Tells the three transaction managers apart on the one stack they share, so the values must stay
// distinct.
enum Owner { MainOwner = 1, RegarchOwner = 2, TempOwner = 3 };

} // namespace

// The managers and connections are built from m_state and m_stack, so those two must stay declared
// before them in the class: members are initialised in declaration order.
DatabaseManager::DatabaseManager()
    : m_state(std::make_shared<ConnectionState>()),
      m_stack(std::make_shared<TransactionStack>(m_state)),
      m_main(m_state, MainSchema), m_regarch(m_state, RegarchSchema), m_temp(m_state, TempSchema),
      m_mainTransactions(m_stack, MainOwner), m_regarchTransactions(m_stack, RegarchOwner),
      m_tempTransactions(m_stack, TempOwner)
{
}

DatabaseManager::~DatabaseManager()
{
    Close();
}

DbErrors &DatabaseManager::errors()
{
    return m_state->errors();
}

// The constant False lets a catch block report and answer in one statement.
bool DatabaseManager::report(const QString &procedure, const QString &description, int number)
{
    ErrorReporter::instance().Report(number, 0, description, QStringLiteral("DatabaseManager.") + procedure,
                                     ErrorEntry::Failure, true, 0);
    return false;
}

bool DatabaseManager::OpenMain(const DatabaseInfo &info)
{
    try {
        // Closing first also drops the archive and the temporary database, so both have to be
        // opened again after a new OpenMain.
        Close();
        m_state->open(info.path, false);
        m_users.hold(m_state->mainFile());
        m_names.clear();
        // The refusal text is complete before Close runs, since it names the file of a schema that
        // is still open.
        if (const QString refusal = notOurDatabase(MainSchema, QStringLiteral("Kestrova")); !refusal.isEmpty()) {
            Close();
            throw KvError(ErrorNumbers::DatabaseFailure, refusal);
        }
        return true;
    } catch (const KvError &error) {
        // The layer's reason names the file.
        return report(QStringLiteral("OpenMain"), error.description(), error.number());
    }
}

bool DatabaseManager::OpenRegarch(const DatabaseInfo &info)
{
    try {
        if (!m_state->isOpen())
            throw KvError(ErrorNumbers::DatabaseFailure,
                          QStringLiteral("Impossibile aprire il database %1: il database generale non è aperto.").arg(info.path));
        // On a second call the old archive goes first, as a schema name can be attached only once.
        // Its file is asked for before the detach, while the schema still has one.
        if (!m_state->fileOfSchema(RegarchSchema).isEmpty()) {
            m_users.release(m_state->fileOfSchema(RegarchSchema));
            m_state->detach(RegarchSchema);
        }
        m_state->attach(info.path, RegarchSchema);
        m_users.hold(m_state->fileOfSchema(RegarchSchema));
        m_names.clear();
        // A refused archive is released and detached again, which leaves the general database open
        // and usable.
        if (const QString refusal = notOurDatabase(RegarchSchema, QStringLiteral("Regarch")); !refusal.isEmpty()) {
            m_users.release(m_state->fileOfSchema(RegarchSchema));
            m_state->detach(RegarchSchema);
            throw KvError(ErrorNumbers::DatabaseFailure, refusal);
        }
        return true;
    } catch (const KvError &error) {
        return report(QStringLiteral("OpenRegarch"), error.description(), error.number());
    }
}

bool DatabaseManager::OpenTemp(const QString &name)
{
    try {
        if (!m_state->isOpen())
            throw KvError(ErrorNumbers::DatabaseFailure, QStringLiteral("il database generale non è aperto."));
        if (!m_state->fileOfSchema(TempSchema).isEmpty()) {
            m_state->detach(TempSchema);
            QFile::remove(m_tempFile);
        }
        // An example is DITTATMP-4120.77-0a1b2c3d.mdb: name, run id, then the first 8 hex digits
        // of a UUID. RemoveAbandonedTemp parses this form, so the two must change together. The
        // path is stored before the attach, so Close deletes the file even when making a table
        // fails.
        m_tempFile = QDir(QDir::tempPath()).filePath(
            QStringLiteral("%1-%2-%3.mdb").arg(name).arg(ProcessFiles::runId())
                .arg(QUuid::createUuid().toString(QUuid::Id128).left(8)));
        m_state->attach(m_tempFile, TempSchema, ConnectionState::Attach::Create);
        m_names.clear();
        for (const QString &table : DatabaseCreator::tablesOf(m_dictionaryPath, name))
            createTempTableFromDictionary(table);
        return true;
    } catch (const KvError &error) {
        return report(QStringLiteral("OpenTemp"),
                      QStringLiteral("Impossibile creare il database temporaneo: ") + error.description(),
                      error.number());
    }
}

// One table in common with the dictionary, whatever its case, is enough to accept the file. It is
// also accepted when the dictionary lists no tables for the logical name.
QString DatabaseManager::notOurDatabase(const QString &schema, const QString &logicalName)
{
    QStringList expected;
    try {
        expected = DatabaseCreator::tablesOf(m_dictionaryPath, logicalName);
    } catch (const KvError &) {
        return QString();   // no dictionary to tell by: the temporary database says why
    }
    if (expected.isEmpty())
        return QString();
    AdoConnection connection(m_state);
    auto rows = connection.Execute(QStringLiteral("SELECT name FROM %1.sqlite_schema WHERE type = 'table'").arg(schema));
    for (; !rows->eof(); rows->MoveNext())
        if (expected.contains(rows->value(QStringLiteral("name")).toString(), Qt::CaseInsensitive))
            return QString();
    // An empty file, or another program's database: SQLite opens either without a word.
    return DatabaseFailure::describe(SQLITE_NOTADB, m_state->fileOfSchema(schema),
                                     QStringLiteral("il file non contiene nessuna delle tabelle del programma"));
}

// The run id caught by the pattern decides: files of a run still going are left alone. The count
// is of files, so a database and its journal add 2.
int DatabaseManager::RemoveAbandonedTemp(const QString &name)
{
    // The names OpenTemp gives: name-pid.start-xxxxxxxx.mdb, and the journal beside it.
    const QRegularExpression pattern(QStringLiteral("^%1-(\\d+(?:\\.\\d+)?)-[0-9a-f]{8}\\.mdb(-journal)?$")
                                         .arg(QRegularExpression::escape(name)),
                                     QRegularExpression::CaseInsensitiveOption);
    int removed = 0;
    const QDir folder(QDir::tempPath());
    for (const QString &file : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = pattern.match(file);
        if (match.hasMatch() && !ProcessFiles::runRunning(match.captured(1)) && QFile::remove(folder.filePath(file)))
            ++removed;
    }
    return removed;
}

// Also runs from the destructor and before each OpenMain, so it must bear being called with
// nothing open. The stack is abandoned while its connection still exists, and the temporary file
// is deleted only once the connection has let go of it.
void DatabaseManager::Close()
{
    m_stack->abandon();
    m_state->close();
    m_users.releaseAll();
    if (!m_tempFile.isEmpty()) {
        QFile::remove(m_tempFile);
        QFile::remove(m_tempFile + QStringLiteral("-journal"));
        m_tempFile.clear();
    }
    m_names.clear();
}

void DatabaseManager::refreshNames()
{
    m_names.clear();
    if (!m_state->isOpen())
        return;
    AdoConnection connection(m_state);
    // A later insert replaces an earlier one under the same key, so the order sets precedence: a
    // name in both dittatmp and main resolves to main.
    for (const QString &schema : {TempSchema, RegarchSchema, MainSchema}) {
        if (m_state->fileOfSchema(schema).isEmpty())
            continue;
        // The NOT LIKE leaves out SQLite's internal tables, such as sqlite_sequence.
        auto rows = connection.Execute(QStringLiteral(
            "SELECT name FROM %1.sqlite_schema WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite%'").arg(schema));
        for (; !rows->eof(); rows->MoveNext()) {
            const QString table = rows->value(QStringLiteral("name")).toString();
            m_names.insert(table.toLower(), schema + QLatin1Char('.') + table);
        }
    }
}

// A miss rereads the schemas once before the name counts as unknown, which picks up tables made by
// direct SQL. With no connection open the cache stays empty and the call throws.
QString DatabaseManager::TableName(const QString &name, int, int)
{
    const QString key = name.trimmed().toLower();
    auto found = m_names.constFind(key);
    if (found == m_names.constEnd()) {
        refreshNames();
        found = m_names.constFind(key);
    }
    if (found == m_names.constEnd())
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Tabella sconosciuta: ") + name,
                      QStringLiteral("DatabaseManager.TableName"));
    return found.value();
}

void DatabaseManager::createTempTableFromDictionary(const QString &name)
{
    const DatabaseCreator::TableDefinition definition = DatabaseCreator::tableDefinition(m_dictionaryPath, name);
    AdoConnection connection(m_state);
    connection.Execute(QStringLiteral("DROP TABLE IF EXISTS %1.[%2]").arg(TempSchema, definition.name));
    for (const QString &statement : DatabaseCreator::qualified(definition, TempSchema, definition.name))
        connection.Execute(statement);
    // Entered at once, so TableName finds the new table without a reread.
    m_names.insert(definition.name.toLower(), TempSchema + QLatin1Char('.') + definition.name);
}

void DatabaseManager::CreateTempTable(const QString &name, const QString &scratch, bool)
{
    // An empty scratch name and "0" both mean the dictionary's own table.
    if (scratch.isEmpty() || scratch == QLatin1String("0")) {
        createTempTableFromDictionary(name);
        return;
    }
    // A scratch copy of a working table: the same columns, types and key, no rows.
    const QString source = TableName(name);
    // "main.Righe" splits into schema "main" and table "Righe". The table part takes everything
    // after the first dot, so a name with dots in it stays whole.
    const QString schema = source.section(QLatin1Char('.'), 0, 0);
    AdoConnection connection(m_state);
    auto rows = connection.Execute(QStringLiteral("SELECT sql FROM %1.sqlite_schema WHERE type = 'table' AND name = '%2'")
                                       .arg(schema, source.section(QLatin1Char('.'), 1).replace(QLatin1Char('\''), QLatin1String("''"))));
    // TableName also resolves views, but this query asks for tables only, so a view as source ends
    // here.
    if (rows->eof())
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Tabella sconosciuta: ") + name,
                      QStringLiteral("DatabaseManager.CreateTempTable"));
    // The indexes list stays empty, so the scratch table gets only what the CREATE TABLE text
    // itself declares.
    DatabaseCreator::TableDefinition definition;
    definition.name = source.section(QLatin1Char('.'), 1);
    definition.ddl = rows->value(QStringLiteral("sql")).toString();
    // Closed before the DROP, which SQLite can refuse while a SELECT is still open on the same
    // connection.
    rows->Close();
    connection.Execute(QStringLiteral("DROP TABLE IF EXISTS %1.[%2]").arg(TempSchema, scratch));
    for (const QString &statement : DatabaseCreator::qualified(definition, TempSchema, scratch))
        connection.Execute(statement);
    m_names.insert(scratch.toLower(), TempSchema + QLatin1Char('.') + scratch);
}
