/*
 * Serves cursor moves, bookmarks and edits from rows held in memory, read from one prepared
 * statement during construction. The constructor describes the columns, then fetchRow steps the
 * statement to its end and hands it back to the shared ConnectionState, so later moves just change
 * m_position. Field writes gather in m_edit, laid over the current row: Update turns them into one
 * INSERT or UPDATE and copies them into m_rows after SQLite has taken them, while a move drops
 * them. The cursor and edit calls first pass through requireOpen, which refuses a closed recordset
 * or one whose connection has changed generation.
 */
#include "platform/data/Recordset.h"
#include "platform/data/ConnectionState.h"
#include "platform/data/SqlPreprocessor.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QByteArray>
#include <QMap>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <sqlite3.h>

namespace {

const QString kSource = QStringLiteral("Kestrova.SQLite");

// Being noreturn, it lets callers such as requireOpen use it as a guard: the code after the call
// can rely on the condition having held.
[[noreturn]] void invalidCall(const QString &message)
{
    throw KvError(ErrorNumbers::InvalidCall, message, kSource);
}

// The order of the tests matters: SMALLINT and TINYINT contain "INT" and must be caught before the
// general INT test gives them 4 bytes. A type that matches nothing falls through to VarChar with
// size 0.
int typeFromDeclaredText(const QString &declared, int *size)
{
    static const QRegularExpression lengthPattern(QStringLiteral("\\(\\s*(\\d+)"));
    const QString decl = declared.trimmed().toUpper();
    const QRegularExpressionMatch length = lengthPattern.match(decl);
    // The base is what stands before the first parenthesis, so "varchar (50)" gives the base
    // VARCHAR and, through the pattern, the length 50.
    const QString base = decl.section(QLatin1Char('('), 0, 0).trimmed();
    *size = 0;
    if (base.contains(QLatin1String("CHAR")) || base == QLatin1String("TEXT") || base == QLatin1String("MEMO")
        || base == QLatin1String("LONGTEXT") || base == QLatin1String("CLOB")) {
        // A length makes any of these a sized VarChar: TEXT(50) is VarChar of 50. Without one,
        // TEXT or MEMO becomes LongVarChar and a CHAR type stays VarChar, both with size 0,
        // meaning that no length was declared.
        if (length.hasMatch()) {
            *size = length.captured(1).toInt();
            return Field::VarChar;
        }
        return base.contains(QLatin1String("CHAR")) ? Field::VarChar : Field::LongVarChar;
    }
    if (base == QLatin1String("SMALLINT") || base == QLatin1String("SHORT")) {
        *size = 2;
        return Field::SmallInt;
    }
    if (base == QLatin1String("TINYINT") || base == QLatin1String("BYTE")) {
        *size = 1;
        return Field::TinyInt;
    }
    if (base == QLatin1String("BIT") || base == QLatin1String("YESNO") || base == QLatin1String("BOOLEAN")) {
        *size = 2;
        return Field::Boolean;
    }
    if (base.contains(QLatin1String("INT")) || base == QLatin1String("LONG") || base == QLatin1String("COUNTER")
        || base == QLatin1String("AUTOINCREMENT")) {
        *size = 4;
        return Field::Integer;
    }
    if (base == QLatin1String("REAL") || base == QLatin1String("DOUBLE") || base == QLatin1String("FLOAT")
        || base == QLatin1String("NUMERIC") || base == QLatin1String("DECIMAL") || base == QLatin1String("CURRENCY")
        || base.startsWith(QLatin1String("DOUBLE"))) {
        *size = 8;
        return Field::Double;
    }
    if (base == QLatin1String("DATE") || base == QLatin1String("DATETIME")) {
        *size = 8;
        return Field::Date;
    }
    return Field::VarChar;
}

// The few declared types of a database, each read once: a statement of many columns is
// described at every preparation.
int typeFromDeclared(const char *declared, int *size)
{
    // One cache per thread, so no lock is needed. The key is a copy of the declared text, since
    // SQLite's own string does not outlive the statement.
    thread_local QHash<QByteArray, std::pair<int, int>> known;
    const QByteArray key(declared);
    auto found = known.constFind(key);
    if (found == known.constEnd()) {
        int definedSize = 0;
        const int type = typeFromDeclaredText(QString::fromUtf8(key), &definedSize);
        found = known.insert(key, {type, definedSize});
    }
    *size = found->second;
    return found->first;
}

// Quotes a name for use in SQL text. SQLite has no escape for a closing bracket inside [..], so a
// name holding one is refused; otherwise it would end the quoting early.
QString bracket(const QString &name)
{
    if (name.contains(QLatin1Char(']')))
        invalidCall(QStringLiteral("Nome non valido: ") + name);
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Positions count from 1, as SQLite's do. Texts and blobs are bound with SQLITE_TRANSIENT because
// their buffers are locals that die on return, before the statement is stepped.
void bindValue(sqlite3_stmt *stmt, int position, const KvValue &value)
{
    if (!value.hasValue()) {
        sqlite3_bind_null(stmt, position);
        return;
    }
    const QVariant &v = value.variant();
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, position, v.toBool() ? 1 : 0);
        break;
    // The commonest types are read in place, without QVariant's conversion.
    case QMetaType::Int:
        sqlite3_bind_int64(stmt, position, *static_cast<const int *>(v.constData()));
        break;
    // Reading constData through a cast is valid just because the case label has proved the stored
    // type; a new type in this group needs its own exact cast.
    case QMetaType::LongLong:
        sqlite3_bind_int64(stmt, position, *static_cast<const qlonglong *>(v.constData()));
        break;
    case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::UChar:
        sqlite3_bind_int64(stmt, position, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(stmt, position, *static_cast<const double *>(v.constData()));
        break;
    case QMetaType::Float:
        sqlite3_bind_double(stmt, position, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        sqlite3_bind_blob(stmt, position, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QString: {
        // The file holds UTF-8: Qt's conversion is quicker than SQLite's own. A short text is
        // converted on the stack, as SQLite copies it anyway.
        const QString &text = *static_cast<const QString *>(v.constData());
        QStringEncoder toUtf8(QStringEncoder::Utf8);
        // requiredSpace is an upper bound for the encoded text, so appendToBuffer cannot overrun.
        // The true length comes from the end pointer it returns. Texts needing more than 512 bytes
        // move to the heap by themselves.
        QVarLengthArray<char, 512> utf8(toUtf8.requiredSpace(text.size()));
        const char *end = toUtf8.appendToBuffer(utf8.data(), text);
        sqlite3_bind_text(stmt, position, utf8.constData(), static_cast<int>(end - utf8.constData()), SQLITE_TRANSIENT);
        break;
    }
    // Whatever else the variant holds, a date for example, is stored as the text QVariant makes of
    // it. The length is given in bytes, two for each UTF-16 unit.
    default: {
        const QString text = v.toString();
        sqlite3_bind_text16(stmt, position, text.utf16(), static_cast<int>(text.size() * sizeof(char16_t)),
                            SQLITE_TRANSIENT);
        break;
    }
    }
}

} // namespace

namespace SqliteValues {
// Shared with Command: binds a value to a statement parameter.
void bind(sqlite3_stmt *stmt, int position, const KvValue &value)
{
    bindValue(stmt, position, value);
}
} // namespace SqliteValues

// The generation is read through m_connection, not through the parameter, which has been moved
// from by then. This works because m_connection is declared before m_generation, and members are
// initialised in the order of declaration.
Recordset::Recordset(std::shared_ptr<ConnectionState> connection, sqlite3_stmt *statement, const QString &sql)
    : m_connection(std::move(connection)), m_statement(statement), m_sql(sql), m_generation(m_connection->generation()),
      m_fields(this)
{
    describeColumns();
    // Every row is read now and the statement reset: a statement left part-way keeps the
    // files' shared lock across the event loop (a grid of many rows open, say), and then
    // another workstation can never commit, nor this one begin writing while it waits.
    fetchAll();
    // An expression column takes its type from the first row's value.
    for (Column &column : m_columns) {
        // Declared columns keep their declared type, and with no rows an expression column stays
        // VarChar.
        if (column.declared || m_rows.isEmpty())
            continue;
        // The pointer difference is the column's index. The types are changed in m_columns, this
        // recordset's own copy, so the description shared with other runs of the statement is not
        // touched.
        const KvValue &first = m_rows.first().at(&column - m_columns.data());
        const int typeId = first.variant().typeId();
        if (typeId == QMetaType::LongLong)
            column.type = Field::Integer;
        else if (typeId == QMetaType::Double)
            column.type = Field::Double;
    }
}

Recordset::~Recordset()
{
    Close();
}

int ResultColumns::preparationOf(sqlite3_stmt *statement)
{
    // The last argument, 0, leaves SQLite's counter as it is. Resetting it would make later
    // comparisons with a kept preparation number meaningless.
    return sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0);
}

void Recordset::describeColumns()
{
    // Kept columns count just while their preparation number equals the statement's present one.
    // After a new preparation even the number of columns may differ, so they are read afresh
    // below.
    if (auto kept = m_connection->keptColumns(m_statement);
        kept && kept->preparation == ResultColumns::preparationOf(m_statement)) {
        useColumns(std::move(kept));
        return;
    }
    auto described = std::make_shared<ResultColumns>();
    described->preparation = ResultColumns::preparationOf(m_statement);
    const int count = sqlite3_column_count(m_statement);
    const QStringList qualified = SqlPreprocessor::qualifiedSelectItems(m_sql);
    QHash<QString, int> seen;
    described->columns.resize(count);
    for (int i = 0; i < count; ++i) {
        Column &column = described->columns[i];
        column.name = QString::fromUtf8(sqlite3_column_name(m_statement, i));
        // Items and columns are paired by position, which holds only when their counts agree.
        // Otherwise every qualified name stays empty, and columns of the same name keep it.
        if (qualified.size() == count)
            column.qualifiedName = qualified.at(i);
        // SQLite gives no declared type for an expression. Such a column is marked undeclared and
        // starts as VarChar, until the constructor looks at the first row.
        const char *decl = sqlite3_column_decltype(m_statement, i);
        column.declared = decl != nullptr;
        column.type = decl ? typeFromDeclared(decl, &column.definedSize) : Field::VarChar;
        if (const char *db = sqlite3_column_database_name(m_statement, i))
            column.database = QString::fromUtf8(db);
        if (const char *table = sqlite3_column_table_name(m_statement, i))
            column.table = QString::fromUtf8(table);
        // The origin is the column's real name in its table, even where the select list gave it an
        // alias. Update builds its SQL from it and finds the key columns by it.
        if (const char *origin = sqlite3_column_origin_name(m_statement, i))
            column.origin = QString::fromUtf8(origin);
        seen[column.name.toLower()] += 1;
    }
    // Two columns of the same name are told apart by the qualified form the select list wrote.
    for (Column &column : described->columns)
        if (seen.value(column.name.toLower()) > 1 && !column.qualifiedName.isEmpty())
            column.name = column.qualifiedName;
    // The first column of a name wins, and a name before a qualified name.
    QHash<QString, int> byQualifiedName;
    // Going backwards lets the lowest index win, since insert replaces an earlier entry: with
    // columns 0 and 2 both named ID, "id" is first set to 2 and then to 0.
    for (int i = count - 1; i >= 0; --i) {
        const Column &column = described->columns.at(i);
        described->byName.insert(column.name.toCaseFolded(), i);
        if (!column.qualifiedName.isEmpty())
            byQualifiedName.insert(column.qualifiedName.toCaseFolded(), i);
    }
    for (auto it = byQualifiedName.cbegin(); it != byQualifiedName.cend(); ++it)
        if (!described->byName.contains(it.key()))
            described->byName.insert(it.key(), it.value());
    // From here on the description is shared with later runs of the statement, so it must be
    // complete by now and stay unchanged.
    m_connection->keepColumns(m_statement, described);
    useColumns(std::move(described));
}

void Recordset::useColumns(std::shared_ptr<const ResultColumns> described)
{
    m_described = std::move(described);
    // A copy, because the constructor may refine the types of expression columns for this result
    // alone.
    m_columns = m_described->columns;
    const int count = m_columns.size();
    // Clearing destroys the Field objects, and a reference to one would dangle. Both calls, the
    // first description and the one after a new preparation, come while the constructor runs,
    // before a caller can hold a Field.
    m_fields.m_fields.clear();
    m_fields.m_fields.reserve(count);
    for (int i = 0; i < count; ++i)
        m_fields.m_fields.emplace_back(this, i);
}

// Appends the next row to m_rows and answers true, or finishes the statement and answers false.
// After the end, or after a failure, m_done makes each further call answer false at once.
bool Recordset::fetchRow()
{
    if (m_done || !m_statement)
        return false;
    const int rc = m_connection->step(m_statement);
    // The first step prepares the statement again when another process changed the tables
    // since it was prepared or last run: its columns are then read again, before any value.
    if (!m_stepped) {
        m_stepped = true;
        if (m_described->preparation != ResultColumns::preparationOf(m_statement))
            describeColumns();
    }
    if (rc == SQLITE_ROW) {
        // The row is sized after the check above, as describing the columns again may have changed
        // their number.
        QVector<KvValue> row(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i) {
            switch (sqlite3_column_type(m_statement, i)) {
            case SQLITE_INTEGER: {
                const qint64 number = sqlite3_column_int64(m_statement, i);
                // In a column declared as BIT, YESNO or BOOLEAN any number but zero reads as true,
                // so both 1 and -1 do.
                row[i] = m_columns.at(i).type == Field::Boolean ? KvValue(number != 0) : KvValue(number);
                break;
            }
            case SQLITE_FLOAT:
                row[i] = KvValue(sqlite3_column_double(m_statement, i));
                break;
            case SQLITE_TEXT:
                row[i] = KvValue(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, i)),
                                                   sqlite3_column_bytes(m_statement, i)));
                break;
            case SQLITE_BLOB:
                row[i] = KvValue(QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, i)),
                                                     sqlite3_column_bytes(m_statement, i))));
                break;
            default:
                row[i] = KvValue::null();
                break;
            }
        }
        m_rows.append(row);
        return true;
    }
    m_done = true;
    sqlite3_stmt *done = m_statement;
    // The member is cleared before anything can throw, so Close cannot release the same statement
    // a second time. From here the local pointer alone owns it, and each path below gives it back
    // once.
    m_statement = nullptr;
    if (rc != SQLITE_DONE) {
        // The failure is read from the connection before the statement goes back.
        try {
            m_connection->failFromHandle();
        } catch (...) {
            m_connection->release(done);
            throw;
        }
    }
    m_connection->release(done);
    return false;
}

