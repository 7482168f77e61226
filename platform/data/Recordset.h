#pragma once

#include "platform/data/Field.h"
#include "platform/data/KvValue.h"
#include "platform/data/ResultColumns.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <memory>

class ConnectionState;
struct sqlite3_stmt;

// A scrollable result of one SELECT. Its rows are all read when it opens and kept, so that
// bookmarks and backward moves work without reading a large list twice, and no statement
// keeps the files locked for reading while the recordset stays open.
class Recordset
{
public:
    Recordset(std::shared_ptr<ConnectionState> connection, sqlite3_stmt *statement, const QString &sql);
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    bool eof();
    bool bof();
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    // Fetches every row.
    int recordCount();
    // 1-based ordinal of the current row.
    int bookmark();
    void setBookmark(int bookmark);

    Fields &fields() { return m_fields; }
    Field &field(const QString &name) { return m_fields.item(name); }
    Field &field(int index) { return m_fields.item(index); }
    // Shorthand for field(name).value().
    KvValue value(const QString &name) { return m_fields.item(name).value(); }

    // A new row, written by Update; the recordset must read one table.
    void AddNew();
    // Writes the changed fields of the current row to its table, found by its key column.
    void Update();
    void Close();

    // Row access for views that show the result without moving the current row.
    int fetchedCount() const { return m_rows.size(); }
    bool allFetched() const { return m_done; }
    // Reads up to rows further rows; answers how many arrived.
    int fetchMore(int rows);
    // 0-based row and column of the rows fetched so far.
    KvValue valueAt(int row, int column) const { return m_rows.at(row).at(column); }
    int columnCount() const { return m_columns.size(); }
    // The columns as the prepared statement gave them: every run of a kept statement shares them.
    const std::shared_ptr<const ResultColumns> &columns() const { return m_described; }

    bool isOpen() const { return m_statement != nullptr || m_done; }

private:
    friend class Field;
    friend class Fields;

    using Column = ResultColumns::Column;
    struct Edit
    {
        QHash<int, KvValue> values;
        QHash<int, int> chunkOffsets;
        QHash<int, bool> chunked;
    };

    // The columns kept with the statement, or read from it when none are kept or SQLite has
    // prepared it again since they were read.
    void describeColumns();
    void useColumns(std::shared_ptr<const ResultColumns> described);
    bool fetchRow();
    void fetchAll();
    bool hasRow(int position);
    void requireOpen() const;
    void requireCurrent();
    KvValue currentValue(int column);
    void setCurrentValue(int column, const KvValue &value);
    int findColumn(const QString &name) const;
    QString tableOfEdit(QString *database) const;

    std::shared_ptr<ConnectionState> m_connection;
    sqlite3_stmt *m_statement;
    QString m_sql;
    std::shared_ptr<const ResultColumns> m_described;   // as the statement gave them
    bool m_stepped = false;
    quint64 m_generation;
    bool m_done = false;
    bool m_closed = false;
    QVector<Column> m_columns;
    QVector<QVector<KvValue>> m_rows;
    int m_position = 0;        // -1 before the first row, m_rows.size() past the last
    bool m_adding = false;
    QVector<KvValue> m_newRow;
    Edit m_edit;
    Fields m_fields;
};
