/*
 * Runs a grid's statement, keeps its rows and sort in step with the grid control, and acts on the
 * current row. start() takes columns and statement from the class; later changes of sort, filter
 * or text rebuild the statement from m_command through GridQuery::build() and pass it to query().
 * That adds the form's conditions and lets readRows() fetch the rows, by page where order and key
 * allow, otherwise whole. The sort lives in the class's extended properties, not in a member.
 * start() has to run first, because it sets m_command and the first m_statement.
 */
#include "platform/navigator/GridBase.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DataFields.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/FilterHeader.h"
#include "platform/controls/PagedRows.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/GridQuery.h"
#include "platform/navigator/IFormGridable.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"

#include <QApplication>
#include <QHeaderView>
#include <QMetaMethod>
#include <algorithm>

namespace {

const QString kSource = QStringLiteral("Navigator.GridBase");

int gridAlignment(int fieldAlignment)
{
    // The field list says 0 left, 1 centre, 2 right; the grid 0 left, 1 right, 2 centre.
    switch (fieldAlignment) {
    case DataField::Centre: return GridColumn::Centre;
    case DataField::Right: return GridColumn::Right;
    default: return GridColumn::Left;
    }
}

} // namespace

// Calls go through the raw m_class, while m_classObject owns the object and deletes it with this
// one, so pointers from gridClass() must not be kept longer.
GridBase::GridBase(Navigator *navigator, IGridClass *gridClass, QObject *classObject, IFormGridable *gridForm,
                   QWidget *form)
    : m_navigator(navigator), m_class(gridClass), m_classObject(classObject), m_gridForm(gridForm), m_form(form)
{
}

GridBase::~GridBase() = default;

namespace {

// Null when there is no grid form or its control is not a DataGrid. Callers test for that;
// statements still run then, and the rows are kept in m_rows alone.
DataGrid *controlOf(IFormGridable *form)
{
    return form ? qobject_cast<DataGrid *>(form->controlGrid()) : nullptr;
}

} // namespace

void GridBase::start()
{
    m_class->formName();
    m_class->buttonsVisible();
    DataFields *fields = m_class->fieldsClass();
    // Kept apart from m_command because query() writes the statement it ran back into the class;
    // Reset() returns to this copy.
    m_classCommand = m_class->sqlCommand();
    m_command = m_classCommand;
    if (DataGrid *grid = controlOf(m_gridForm)) {
        QVector<GridColumn> columns;
        if (fields) {
            for (const DataField &field : *fields) {
                GridColumn column;
                column.caption = field.caption();
                column.dataField = field.sourceField();
                column.width = field.width();
                column.type = field.type();
                column.alignment = gridAlignment(field.alignment());
                for (int i = 1; i <= field.valueList().count(); ++i) {
                    const ValueListItem &item = field.valueList().item(i);
                    column.valueItems.append({item.value().toString().trimmed(), item.text(), item.picture()});
                }
                column.translate = field.translateValues();
                column.showUnlisted = field.showUnlisted();
                columns.append(column);
            }
        }
        grid->setColumns(columns);
        connect(grid, &DataGrid::DefaultAction, this, &GridBase::runDefaultAction, Qt::UniqueConnection);
        if (auto *header = qobject_cast<FilterHeader *>(grid->horizontalHeader()))
            connect(header, &FilterHeader::filterChanged, this, &GridBase::filterStateChanged, Qt::UniqueConnection);
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int section) { sortByColumn(section, QApplication::keyboardModifiers() & Qt::ShiftModifier); });
    }
    query(GridQuery::build(m_command, m_filterText, sortCondition()));
}

// Read afresh at each use, so a sort that sortByColumn() stores takes effect at the next build;
// empty when the property is missing.
QString GridBase::sortCondition() const
{
    const std::shared_ptr<ParameterCollection> properties = m_class->extendedProperties();
    if (!properties || !properties->contains(QStringLiteral("SortCondition")))
        return QString();
    return properties->item(QStringLiteral("SortCondition")).value().toString();
}

