#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class IFormGridable;
class IGridClass;
class Navigator;
#include "platform/controls/PagedRows.h"
#include "platform/data/KvValue.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

// What the navigator hands a grid form: its class, its rows and the actions on them.
class GridBase : public QObject
{
    Q_OBJECT
public:
    // Takes ownership of the class object.
    GridBase(Navigator *navigator, IGridClass *gridClass, QObject *classObject, IFormGridable *gridForm,
             QWidget *form);
    ~GridBase() override;

    IGridClass *gridClass() const { return m_class; }
    QWidget *form() const { return m_form; }

    bool NewRecord();
    bool ModifyRecord();
    bool DeleteRecord();
    int selectedCount() const;
    int recordCount() const;
    // 0-based column of a field, hidden columns counted; -1 when none.
    int ColumnIndex(const QString &fieldName) const;
    void Refresh();
    // "" runs the last statement again; any other text becomes the grid's statement.
    void Requery(const QString &text = QString());
    // Drops the filter and the filter row and runs the class's statement again.
    void Reset();
    void setDefaultAction(const QString &methodName) { m_defaultAction = methodName; }
    QString defaultAction() const { return m_defaultAction; }
    void FormClosing();
    // The form's own conditions (a period it shows, say), put into every statement the
    // grid runs: its requeries, its filter's and its reset's alike.
    void setStatementConditions(std::function<QString(const QString &)> conditions) { m_conditions = std::move(conditions); }

    // The grid's rows in their present order, filter row included, read by page.
    std::shared_ptr<PagedRows> rows() const;
    // Every row of the grid's statement, read or not, the named columns of each in the
    // grid's order; visit answers false to stop.
    void forEachRow(const QStringList &columns, const std::function<bool(const QVector<KvValue> &)> &visit) const;
    QString statement() const { return m_statement; }
    QString filterText() const { return m_filterText; }
    // Whether rows are held back: a filter page's condition or a text of the filter row.
    bool filtered() const;

    // Used by the navigator.
    void start();
    void applyFilter(const QString &filterText);
    void clearFilter();
    void toggleFilterRow();
    // Copies the current row into the class's fields and the matching parameters.
    bool fillFromCurrentRow();
    void runDefaultAction();
    // A click on a column header, where the class allows sorting; addToSort keeps the
    // columns sorted before (Shift, with multiple sorting allowed).
    void sortByColumn(int column, bool addToSort);

signals:
    void BeforeQueryGrid();

signals:
    // A filter was applied or dropped.
    void filterStateChanged();

private:
    void query(const QString &statement);
    QString sortCondition() const;
    // The class's unique column that breaks ties of the grid's order; "" reads the rows whole.
    QString keyField() const;
    // Whether the class's rows sharing the leading terms of its order's index are few, so
    // that a page may sort them ("SortInBlocks").
    bool sortInBlocks() const;
    // How a statement's rows are read, found from its text alone: kept while the grid runs
    // the same statement again (a requery), so that it is not taken apart again.
    struct Arm
    {
        QString statement;
        QVector<PagedRows::Term> order;   // columns of its result
        bool grouped = false;             // read by the grouping's own terms
        PagedRows::Grouped parts;
        QVector<PagedRows::Term> keys;
        bool paged = true;                // false: a grouping that its order cannot page
        // How the planner serves it, found at its first read and followed at every requery.
        std::shared_ptr<PagedRows::Choice> choice = std::make_shared<PagedRows::Choice>();
    };
    struct Reading
    {
        enum Kind { Whole, Single, Numbered, Merged };
        Kind kind = Whole;
        QString statement;   // as run
        QString key;         // the class's unique column
        QString unordered;   // a compound without its order, for its filtered forms
        QVector<PagedRows::Term> order;
        std::vector<Arm> arms;   // in the order they are read
    };
    static Reading reading(const QString &statement, const QString &key);
    static Reading mergedReading(Reading reading, const QStringList &arms);
    static Arm arm(const QString &statement, const QVector<PagedRows::Term> &order);
    // The rows of a statement: by page where its order and its key allow, else whole.
    std::shared_ptr<PagedRows> readRows(const AdoConnection &connection, const QString &statement);
    // An arm's rows by page; null for a grouping that its order cannot page.
    std::shared_ptr<PagedRows> readArm(const AdoConnection &connection, const Arm &arm, const QString &key) const;

    Navigator *m_navigator;
    IGridClass *m_class;
    std::unique_ptr<QObject> m_classObject;
    IFormGridable *m_gridForm;
    QPointer<QWidget> m_form;
    std::shared_ptr<PagedRows> m_rows;   // the statement's rows, before the filter row
    QString m_statement;      // what the grid ran last
    Reading m_reading;        // how the statement last run is read
    QString m_classCommand;   // the class's own statement
    QString m_command;        // the statement a Requery with text set
    QString m_filterText;
    QString m_defaultAction;
    std::function<QString(const QString &)> m_conditions;
};
