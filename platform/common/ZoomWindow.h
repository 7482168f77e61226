#pragma once

#include "platform/data/KvValue.h"

#include <QDialog>
#include <QTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <utility>

class DatabaseManager;
class QLineEdit;
class QTableView;
class RecordsetModel;

// A modal pick list over a table or a SELECT: the rows are read as the list needs them,
// typing narrows them to those holding the typed text in any shown column (without regard
// to case or accents), and Enter or a double click picks the current row. The columns share
// the list's width and each keeps room for its heading.
class ZoomWindow : public QDialog
{
    Q_OBJECT
public:
    enum ColumnKind { Description = 0, Code = 2 };

    // Runs the window in place of the modal loop (tests pick rows through it).
    using Runner = std::function<void(ZoomWindow &)>;
    static void setRunner(Runner runner);

    explicit ZoomWindow(QWidget *parent = nullptr);
    ~ZoomWindow() override;

    // A column name as a heading: "CodiceFiscale" reads "Codice fiscale".
    static QString heading(const QString &name);

    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }
    // The program's manager unless set.
    void setDatabaseManager(DatabaseManager *manager) { m_manager = manager; }
    const QString &tableName() const { return m_tableName; }
    void setTableName(const QString &table) { m_tableName = table; }
    const QString &filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }
    // A whole SELECT listed instead of the table.
    const QString &sqlText() const { return m_sqlText; }
    void setSqlText(const QString &sql) { m_sqlText = sql; }
    // A column unique in every row: the list is then read by page in its order, as it is shown.
    void setKeyField(const QString &field) { m_keyField = field; }

    // An empty table is the window's table, an empty field the name; an empty caption, or
    // one that repeats the name or field, is the name made readable (heading); a width of 0
    // or less (twips) hides the column, a larger one is its share of the list's width. The
    // kind, the default value and the last three values are kept by callers for their own
    // use and ignored.
    void AddColumn(const QString &name, const QString &table = QString(), const QString &field = QString(),
                   const KvValue &defaultValue = KvValue(), int kind = Description, int width = 1500,
                   const QString &caption = QString(), const KvValue & = KvValue(), const KvValue & = KvValue(),
                   const KvValue & = KvValue());

    // Lists the rows and waits for a pick; a statement that fails is thrown.
    void Show();
    bool selected() const { return m_selected; }
    // The picked row's value of an added column (1-based), or of any query column by
    // name; Empty when nothing was picked or there is no such column.
    KvValue SelectedFields(int position) const;
    KvValue SelectedFields(const QString &name) const;
    // The picked row: every query column by its lower-case name.
    const QHash<QString, KvValue> &selectedRow() const { return m_selectedRow; }

    QLineEdit *searchBox() const { return m_search; }
    QTableView *list() const { return m_list; }

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Column
    {
        QString name, table, field, caption;
        KvValue defaultValue;
        int kind = Description;
        int width = 0;
    };

    void requery();
    void showColumns();
    void fitColumns();
    void fitRows(bool wrapped);
    int queryColumn(const QString &field) const;
    QStringList searchFields() const;

    DatabaseManager *m_manager = nullptr;
    QString m_tableName, m_filter, m_sqlText;
    QList<Column> m_columns;
    QStringList m_queryColumns;   // lower-case names of the last query's columns
    struct Shown
    {
        int index = 0;      // query column
        int designed = 0;   // the caller's width, as a proportion
        int values = 0;     // room for the widest value of the rows read
    };
    QList<Shown> m_shown;
    QLineEdit *m_search = nullptr;
    QTableView *m_list = nullptr;
    RecordsetModel *m_model = nullptr;
    bool m_selected = false;
    // Rows were sized to wrapped values and must return to one line when the values fit again.
    bool m_rowsWrapped = false;
    int m_oneLine = 0;        // a row's height on one line
    int m_fittedWidth = -1;   // the list's width the columns were fitted to
    QTimer m_fitTimer;
    QTimer m_countTimer;
    QString m_keyField;
    QHash<QString, KvValue> m_selectedRow;
    QList<KvValue> m_selectedColumns;
};
