#pragma once

#include "platform/common/DataFields.h"
#include "platform/data/KvValue.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class DatabaseConnection;
class KvError;

// One row of a table bound to a form's controls: Read and AddNew move column to
// control, Save moves control to column and writes an insert or an update of the
// changed columns. Values from outside always travel as bound parameters.
class TableRecord : public QObject
{
    Q_OBJECT
public:
    // What the navigator tells the records of the form it drives: the table behind a
    // cache name ("" when the name is none), and the key fields it positioned.
    struct NavigatorLink
    {
        std::function<QString(const QString &cacheName)> cacheTable;
        std::function<const DataFields *()> formKeys;
    };
    static void setNavigatorLink(NavigatorLink link);

    explicit TableRecord(QObject *parent = nullptr);
    ~TableRecord() override;

    // A table or a cache name; builds one field per column and finds the key.
    const QString &tableName() const { return m_tableName; }
    void setTableName(const QString &name);
    // The table read and written instead, the fields kept.
    const QString &sourceTable() const { return m_sourceTable; }
    void setSourceTable(const QString &table) { m_sourceTable = table; }
    // The general database's view unless set.
    DatabaseConnection &connection() const;
    void setConnection(DatabaseConnection &connection) { m_connection = &connection; }
    DataFields &fields() { return m_fields; }
    // The name the operator knows the row by, at the head of the record's failures; unset,
    // the caption of the form of its controls, else the table's name.
    void setCaption(const QString &caption) { m_caption = caption; }
    QString caption() const;
    // What became of a row that is no longer in its table, told in place of "deleted by
    // another workstation" when it answers a text (another workstation registered it).
    void setRigaScomparsa(std::function<QString(const KvValue &key)> explain) { m_rigaScomparsa = std::move(explain); }
    // The key column ("" when the table has no single-column primary key).
    const QString &keyName() const { return m_keyName; }

    // A new empty row: texts "", numbers 0, the key Empty; bound controls emptied.
    void AddNew(bool = false);
    // Reads the row of the key field's value (when Empty, of the key the navigator
    // positioned). Found: values set, controls shown, then AssignValueToControl; not
    // found: False, the values unchanged, and the record refuses to save until AddNew.
    // Inside a transaction the row is read under the transaction's write lock, which
    // the first level takes (BEGIN IMMEDIATE).
    bool Read(bool lock = false);
    // Inserts after AddNew (or on a record never read), else updates the changed
    // columns; nothing changed runs nothing, but a row deleted meanwhile is refused all
    // the same. False after a failure, which is reported;
    // after a Read that found no row, False and nothing written: the row it stands for
    // is gone, and is never made again as a new one.
    bool Save();
    // The current values are written by the next Save, every column of them, as an update
    // of the row of that key: for a new record whose row has just been made by other code.
    void SaveAsUpdateOf(const KvValue &key);
    // The last Save was rolled back with its transaction: the record is again as before
    // it, so that the next Save writes the same insert or update.
    void UndoSave();
    // False when the row read (or saved) is no longer in its table: another workstation
    // deleted it. True for a new record.
    bool Exists();
    // Deletes the row read; False after a failure, which is reported.
    bool Delete();
    // The statement the last Save ran; "" when it ran none.
    const QString &lastSql() const { return m_lastSql; }
    // "SELECT * FROM table WHERE key = value" and the INSERT of the current values,
    // with the values written as SQL literals.
    QString selectText();
    QString insertStatement();
    // A bound control differs from the row read, or from the empty row after AddNew.
    bool changed();
    // The columns whose values (controls collected, unbound fields as set) differ from
    // the row read: what the next Save of an existing row would write. Every column
    // for a new row.
    QStringList changedColumns();
    // Rewrites every bound control from the values.
    void ShowValues();
    // Releases the controls.
    void Close();

signals:
    // Read has filled the controls.
    void AssignValueToControl();

private:
    // Missing: a Read found no row.
    enum class State { New, Existing, Missing };

    QString physicalTable() const;
    bool isNumeric(const DataField &field) const;
    // A value as the column stores it: "" and 0 for the empty states, numbers parsed.
    KvValue stored(const DataField &field, const KvValue &value) const;
    KvValue controlValue(const DataField &field) const;
    void showValue(const DataField &field) const;
    // Moves every bound control's value into its field.
    void collect();
    KvValue currentKey() const;
    QString literal(const DataField &field, const KvValue &value) const;
    static bool same(const KvValue &a, const KvValue &b);
    bool report(const KvError &error, const QString &procedure);
    KvError rigaEliminata() const;

    QString m_tableName, m_sourceTable, m_caption;
    std::function<QString(const KvValue &key)> m_rigaScomparsa;
    QString m_table;   // the table the name stands for
    DatabaseConnection *m_connection = nullptr;
    DataFields m_fields;
    QString m_keyName;
    bool m_identityKey = false;
    State m_state = State::New;
    QHash<QString, KvValue> m_original;   // lower-case field name -> stored value of the row read
    KvValue m_originalKey;
    QString m_lastSql;
    bool m_writeAll = false;   // the next update writes every column
    struct BeforeSave
    {
        State state = State::New;
        QHash<QString, KvValue> original;
        KvValue originalKey;
        bool writeAll = false;
    } m_beforeSave;
};