QString GridBase::keyField() const
{
    const std::shared_ptr<ParameterCollection> properties = m_class->extendedProperties();
    if (!properties || !properties->contains(QStringLiteral("KeyField")))
        return QString();
    return properties->item(QStringLiteral("KeyField")).value().toString().trimmed();
}

bool GridBase::sortInBlocks() const
{
    const std::shared_ptr<ParameterCollection> properties = m_class->extendedProperties();
    return properties && properties->contains(QStringLiteral("SortInBlocks"))
           && properties->item(QStringLiteral("SortInBlocks")).value().toBool();
}

// The grid's own row set wins because it follows the filter row. m_rows answers when there is no
// grid or the grid holds no rows.
std::shared_ptr<PagedRows> GridBase::rows() const
{
    if (DataGrid *grid = controlOf(m_gridForm); grid && grid->rows())
        return grid->rows();
    return m_rows;
}

void GridBase::forEachRow(const QStringList &columns, const std::function<bool(const QVector<KvValue> &)> &visit) const
{
    if (const std::shared_ptr<PagedRows> shown = rows())
        shown->walk(columns, visit);
}

// Works from the text alone. The kind starts as Whole, so each early return means one undivided
// read: for a missing key, a LIMIT, an order not made of plain columns, a set operator other than
// UNION ALL, or a compound without an order.
GridBase::Reading GridBase::reading(const QString &statement, const QString &key)
{
    Reading reading;
    reading.statement = statement;
    reading.key = key;
    GridQuery::Parts parts = GridQuery::split(statement);
    if (key.isEmpty() || !parts.rest.isEmpty() || !GridQuery::orderTerms(parts.orderBy, &reading.order))
        return reading;
    // The order comes off before the arms are parted; otherwise it would stay attached to the last
    // arm.
    parts.orderBy.clear();
    reading.unordered = GridQuery::join(parts);
    const QStringList arms = GridQuery::unionAllArms(reading.unordered);
    if (arms.size() == 1) {
        reading.kind = Reading::Single;
        reading.arms.push_back(arm(arms.first(), reading.order));
        return reading;
    }
    if (arms.size() < 2 || reading.order.isEmpty())
        return reading;
    // A compound whose order begins with a column each arm fills with its own number: the
    // arms one after the other, each read by page in the rest of the order.
    const int position = GridQuery::selectPosition(GridQuery::split(arms.first()).select, reading.order.first().column);
    // A compound matches its columns by position, so the position found in the first arm serves
    // the others. With ORDER BY G, Code and two arms showing 2 AS G and 1 AS G, the numbers are 2
    // and 1: the second arm is read first, or the first arm if G runs DESC. Each is then paged by
    // Code.
    std::vector<std::pair<qint64, QString>> numbered;
    for (const QString &each : arms) {
        qint64 number = 0;
        if (!GridQuery::constantColumn(GridQuery::split(each).select, position, &number))
            return mergedReading(reading, arms);
        numbered.emplace_back(number, each);
    }
    std::stable_sort(numbered.begin(), numbered.end(), [&](const auto &a, const auto &b) {
        return reading.order.first().descending ? a.first > b.first : a.first < b.first;
    });
    reading.kind = Reading::Numbered;
    for (const auto &[number, each] : numbered) {
        // A column that shows one number in every row of an arm orders nothing in it.
        const QString select = GridQuery::split(each).select;
        QVector<PagedRows::Term> terms;
        for (const PagedRows::Term &term : reading.order.mid(1)) {
            qint64 value = 0;
            if (!GridQuery::constantColumn(select, GridQuery::selectPosition(select, term.column), &value))
                terms << term;
        }
        reading.arms.push_back(arm(each, terms));
    }
    return reading;
}