void Recordset::fetchAll()
{
    while (fetchRow()) {
    }
}

// The constructor has already read to the end, so a call on a finished recordset adds nothing and
// answers 0.
int Recordset::fetchMore(int rows)
{
    requireOpen();
    int fetched = 0;
    while (fetched < rows && fetchRow())
        ++fetched;
    return fetched;
}

// Reads on just as far as the position asks. A negative position, the place before the first row,
// never has a row.
bool Recordset::hasRow(int position)
{
    if (position < 0)
        return false;
    while (position >= m_rows.size() && fetchRow()) {
    }
    return position < m_rows.size();
}

void Recordset::requireOpen() const
{
    // The generation is compared as well as isOpen: a connection that is open again under another
    // generation is not the one these rows came from.
    if (m_closed || !m_connection->isOpen() || m_connection->generation() != m_generation)
        invalidCall(QStringLiteral("Operazione non consentita se l'oggetto è chiuso."));
}

void Recordset::requireCurrent()
{
    requireOpen();
    // A row being added passes without a row at m_position, so fields can be set in an empty
    // result after AddNew.
    if (!m_adding && !hasRow(m_position))
        invalidCall(QStringLiteral("BOF o EOF è True oppure il record corrente è stato eliminato."));
}

bool Recordset::eof()
{
    requireOpen();
    // The second test keeps the place before the first row from counting as EOF. With three rows,
    // position 3 is EOF while position -1 is BOF.
    return !hasRow(m_position) && m_position >= 0;
}

