#include "platform/controls/DataGrid.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/CheckBoxDelegate.h"
#include "platform/controls/DataGridModel.h"
#include "platform/controls/FilterHeader.h"
#include "platform/controls/GridFilterModel.h"
#include "platform/controls/PagedRows.h"
#include "platform/controls/RowSelectors.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <algorithm>

namespace {

const QString kSource = QStringLiteral("Kestrova.DataGrid");
// Rows read per pass of the background fetch: the rest of a long list arrives
// soon after it opens, so that the scroll bar covers it and its statement ends.
constexpr int kBackgroundRows = 4000;

// The key codes the forms test (letters and digits are their upper-case codes); 0 for others.
int keyCodeOf(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

QString likePrefix(const QString &typed)
{
    QString escaped = typed;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return escaped + QLatin1Char('%');
}

// The filter row as a condition on the statement's result: each column's text as the grid
// shows it begins with the filter, without regard to case.
QString filterCondition(const QVector<GridColumn> &columns, const QStringList &texts, QList<KvValue> *values)
{
    QStringList all;
    for (int i = 0; i < texts.size() && i < columns.size(); ++i) {
        const QString typed = texts.at(i).trimmed().isEmpty() ? QString() : texts.at(i);
        const GridColumn &column = columns.at(i);
        if (typed.isEmpty() || column.dataField.isEmpty() || column.dataField.contains(QLatin1Char(']')))
            continue;
        const QString name = QLatin1Char('[') + column.dataField + QLatin1Char(']');
        QString shown = name;
        if (column.type == GridColumn::Date)
            shown = QStringLiteral("(substr(%1,7,2)||'/'||substr(%1,5,2)||'/'||substr(%1,1,4))").arg(name);
        else if (column.type == GridColumn::Amount)
            shown = QStringLiteral("(replace(printf('%,d',CAST(round(%1,2) AS INTEGER)),',','.')||','||substr(printf('%.2f',round(%1,2)),-2))")
                        .arg(name);
        else if (column.type == GridColumn::WholeNumber)
            shown = QStringLiteral("CAST(round(%1) AS INTEGER)").arg(name);
        const QString typedText = shown + QStringLiteral(" LIKE ? ESCAPE '\\'");
        if (column.valueItems.isEmpty() || !column.translate) {
            // A text that begins so lies between the typed text and the same followed by the
            // greatest character, as the columns' collation compares: an index of the column finds it.
            if (column.type == GridColumn::Text && typed.toCaseFolded().size() == typed.size()) {
                all << QStringLiteral("%1 COLLATE NOCASE >= ? AND %1 COLLATE NOCASE < ?").arg(name);
                values->append(KvValue(typed));
                values->append(KvValue(typed + QString(QChar::highSurrogate(0x10FFFF)) + QString(QChar::lowSurrogate(0x10FFFF))));
            }
            all << typedText;
            values->append(KvValue(likePrefix(typed)));
            continue;
        }
        // The stored values whose shown text matches; a value the list lacks by its own text
        // where the column shows it.
        // Stored as text or as a number alike: "0" is the number 0 as well.
        auto among = [&](const QList<const GridValueItem *> &items) {
            QStringList texts, numbers;
            for (const GridValueItem *item : items) {
                texts << QStringLiteral("?");
                values->append(KvValue(item->value.trimmed()));
            }
            for (const GridValueItem *item : items) {
                bool number = false;
                const double value = item->value.trimmed().toDouble(&number);
                if (number) {
                    numbers << QStringLiteral("?");
                    values->append(KvValue(value));
                }
            }
            QString test = QStringLiteral("trim(%1) IN (%2)").arg(name, texts.join(QLatin1Char(',')));
            if (!numbers.isEmpty())
                test += QStringLiteral(" OR %1 IN (%2)").arg(name, numbers.join(QLatin1Char(',')));
            return QLatin1Char('(') + test + QLatin1Char(')');
        };
        QList<const GridValueItem *> matching, listed;
        for (const GridValueItem &item : column.valueItems) {
            listed << &item;
            if (item.text.startsWith(typed, Qt::CaseInsensitive))
                matching << &item;
        }
        QStringList either;
        if (!matching.isEmpty())
            either << among(matching);
        if (column.showUnlisted) {
            either << QStringLiteral("(NOT %1 AND %2)").arg(among(listed), typedText);
            values->append(KvValue(likePrefix(typed)));
        }
        all << (either.isEmpty() ? QStringLiteral("0") : QLatin1Char('(') + either.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    return all.join(QStringLiteral(" AND "));
}

} // namespace

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent), m_model(new DataGridModel(this)), m_rows(new GridFilterModel(m_model, this)),
      m_header(new FilterHeader(this))
{
    setHorizontalHeader(m_header);
    setVerticalHeader(new RowSelectors(this));
    setModel(m_rows);
    setItemDelegate(new CheckBoxDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    m_header->setHighlightSections(false);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fitRowsToFont();
    verticalHeader()->setFixedWidth(14);

    m_model->setUnboundFetch([this](int bookmark, int col, KvValue &value) {
        try {
            emit UnboundColumnFetch(bookmark, col, value);
        } catch (const KvError &error) {
            ErrorReporter::instance().Report(error, kSource + QStringLiteral(".UnboundColumnFetch"));
        }
    });
    connect(m_header, &FilterHeader::filterChanged, this, &DataGrid::applyFilter);
    connect(m_header, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // An operator's resize changes the column's width; ours keep the twips given.
        if (size <= 0 || section >= m_model->columns().size())
            return;
        GridColumn column = m_model->columns().at(section);
        if (Twips::toPixelsX(column.width) != size) {
            column.width = Twips::fromPixelsX(size);
            m_model->storeColumn(section, column);
        }
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &DataGrid::scrolledTo);
    m_fetchTimer.setInterval(0);
    connect(&m_fetchTimer, &QTimer::timeout, this, &DataGrid::fetchInBackground);
}

DataGrid::~DataGrid() = default;

void DataGrid::setColumns(const QVector<GridColumn> &columns)
{
    m_model->setColumns(columns);
    applyColumnLayout();
}

void DataGrid::setRecordset(std::shared_ptr<Recordset> recordset)
{
    m_eof = false;
    m_unfiltered.reset();
    // A recordset's rows are filtered in the view; a statement's rows by the statement.
    if (model() != m_rows)
        setModel(m_rows);
    m_model->setRecordset(std::move(recordset));
    applyColumnLayout();
    applyFilter();
    showFirstRow();
}

void DataGrid::setRows(std::shared_ptr<PagedRows> rows)
{
    m_eof = false;
    // Shown as they are: a filtering view would keep two indexes of every row.
    if (model() != m_model)
        setModel(m_model);
    m_unfiltered = std::move(rows);
    m_model->setRows(m_unfiltered);
    applyColumnLayout();
    applyFilter();
    showFirstRow();
}

std::shared_ptr<PagedRows> DataGrid::rows() const
{
    return m_model->rows();
}

void DataGrid::showFirstRow()
{
    if (model()->rowCount() > 0)
        moveTo(model()->index(0, firstVisibleColumn()));
    else if (m_model->hasRows())
        // No row is current any more: what shows the current row's details empties too
        // (not when the grid lets its rows go as its form closes).
        emit RowColChange(-1, -1);
    // The rest of the rows (or their count) comes once the first page is shown.
    m_fetchTimer.start();
}

std::shared_ptr<Recordset> DataGrid::recordset() const
{
    return m_model->recordset();
}

int DataGrid::columnCount() const
{
    return m_model->columnCount();
}

DataGridColumn DataGrid::column(int index)
{
    if (index < 0 || index >= columnCount())
        throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("Indice non valido."), kSource);
    return DataGridColumn(this, index);
}

KvValue DataGrid::bookmark() const
{
    const QModelIndex current = currentIndex();
    if (m_eof || !current.isValid())
        return KvValue::null();
    return KvValue(sourceRow(current) + 1);
}

void DataGrid::setBookmark(int bookmark)
{
    const QModelIndex index = indexOfBookmark(bookmark, std::max(currentIndex().column(), firstVisibleColumn()));
    if (!index.isValid())
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Segnalibro non valido."), kSource);
    moveTo(index);
}

int DataGrid::row() const
{
    const QModelIndex current = currentIndex();
    return m_eof || !current.isValid() ? -1 : current.row();
}

int DataGrid::RowContaining(double y) const
{
    const int inViewport = Twips::toPixelsY(y) - viewport()->y();
    if (inViewport < 0 || inViewport >= viewport()->height())
        return -1;
    return rowAt(inViewport);
}

int DataGrid::ColContaining(double x) const
{
    const int inViewport = Twips::toPixelsX(x) - viewport()->x();
    if (inViewport < 0 || inViewport >= viewport()->width())
        return -1;
    return columnAt(inViewport);
}

KvValue DataGrid::RowBookmark(int row) const
{
    if (row < 0 || row >= model()->rowCount())
        return KvValue::null();
    return KvValue(sourceRow(model()->index(row, 0)) + 1);
}

void DataGrid::MoveFirst()
{
    if (model()->rowCount() == 0) {
        m_eof = true;
        return;
    }
    moveTo(model()->index(0, std::max(currentIndex().column(), firstVisibleColumn())));
    m_eof = false;
}

void DataGrid::MoveNext()
{
    if (m_eof)
        return;
    const QModelIndex current = currentIndex();
    const int next = current.isValid() ? current.row() + 1 : 0;
    while (next >= model()->rowCount() && model()->canFetchMore(QModelIndex()))
        model()->fetchMore(QModelIndex());
    if (next >= model()->rowCount()) {
        m_eof = true;
        return;
    }
    moveTo(model()->index(next, std::max(current.column(), firstVisibleColumn())));
}

QList<int> DataGrid::selBookmarks() const
{
    QSet<int> rows;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.insert(sourceRow(model()->index(row, 0)) + 1);
    QList<int> bookmarks(rows.begin(), rows.end());
    std::sort(bookmarks.begin(), bookmarks.end());
    return bookmarks;
}

void DataGrid::setMarqueeStyle(int style)
{
    m_marqueeStyle = style;
    setSelectionBehavior(style == 2 ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DataGrid::setFetchRowStyle(bool on)
{
    m_fetchRowStyle = on;
    if (!on) {
        m_model->setRowStyleFetch({});
        return;
    }
    m_model->setRowStyleFetch([this](int bookmark, RowStyle &style) {
        try {
            emit FetchRowStyle(0, bookmark, style);
        } catch (const KvError &error) {
            style = RowStyle();
            ErrorReporter::instance().Report(error, kSource + QStringLiteral(".FetchRowStyle"));
        }
    });
}

bool DataGrid::filterBar() const
{
    return m_header->filterVisible();
}

void DataGrid::setFilterBar(bool on)
{
    if (!on)
        for (int i = 0; i < columnCount(); ++i)
            m_header->setFilterText(i, QString());
    m_header->setFilterVisible(on);
}

void DataGrid::Refresh()
{
    m_model->refresh();
    viewport()->update();
}

void DataGrid::RefetchCol(int column)
{
    m_model->refetchColumn(column);
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    m_eof = false;
    emit RowColChange(previous.isValid() ? previous.row() : -1, previous.isValid() ? previous.column() : -1);
}

QModelIndex DataGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Ctrl+End and Ctrl+Home go to the last and the first row of the whole list, not of the rows
    // counted so far, and stay in the current column, so that the names stay in view.
    const bool control = modifiers & Qt::ControlModifier;
    if (control && (cursorAction == MoveEnd || cursorAction == MoveHome) && model()->rowCount() > 0) {
        if (cursorAction == MoveEnd && model() == m_model)
            m_model->seekEnd();
        else if (cursorAction == MoveEnd)
            m_model->fetchAll();
        const int column = currentIndex().isValid() ? currentIndex().column() : firstVisibleColumn();
        return model()->index(cursorAction == MoveEnd ? model()->rowCount() - 1 : 0, column);
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void DataGrid::scrolledTo(int value)
{
    // The scroll bar dragged to its end shows the list's last rows, counted or not.
    QScrollBar *bar = verticalScrollBar();
    if (value <= 0 || value != bar->maximum() || model() != m_model || !m_model->rows() || m_model->rows()->counted()
        || m_model->rows()->tailRows() > 0)
        return;
    m_model->seekEnd();
    scrollToBottom();
}

void DataGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0)
        m_header->placeEditors();
}

void DataGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = viewport()->mapTo(this, event->position().toPoint());
    m_pressed = true;
    emit MouseDown(KeyCodes::mouseButtons(event->button()), KeyCodes::shiftState(event->modifiers()), Twips::fromPixelsX(point.x()),
                   Twips::fromPixelsY(point.y()));
    QTableView::mousePressEvent(event);
}

void DataGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    const bool click = m_pressed && !m_doubleClicked;
    m_pressed = false;
    m_doubleClicked = false;
    if (click)
        emit Click();
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    m_doubleClicked = true;
    emit DblClick();
    if (indexAt(event->position().toPoint()).isValid())
        emit DefaultAction();
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    int keyCode = keyCodeOf(event->key());
    if (keyCode != 0) {
        emit KeyDown(keyCode, KeyCodes::shiftState(event->modifiers()));
        if (keyCode == 0) {
            event->accept();
            return;
        }
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        event->accept();
        emit DefaultAction();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // The resize control scales the grid's font.
    if (event->type() == QEvent::FontChange)
        fitRowsToFont();
}

void DataGrid::fitRowsToFont()
{
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void DataGrid::applyColumnLayout()
{
    const QVector<GridColumn> &columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i) {
        const bool hidden = columns.at(i).width <= 0;
        setColumnHidden(i, hidden);
        if (!hidden)
            setColumnWidth(i, Twips::toPixelsX(columns.at(i).width));
    }
}

void DataGrid::applyFilter()
{
    const QStringList texts = m_header->filterTexts();
    if (m_unfiltered) {
        QList<KvValue> values;
        const QString condition = filterCondition(m_model->columns(), texts, &values);
        std::shared_ptr<PagedRows> shown = m_unfiltered;
        try {
            if (!condition.isEmpty())
                shown = m_unfiltered->filtered(condition, values);
        } catch (const KvError &error) {
            ErrorReporter::instance().Report(error, kSource + QStringLiteral(".Filter"));
        }
        if (shown != m_model->rows()) {
            m_model->setRows(shown);
            applyColumnLayout();
            showFirstRow();
        }
        m_rows->setFilters({});
        return;
    }
    // Filtering needs every row; it is read only once a filter is typed.
    if (std::any_of(texts.begin(), texts.end(), [](const QString &text) { return !text.trimmed().isEmpty(); }))
        m_model->fetchAll();
    m_rows->setFilters(texts);
}

void DataGrid::fetchInBackground()
{
    if (!m_model->canFetchMore(QModelIndex())) {
        m_fetchTimer.stop();
        return;
    }
    const QModelIndex current = currentIndex();
    const bool atEnd = current.isValid() && m_model->rows() && m_model->rows()->tailRows() > 0
                       && current.row() >= m_model->rowCount() - m_model->rows()->tailRows();
    m_model->fetchRows(kBackgroundRows);
    // Rows counted go before the last rows: a grid shown at its end stays there.
    if (atEnd) {
        updateGeometries();
        scrollTo(currentIndex());
    }
}

bool DataGrid::readUpTo(int bookmark) const
{
    if (bookmark < 1)
        return false;
    while (m_model->rowCount() < bookmark && m_model->canFetchMore(QModelIndex()))
        m_model->fetchRows(bookmark - m_model->rowCount());
    return bookmark <= m_model->rowCount();
}

QModelIndex DataGrid::indexOfBookmark(int bookmark, int column) const
{
    if (!readUpTo(bookmark))
        return QModelIndex();
    return shownIndex(m_model->index(bookmark - 1, std::max(column, 0)));
}

int DataGrid::requireRow(int bookmark) const
{
    if (!readUpTo(bookmark))
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Segnalibro non valido."), kSource);
    return bookmark - 1;
}

void DataGrid::moveTo(const QModelIndex &index)
{
    // Moving from code keeps the operator's selection.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
}

int DataGrid::sourceRow(const QModelIndex &index) const
{
    return model() == m_rows ? m_rows->mapToSource(index).row() : index.row();
}

QModelIndex DataGrid::shownIndex(const QModelIndex &source) const
{
    return model() == m_rows ? m_rows->mapFromSource(source) : source;
}

int DataGrid::firstVisibleColumn() const
{
    for (int i = 0; i < m_model->columnCount(); ++i)
        if (!isColumnHidden(i))
            return i;
    return 0;
}