// The full order stays in reading for the merge, while each arm gets just the terms that vary
// within it. For ORDER BY Kind, Code an arm with 'A' AS Kind is paged by Code alone.
GridBase::Reading GridBase::mergedReading(Reading reading, const QStringList &arms)
{
    // An order that does not tell the arms apart: each arm read by page in it, merged.
    reading.kind = Reading::Merged;
    for (const QString &each : arms) {
        // A column an arm fills with one literal orders nothing within it.
        QVector<PagedRows::Term> own;
        for (const PagedRows::Term &term : std::as_const(reading.order))
            if (!GridQuery::literalColumn(GridQuery::split(each).select, term.column))
                own << term;
        reading.arms.push_back(arm(each, own));
    }
    return reading;
}

// Decides how one SELECT is paged: by its grouping keys if groupedPaging() accepts it, by the
// plain order if it has no GROUP BY, not at all for a refused grouping. After a refusal parts and
// keys may be half filled, so grouped must be tested before they are used.
GridBase::Arm GridBase::arm(const QString &statement, const QVector<PagedRows::Term> &order)
{
    Arm arm;
    arm.statement = statement;
    arm.order = order;
    const GridQuery::Parts parts = GridQuery::split(statement);
    arm.grouped = GridQuery::groupedPaging(parts, order, &arm.parts, &arm.keys);
    arm.paged = arm.grouped || parts.groupBy.isEmpty();
    return arm;
}

// Follows the way m_reading prescribes and falls back to the whole statement when an arm cannot. A
// KvError from that last read is not caught here and reaches query().
std::shared_ptr<PagedRows> GridBase::readRows(const AdoConnection &connection, const QString &statement)
{
    const QString key = keyField();
    // The same text and key keep the old reading, and with it the planner choices stored in its
    // arms.
    if (m_reading.statement != statement || m_reading.key != key)
        m_reading = reading(statement, key);
    const Reading &reading = m_reading;
    const auto whole = [&] { return std::make_shared<PagedRows>(connection, statement); };
    if (reading.kind == Reading::Whole)
        return whole();
    std::vector<std::shared_ptr<PagedRows>> read;
    try {
        for (const Arm &each : reading.arms) {
            std::shared_ptr<PagedRows> rows = readArm(connection, each, key);
            // A grouping that its order cannot page, alone or among merged arms, reads the
            // statement whole as it stands; among numbered arms, that arm whole in its order.
            if (reading.kind == Reading::Numbered && !rows) {
                QStringList terms;
                for (const PagedRows::Term &term : each.order)
                    terms << QLatin1Char('[') + term.column + (term.descending ? QStringLiteral("] DESC") : QStringLiteral("] ASC"));
                const QString order = terms.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
                rows = std::make_shared<PagedRows>(connection, each.statement + order);
            }
            // Leaving early keeps read shorter than the arm list, which triggers the fallback
            // below. A merge also needs each arm to be really paged.
            if (!rows || (reading.kind == Reading::Merged && !rows->paged()))
                break;
            read.push_back(rows);
        }
    } catch (const KvError &) {
        // An order or a key that the result does not show (ORDER BY a column not selected, an
        // arm that does not name the order's columns): the statement is read whole as it
        // stands, and a fault of its own is told there. The next read asks the planner again.
        for (const Arm &each : reading.arms)
            *each.choice = PagedRows::Choice();
    }
    // Also true after a caught KvError. Arms already read are let go before the whole read begins.
    if (read.size() != reading.arms.size()) {
        read.clear();
        return whole();
    }
    if (reading.kind == Reading::Single)
        return read.front();
    if (reading.kind == Reading::Numbered)
        return std::make_shared<PagedRows>(std::move(read), connection, reading.unordered, reading.order);
    return std::make_shared<PagedRows>(PagedRows::Merge(), std::move(read), connection, reading.unordered, reading.order);
}