bool Recordset::bof()
{
    requireOpen();
    // An empty result stands at position 0 without a row there, so BOF and EOF are both true.
    return m_position < 0 || (m_position == 0 && !hasRow(0));
}

void Recordset::MoveFirst()
{
    requireOpen();
    m_adding = false;
    // Every move drops the fields set since the last Update without writing them, and gives up a
    // row being added.
    m_edit = Edit();
    m_position = 0;
}

void Recordset::MoveNext()
{
    requireOpen();
    // Only EOF stops it: from BOF it comes to the first row.
    if (!m_adding && eof())
        invalidCall(QStringLiteral("BOF o EOF è True oppure il record corrente è stato eliminato."));
    m_adding = false;
    m_edit = Edit();
    ++m_position;
}

void Recordset::MovePrevious()
{
    requireOpen();
    if (!m_adding && bof())
        invalidCall(QStringLiteral("BOF o EOF è True oppure il record corrente è stato eliminato."));
    m_adding = false;
    m_edit = Edit();
    --m_position;
}

void Recordset::MoveLast()
{
    requireOpen();
    fetchAll();
    m_adding = false;
    m_edit = Edit();
    // An empty result goes to 0 rather than -1, which keeps BOF and EOF both true for it.
    m_position = m_rows.isEmpty() ? 0 : m_rows.size() - 1;
}

int Recordset::recordCount()
{
    requireOpen();
    fetchAll();
    return m_rows.size();
}

int Recordset::bookmark()
{
    requireCurrent();
    return m_position + 1;
}

void Recordset::setBookmark(int bookmark)
{
    requireOpen();
    // The test comes before any change, so a bad bookmark leaves the position and the pending edit
    // as they were. Bookmark 1 is row 0; bookmark 0 asks for row -1 and is refused.
    if (!hasRow(bookmark - 1))
        invalidCall(QStringLiteral("Il segnalibro non è valido."));
    m_adding = false;
    m_edit = Edit();
    m_position = bookmark - 1;
}

KvValue Recordset::currentValue(int column)
{
    requireCurrent();
    // A pending edit hides the stored value. In a row being added, a field not yet set reads as
    // Null.
    const auto edited = m_edit.values.constFind(column);
    if (edited != m_edit.values.constEnd())
        return edited.value();
    return m_adding ? KvValue::null() : m_rows.at(m_position).at(column);
}

void Recordset::setCurrentValue(int column, const KvValue &value)
{
    requireCurrent();
    // The value waits in m_edit and m_rows is left alone until Update, which still needs the old
    // key values kept there.
    m_edit.values.insert(column, value);
}

// Answers -1 for an unknown name. The lookup folds case just as describeColumns did when it filled
// the map; the two must agree.
int Recordset::findColumn(const QString &name) const
{
    return m_described->byName.value(name.toCaseFolded(), -1);
}