// The grouped test comes first because arm() sets paged for a grouped arm too. The choice is
// reached through a shared pointer, so what is stored there outlives the row set.
std::shared_ptr<PagedRows> GridBase::readArm(const AdoConnection &connection, const Arm &arm, const QString &key) const
{
    if (arm.grouped)
        return std::make_shared<PagedRows>(connection, arm.parts, arm.keys, arm.order, arm.statement, 128, 32, QList<KvValue>(),
                                           PagedRows::Filter(), arm.choice.get());
    if (arm.paged)
        return std::make_shared<PagedRows>(connection, arm.statement, arm.order, key, 128, 32, QList<KvValue>(), sortInBlocks(),
                                           PagedRows::Filter(), arm.choice.get());
    return nullptr;
}

// m_statement is kept without the form's conditions, which go into the text that runs. Refresh()
// can then pass m_statement in again and have them added once, not stacked.
void GridBase::query(const QString &statement)
{
    emit BeforeQueryGrid();
    DataGrid *grid = controlOf(m_gridForm);
    try {
        m_statement = statement;
        const QString ran = m_conditions ? m_conditions(statement) : statement;
        // A requery never holds two row sets: the old rows go before the new are read.
        if (grid)
            grid->setRows(nullptr);
        // The grid and m_rows both hold the row set, so both must let go before it can be freed.
        m_rows.reset();
        const AdoConnection connection = CommonApplication::instance().databaseManager().mainConnection().adoConnection();
        m_rows = readRows(connection, ran);
        m_class->setSqlCommand(ran);
        if (grid)
            grid->setRows(m_rows);
    } catch (const KvError &error) {
        // After a failed read the grid stays empty and the class keeps its former statement.
        // m_statement already names the failed one, so Refresh() tries it again.
        ErrorReporter::instance().Report(error, kSource + QStringLiteral(".Query"));
    }
}

// A plain click replaces the sort, an added one extends it. From [A] ASC, a click on A gives [A]
// DESC and the next one [A] ASC again; an added click on B gives [A] ASC, [B] ASC.
void GridBase::sortByColumn(int column, bool addToSort)
{
    const std::shared_ptr<ParameterCollection> properties = m_class->extendedProperties();
    DataFields *fields = m_class->fieldsClass();
    if (!properties || !fields || column < 0 || column >= fields->count()
        || !properties->contains(QStringLiteral("AllowSort"))
        || !properties->item(QStringLiteral("AllowSort")).value().toBool())
        return;
    const QString source = fields->item(column + 1).sourceField();
    // A closing bracket in the name would end the bracket quoting below too early.
    if (source.isEmpty() || source.contains(QLatin1Char(']')))
        return;
    const QString name = QLatin1Char('[') + source + QLatin1Char(']');
    const bool multiple = addToSort && properties->contains(QStringLiteral("AllowMultipleSort"))
                          && properties->item(QStringLiteral("AllowMultipleSort")).value().toBool();
    QStringList terms = multiple ? sortCondition().split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
    // A second click on the same column turns its order round.
    QString direction = QStringLiteral(" ASC");
    const QStringList before = sortCondition().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &term : before)
        if (term.trimmed().compare(name + QStringLiteral(" ASC"), Qt::CaseInsensitive) == 0)
            direction = QStringLiteral(" DESC");
    // The column's old term is removed so that it appears once. On an added click it moves to the
    // end: [A] ASC, [B] ASC becomes [B] ASC, [A] DESC.
    terms.erase(std::remove_if(terms.begin(), terms.end(),
                               [&](const QString &term) { return term.trimmed().startsWith(name, Qt::CaseInsensitive); }),
                terms.end());
    terms << name + direction;
    for (QString &term : terms)
        term = term.trimmed();
    properties->item(QStringLiteral("SortCondition")).setValue(terms.join(QStringLiteral(", ")));
    // Built from m_command, because m_statement may already carry the filter and would be wrapped
    // in it a second time.
    query(GridQuery::build(m_command, m_filterText, sortCondition()));
}

// Returns to the same row number, not the same record, so the bookmark is taken before the query
// empties the grid. If row 5 was deleted, number 5 is now the row that followed it.
void GridBase::Refresh()
{
    DataGrid *grid = controlOf(m_gridForm);
    const KvValue current = grid ? grid->bookmark() : KvValue();
    query(m_statement);
    if (grid && current.hasValue()) {
        try {
            grid->setBookmark(current.toInt());
        } catch (const KvError &) {
            // The row is gone (the last one, deleted): the grid goes to the row now last.
            const int rows = grid->model() ? grid->model()->rowCount() : 0;
            if (const KvValue last = rows > 0 ? grid->RowBookmark(rows - 1) : KvValue(); last.hasValue()) {
                try {
                    grid->setBookmark(last.toInt());
                } catch (const KvError &) {
                }
            }
        }
    }
}

// A new text becomes the base on which the present filter and sort are put, until the next such
// text or Reset(). A blank one repeats m_statement and, unlike Refresh(), does not restore the
// current row.
void GridBase::Requery(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        query(m_statement);
        return;
    }
    m_command = text;
    query(GridQuery::build(m_command, m_filterText, sortCondition()));
}

// The sort survives, since it is read from the class again. The signal comes last, when filtered()
// already answers for the new state.
void GridBase::Reset()
{
    m_filterText.clear();
    m_command = m_classCommand;
    if (DataGrid *grid = controlOf(m_gridForm))
        grid->setFilterBar(false);
    query(GridQuery::build(m_command, QString(), sortCondition()));
    emit filterStateChanged();
}

// A blank text drops the condition but, unlike Reset(), keeps the filter row and a statement set
// by Requery().
void GridBase::applyFilter(const QString &filterText)
{
    m_filterText = filterText;
    query(GridQuery::build(m_command, m_filterText, sortCondition()));
    emit filterStateChanged();
}

bool GridBase::filtered() const
{
    if (!m_filterText.trimmed().isEmpty())
        return true;
    const DataGrid *grid = controlOf(m_gridForm);
    const auto *header = grid ? qobject_cast<const FilterHeader *>(grid->horizontalHeader()) : nullptr;
    // Texts left in a hidden filter row do not count.
    if (!header || !grid->filterBar())
        return false;
    const QStringList texts = header->filterTexts();
    return std::any_of(texts.cbegin(), texts.cend(), [](const QString &text) { return !text.trimmed().isEmpty(); });
}

void GridBase::clearFilter()
{
    Reset();
}

// Runs no statement, yet the signal is due, since filtered() counts the row's texts only while it
// is shown.
void GridBase::toggleFilterRow()
{
    if (DataGrid *grid = controlOf(m_gridForm))
        grid->setFilterBar(!grid->filterBar());
    emit filterStateChanged();
}

// Feeds the class before a form or a delete uses the row. False means there was no usable row and
// nothing changed. On true, a field whose column the rows lack still holds its old value.
bool GridBase::fillFromCurrentRow()
{
    DataGrid *grid = controlOf(m_gridForm);
    const std::shared_ptr<PagedRows> shown = rows();
    if (!grid || !shown)
        return false;
    const KvValue bookmark = grid->bookmark();
    if (!bookmark.hasValue())
        return false;
    // Bookmarks count from 1 and rows from 0, so bookmark 3 reads row 2.
    const int row = bookmark.toInt() - 1;
    if (row < 0 || row >= shown->knownRows())
        return false;
    const std::shared_ptr<ParameterCollection> parameters = m_class->parametersClass();
    if (DataFields *fields = m_class->fieldsClass()) {
        for (DataField &field : *fields) {
            const QString source = field.sourceField().isEmpty() ? field.name() : field.sourceField();
            const int column = shown->columnIndex(source);
            if (column < 0)
                continue;
            const KvValue value = shown->value(row, column);
            field.setValue(value);
            if (parameters && parameters->contains(field.name()))
                parameters->item(field.name()).setValue(value);
        }
    }
    return true;
}