// Names the one table the columns come from and sets its database, or throws. Expression columns
// have no table and are passed over. Tables of the same name in two attached databases count as
// different.
QString Recordset::tableOfEdit(QString *database) const
{
    QString table;
    for (const Column &column : m_columns) {
        if (column.table.isEmpty())
            continue;
        if (table.isEmpty()) {
            table = column.table;
            *database = column.database;
        } else if (column.table.compare(table, Qt::CaseInsensitive) != 0
                   || column.database.compare(*database, Qt::CaseInsensitive) != 0) {
            invalidCall(QStringLiteral("Il recordset legge più tabelle e non può essere aggiornato."));
        }
    }
    if (table.isEmpty())
        invalidCall(QStringLiteral("Il recordset non legge una tabella e non può essere aggiornato."));
    return table;
}

void Recordset::AddNew()
{
    requireOpen();
    QString database;
    // Called for its check alone: a result that cannot be updated is refused here, before the
    // recordset enters the adding state.
    tableOfEdit(&database);
    m_adding = true;
    m_edit = Edit();
}

void Recordset::Update()
{
    requireCurrent();
    // With no field set nothing is written, and an AddNew left empty is simply given up.
    if (m_edit.values.isEmpty()) {
        m_adding = false;
        return;
    }
    QString database;
    const QString table = tableOfEdit(&database);
    const QString qualifiedTable = bracket(database) + QLatin1Char('.') + bracket(table);

    // The key columns of the table, in key order; a row is found only by all of them.
    QStringList keyColumns;
    bool integerKey = false;
    {
        QMap<int, QString> byOrder;
        sqlite3_stmt *info = m_connection->prepare(QStringLiteral("PRAGMA %1.table_info(%2)").arg(bracket(database), bracket(table)));
        while (m_connection->step(info) == SQLITE_ROW) {
            if (const int order = sqlite3_column_int(info, 5); order > 0) {
                byOrder.insert(order, QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info, 1))));
                integerKey = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info, 2)))
                                 .compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
            }
        }
        // This statement came from prepare and is finalized here; the one from acquire below goes
        // back through release instead.
        sqlite3_finalize(info);
        keyColumns = byOrder.values();
        // Only a single key column declared exactly INTEGER stands for the rowid. In a key of
        // several columns the flag holds just what the last one read said, so it is cleared here.
        integerKey = integerKey && keyColumns.size() == 1;
    }
    // Runs parallel to keyColumns, with -1 for a key column the SELECT did not read. The WHERE
    // marks and their bound values rely on this shared order.
    QList<int> keyIndexes;
    for (const QString &key : keyColumns) {
        int keyIndex = -1;
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns.at(i).origin.compare(key, Qt::CaseInsensitive) == 0)
                keyIndex = i;
        keyIndexes << keyIndex;
    }
    // An INSERT can do without the key, but an UPDATE lacking part of it could reach more rows
    // than the current one.
    if (!m_adding && (keyColumns.isEmpty() || keyIndexes.contains(-1)))
        invalidCall(QStringLiteral("Il recordset non contiene la chiave della tabella e non può essere aggiornato."));

    QList<int> changed = m_edit.values.keys();
    // A hash gives its keys in no fixed order. Sorting makes the same set of fields give the same
    // SQL text each time.
    std::sort(changed.begin(), changed.end());
    QStringList names;
    for (int column : changed) {
        // Checked before the statement is acquired, so this throw leaves nothing to release.
        if (m_columns.at(column).origin.isEmpty())
            invalidCall(QStringLiteral("Il campo non è una colonna della tabella: ") + m_columns.at(column).name);
        names << bracket(m_columns.at(column).origin);
    }

    QString sql;
    if (m_adding) {
        QStringList marks;
        for (int i = 0; i < changed.size(); ++i)
            marks << QStringLiteral("?");
        // The arguments are filled in by one arg call, so a name that itself holds "%2" is not
        // taken for a place marker, as it could be in chained calls.
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(qualifiedTable, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    } else {
        QStringList where;
        for (const QString &key : keyColumns)
            where << bracket(key) + QStringLiteral(" = ?");
        // The join puts " = ?, " between names and the pattern adds the last mark: fields A and B
        // with key ID give SET [A] = ?, [B] = ? WHERE [ID] = ?.
        sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                  .arg(qualifiedTable, names.join(QStringLiteral(" = ?, ")), where.join(QStringLiteral(" AND ")));
    }
    sqlite3_stmt *stmt = m_connection->acquire(sql);
    // Binding must follow the marks in the text: the changed fields first, then the key values.
    int position = 1;
    for (int column : changed)
        bindValue(stmt, position++, m_edit.values.value(column));
    // The key values come from m_rows, not from the edit, so a row whose key is being changed is
    // still found by its old key.
    if (!m_adding)
        for (int keyIndex : keyIndexes)
            bindValue(stmt, position++, m_rows.at(m_position).at(keyIndex));
    const int rc = m_connection->step(stmt);
    if (rc != SQLITE_DONE) {
        try {
            m_connection->failFromHandle(sql);
        } catch (...) {
            m_connection->release(stmt);
            throw;
        }
    }
    // Read straight after the step, since another writing statement on the same connection would
    // replace SQLite's count.
    m_connection->setLastChanges(sqlite3_changes(m_connection->handle()));
    m_connection->release(stmt);

    // The row as written becomes part of the result.
    if (m_adding) {
        // The new row must come after the rows of the result, so these have to be complete before
        // it is appended.
        fetchAll();
        // Fields that were not set stay Null in the kept row, as the table is not read again after
        // the INSERT.
        QVector<KvValue> row(m_columns.size(), KvValue::null());
        for (int column : changed)
            row[column] = m_edit.values.value(column);
        // A single INTEGER key is the rowid: the new row's key is the one SQLite gave it.
        if (integerKey && keyIndexes.first() >= 0 && !m_edit.values.contains(keyIndexes.first()))
            row[keyIndexes.first()] = KvValue(static_cast<qint64>(sqlite3_last_insert_rowid(m_connection->handle())));
        m_rows.append(row);
        m_position = m_rows.size() - 1;
    } else {
        for (int column : changed)
            m_rows[m_position][column] = m_edit.values.value(column);
    }
    // Reached only after a successful write. When Update throws, the edit and the adding state
    // remain, so the caller can correct a field and call it again.
    m_adding = false;
    m_edit = Edit();
}

// May be called more than once, and the destructor does so after an explicit call: a released
// statement is forgotten, so it is not given back twice.
void Recordset::Close()
{
    if (m_statement) {
        m_connection->release(m_statement);
        m_statement = nullptr;
    }
    m_closed = true;
}