// Emptying the fields keeps values of an earlier row from reaching the form; the parameters are
// not touched. The 0 equals FormBase::New, the 1 in ModifyRecord() FormBase::Existing.
bool GridBase::NewRecord()
{
    if (DataFields *fields = m_class->fieldsClass())
        for (DataField &field : *fields)
            field.setValue(KvValue());
    return m_navigator->openDataEntry(m_class, 0, this);
}

bool GridBase::ModifyRecord()
{
    if (!fillFromCurrentRow())
        return false;
    return m_navigator->openDataEntry(m_class, 1, this);
}

// DeleteCommand() takes no arguments, so the class's fields and parameters must hold the row
// before it is called.
bool GridBase::DeleteRecord()
{
    if (!fillFromCurrentRow())
        return false;
    bool deleted = false;
    try {
        deleted = m_class->DeleteCommand();
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error, kSource + QStringLiteral(".DeleteRecord"));
        return false;
    }
    // The grid stays on its row: a declined question changes nothing, a deleted row gives
    // way to the one after it.
    if (deleted)
        Refresh();
    return deleted;
}

int GridBase::selectedCount() const
{
    DataGrid *grid = controlOf(m_gridForm);
    if (!grid)
        return 0;
    const int selected = static_cast<int>(grid->selBookmarks().size());
    if (selected > 0)
        return selected;
    return grid->bookmark().hasValue() ? 1 : 0;
}

// Makes the model fetch its remaining rows first, as rowCount() covers just those fetched so far.
// On a long list this call is costly.
int GridBase::recordCount() const
{
    DataGrid *grid = controlOf(m_gridForm);
    if (!grid || !grid->model())
        return 0;
    QAbstractItemModel *rows = grid->model();
    while (rows->canFetchMore(QModelIndex()))
        rows->fetchMore(QModelIndex());
    return rows->rowCount();
}

int GridBase::ColumnIndex(const QString &fieldName) const
{
    DataFields *fields = m_class->fieldsClass();
    if (!fields)
        return -1;
    int index = 0;
    for (const DataField &field : *fields) {
        if (field.name().compare(fieldName, Qt::CaseInsensitive) == 0)
            return index;
        ++index;
    }
    return -1;
}

// Looks the method up through Qt's meta-object, so an ordinary C++ method that is neither slot,
// signal nor invokable is not found.
void GridBase::runDefaultAction()
{
    if (m_defaultAction.isEmpty() || !m_form)
        return;
    // The form's own method first: the exact name, then the name in another case, from the
    // most derived class down (QWidget's own update() must not answer to "Update").
    const QMetaObject *meta = m_form->metaObject();
    const QByteArray exact = m_defaultAction.toLatin1();
    int found = -1;
    for (int pass = 0; pass < 2 && found < 0; ++pass)
        for (int i = meta->methodCount() - 1; i >= 0 && found < 0; --i) {
            // Inherited methods have the lower indexes, so counting down meets the most derived
            // class first.
            const QMetaMethod method = meta->method(i);
            if (method.parameterCount() != 0)
                continue;
            if (pass == 0 ? method.name() == exact
                          : QString::fromLatin1(method.name()).compare(m_defaultAction, Qt::CaseInsensitive) == 0)
                found = i;
        }
    if (found >= 0) {
        try {
            meta->method(found).invoke(m_form);
        } catch (const KvError &error) {
            ErrorReporter::instance().Report(error, kSource + QStringLiteral(".DefaultAction"));
        }
        if (ErrorReporter::instance().errorCount() > 0)
            ErrorReporter::instance().ShowErrors();
        return;
    }
    ErrorReporter::instance().Report(ErrorNumbers::InvalidCall, 0,
                                     QStringLiteral("Operazione \"%1\" inesistente.").arg(m_defaultAction),
                                     kSource + QStringLiteral(".DefaultAction"));
    ErrorReporter::instance().ShowErrors();
}

// The grid's reference and m_rows both go, so the rows need not wait for this object's deletion to
// be freed.
void GridBase::FormClosing()
{
    if (DataGrid *grid = controlOf(m_gridForm))
        grid->setRows(nullptr);
    m_rows.reset();
}
