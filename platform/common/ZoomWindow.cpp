/*
 * Shows the rows of a table or SQL statement in a modal list, narrows them as the user types and
 * keeps the picked row for the caller. Columns are added first; Show then runs requery, which
 * builds the statement, fills the model and records the query's column names in lower case. Those
 * names link the added columns to model positions in searching, layout and picking. Layout goes
 * from showColumns to fitColumns to fitRows, and a change of width repeats the last two. The
 * selected fields can be read once accept has stored the row; after a cancel they stay empty.
 */
#include "platform/common/ZoomWindow.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/controls/RecordsetModel.h"
#include "platform/data/SqlFunctions.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// One runner is shared by all windows; while it is empty, Show opens the normal modal dialog.
ZoomWindow::Runner &runner()
{
    static ZoomWindow::Runner value;
    return value;
}

} // namespace

// "CodiceFiscale" reads "Codice fiscale", "SiglaProvincia" "Sigla provincia", a name of an
// id "Codice"; upper-case abbreviations such as CAP stay as they are.
QString ZoomWindow::heading(const QString &name)
{
    static const QRegularExpression id(QStringLiteral("^(id|ID|Id)([A-Z_]|$)"));
    // "IdCliente" and "id_cliente" match the pattern, while "Identita" does not, because a small
    // letter follows "Id". The comparison adds the remaining spelling, "iD".
    if (id.match(name).hasMatch() || name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Codice");
    // Splits at underscores, between a small and a capital letter, and before the last capital of
    // a run that a small letter follows: "CAPResidenza" gives "CAP" and "Residenza", hence "CAP
    // residenza".
    static const QRegularExpression boundary(QStringLiteral("_+|(?<=[a-z\\x{e0}-\\x{ff}])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])"));
    QStringList words = name.split(boundary, Qt::SkipEmptyParts);
    for (int i = 0; i < words.size(); ++i) {
        QString &word = words[i];
        if (word.size() > 1 && word == word.toUpper())
            continue;
        word = word.toLower();
        if (i == 0)
            word[0] = word.at(0).toUpper();
    }
    return words.join(QLatin1Char(' '));
}

void ZoomWindow::setRunner(Runner value)
{
    runner() = std::move(value);
}

ZoomWindow::ZoomWindow(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    resize(640, 420);
    auto *layout = new QVBoxLayout(this);
    auto *prompt = new QLabel(QStringLiteral("Cerca:"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Search"));
    prompt->setBuddy(m_search);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("List"));
    m_model = new RecordsetModel(this);
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    // A heading too long for its column's values wraps at its words instead of being cut.
    m_list->horizontalHeader()->setDefaultAlignment(Qt::Alignment(QFlag(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap)));
    m_list->horizontalHeader()->setTextElideMode(Qt::ElideNone);
    m_list->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    layout->addWidget(prompt);
    layout->addWidget(m_search);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ZoomWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ZoomWindow::reject);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &ZoomWindow::accept);
    // textEdited fires for the user's typing but not for setText, so filling the box from code
    // runs no query. The error is caught here because an exception must not pass through Qt's
    // event loop.
    connect(m_search, &QLineEdit::textEdited, this, [this] {
        try {
            requery();
        } catch (const KvError &error) {
            ErrorReporter::instance().Report(error, QStringLiteral("ZoomWindow.Cerca"));
            ErrorReporter::instance().ShowErrors();
        }
    });
    m_search->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    // With interval 0 each batch is fetched when the event loop is free, so the window keeps
    // responding while a long list is counted. The timer stops itself once the model has nothing
    // more to fetch.
    m_countTimer.setInterval(0);
    connect(&m_countTimer, &QTimer::timeout, this, [this] {
        if (m_model->canFetchMore(QModelIndex()))
            m_model->fetchRows(4000);
        else
            m_countTimer.stop();
    });
    // Restarting a single-shot timer that is still pending leaves one timeout, so a burst of
    // resize events ends in one fit.
    m_fitTimer.setSingleShot(true);
    m_fitTimer.setInterval(0);
    connect(&m_fitTimer, &QTimer::timeout, this, &ZoomWindow::fitColumns);
}

ZoomWindow::~ZoomWindow() = default;

// An empty table falls back to the window's table as it is at this call, so that must be set
// beforehand. The last three parameters are accepted but not used. A width of 0 or less keeps the
// column out of the list and the search, yet its value can still be read after a pick.
void ZoomWindow::AddColumn(const QString &name, const QString &table, const QString &field, const KvValue &defaultValue,
                           int kind, int width, const QString &caption, const KvValue &, const KvValue &, const KvValue &)
{
    Column column;
    column.name = name;
    column.table = table.isEmpty() ? m_tableName : table;
    column.field = field.isEmpty() ? name : field;
    // The callers that give no caption of their own pass the name again.
    column.caption = caption.isEmpty() || caption == name || caption == column.field ? heading(name) : caption;
    column.defaultValue = defaultValue;
    column.kind = kind;
    column.width = width;
    m_columns.append(column);
}

// Gives the position in the query's result, which is also the model's column, or -1 when the query
// has no such field. The names are stored in lower case, so the lookup ignores case.
int ZoomWindow::queryColumn(const QString &field) const
{
    return static_cast<int>(m_queryColumns.indexOf(field.toLower()));
}

// Relies on the column names left by the latest requery. Added columns that are hidden or absent
// from the result are left out, since a condition on an unknown field would make the statement
// fail.
QStringList ZoomWindow::searchFields() const
{
    if (m_columns.isEmpty())
        return m_queryColumns;
    QStringList fields;
    for (const Column &column : m_columns)
        if (column.width > 0 && queryColumn(column.field) >= 0)
            fields << column.field;
    return fields;
}

void ZoomWindow::requery()
{
    if (m_tableName.trimmed().isEmpty() && m_sqlText.trimmed().isEmpty())
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Elenco senza tabella né istruzione SQL."),
                      QStringLiteral("ZoomWindow.Show"));
    // An SQL text takes precedence over the table name. Wrapping it as a subquery lets the
    // conditions below apply to its result, whatever clauses it has of its own.
    QString sql = QStringLiteral("SELECT * FROM %1 AS zoom")
                      .arg(m_sqlText.trimmed().isEmpty() ? m_tableName : QStringLiteral("(%1)").arg(m_sqlText));
    QStringList conditions;
    QList<KvValue> values;
    // The parentheses keep an OR inside the filter from escaping the AND that joins it to the
    // search: "A=1 OR B=2" becomes "(A=1 OR B=2) AND (...)".
    if (!m_filter.trimmed().isEmpty())
        conditions << QStringLiteral("(%1)").arg(m_filter);
    // The typed text anywhere in any shown column, without regard to case or accents.
    const QString typed = m_search->text();
    const QStringList fields = searchFields();
    if (!typed.isEmpty() && !fields.isEmpty()) {
        const QString pattern = QLatin1Char('%') + BoundStatement::likePrefix(SqlFunctions::searchFold(typed));
        QStringList any;
        // Each field adds one placeholder and one copy of the pattern, so their numbers must stay
        // equal: three fields give three LIKE tests and three values.
        for (const QString &field : fields) {
            any << QStringLiteral("SearchFold([%1]) LIKE ? ESCAPE '\\'").arg(field);
            values << KvValue(pattern);
        }
        conditions << QStringLiteral("(%1)").arg(any.join(QStringLiteral(" OR ")));
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    DatabaseManager &manager = m_manager ? *m_manager : CommonApplication::instance().databaseManager();
    std::shared_ptr<Recordset> rows;
    std::shared_ptr<PagedRows> pages;
    if (m_keyField.isEmpty())
        rows = BoundStatement::open(manager.mainConnection(), sql, values);
    else
        pages = std::make_shared<PagedRows>(manager.mainConnection().adoConnection(), sql, QVector<PagedRows::Term>{}, m_keyField,
                                            128, 32, values);
    // Names and headings are appended in step, so one index serves both lists and the model. The
    // captions of added columns then replace the derived headings, before the layout measures
    // them.
    m_queryColumns.clear();
    QStringList headers;
    for (const QString &name : pages ? pages->columnNames() : RecordsetModel::namesOf(*rows)) {
        m_queryColumns << name.toLower();
        headers << heading(name);
    }
    for (const Column &column : m_columns)
        if (queryColumn(column.field) >= 0)
            headers[queryColumn(column.field)] = column.caption;
    m_model->setHeaders(headers);
    if (pages) {
        m_model->setRows(pages);
        // The rest of the list is counted after its first page is shown.
        m_countTimer.start();
    } else {
        m_model->setRecordset(rows);
    }
    showColumns();
    // Selecting the first row lets Enter pick it at once. The column is the one shown leftmost,
    // because sections may have been moved, and the lower bound covers a header that reports -1.
    if (m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(0, std::max(0, m_list->horizontalHeader()->logicalIndex(0))));
}

void ZoomWindow::showColumns()
{
    QHeaderView *header = m_list->horizontalHeader();
    m_shown.clear();
    if (m_columns.isEmpty()) {
        for (int i = 0; i < m_queryColumns.size(); ++i)
            m_shown.append({i, 1});
    } else {
        // Everything is hidden first, so query columns that were not added stay out of sight. The
        // others are moved into the order of adding: fields at query positions 2 and 0 end up at
        // visual places 0 and 1.
        for (int i = 0; i < m_queryColumns.size(); ++i)
            m_list->setColumnHidden(i, true);
        int visual = 0;
        for (const Column &column : m_columns) {
            const int index = queryColumn(column.field);
            if (index < 0 || column.width <= 0)
                continue;
            m_list->setColumnHidden(index, false);
            header->moveSection(header->visualIndex(index), visual++);
            m_shown.append({index, column.width});
        }
    }
    // QTableView declares this size hint protected while its base class has it public; the cast
    // allows the call, which still reaches the table's own version. fitRows does the same for
    // rows.
    for (Shown &shown : m_shown)
        shown.values = static_cast<QAbstractItemView *>(m_list)->sizeHintForColumn(shown.index);
    fitColumns();
}

// Values come first: each column gets room for its widest value, and its heading wraps at
// its words (never narrower than its longest word). What room is left goes to whole headings,
// then in the proportions of the designed widths. When the values do not fit, the widest
// column gives way and its values wrap onto more lines.
void ZoomWindow::fitColumns()
{
    QHeaderView *header = m_list->horizontalHeader();
    const QFontMetrics metrics = header->fontMetrics();
    QList<int> widths, words, headings, margins;
    int needed = 0, designed = 0;
    for (const Shown &shown : std::as_const(m_shown)) {
        // The style's room around a heading, taken from its own one-line size.
        const QString text = m_model->headerData(shown.index, Qt::Horizontal).toString();
        const int whole = header->sectionSizeHint(shown.index);
        const int margin = std::max(0, whole - metrics.horizontalAdvance(text));
        int word = 0;
        for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            word = std::max(word, metrics.horizontalAdvance(part) + margin);
        margins << margin;
        words << word;
        headings << whole;
        widths << std::max(shown.values, word);
        needed += widths.last();
        designed += shown.designed;
    }
    const int room = m_list->viewport()->width();
    // With a room of 300 and widths of 100 and 250, the second shrinks to 200. It stops at its
    // longest word or at about 20 characters, whichever is wider, so the total may still exceed
    // the room.
    if (needed > room && !widths.isEmpty()) {
        const qsizetype widest = std::max_element(widths.cbegin(), widths.cend()) - widths.cbegin();
        const int others = needed - widths[widest];
        widths[widest] = std::max({words[widest], room - others, 20 * metrics.averageCharWidth()});
    } else {
        // Take a room of 500, widths 100 and 200, whole headings 140 and 180, designed widths 1
        // and 3. Of the spare 200, 40 completes the first heading; the remaining 160 is split 40
        // and 120, giving 180 and 320. If the whole headings do not all fit, none is completed and
        // the spare goes entirely by designed width.
        int spare = room - needed;
        int whole = 0;
        for (qsizetype i = 0; i < widths.size(); ++i)
            whole += std::max(0, headings[i] - widths[i]);
        if (whole <= spare) {
            for (qsizetype i = 0; i < widths.size(); ++i)
                widths[i] = std::max(widths[i], headings[i]);
            spare -= whole;
        }
        for (qsizetype i = 0; i < widths.size(); ++i)
            widths[i] += designed > 0 ? spare * m_shown[i].designed / designed : 0;
    }
    bool wrapped = false;
    const int vertical = header->sizeHint().height() - metrics.height();
    int height = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const int index = m_shown[i].index;
        m_list->setColumnWidth(index, widths[i]);
        wrapped = wrapped || widths[i] < m_shown[i].values;
        const QString text = m_model->headerData(index, Qt::Horizontal).toString();
        // The rectangle is made so tall that only the width limits the text; the margin is taken
        // off because the heading cannot use it. The tallest heading sets the height for the whole
        // header.
        height = std::max(height, metrics.boundingRect(QRect(0, 0, widths[i] - margins[i], 1 << 20), Qt::TextWordWrap, text).height());
    }
    header->setMinimumHeight(height + vertical);
    // The order matters: fitRows reads m_rowsWrapped as the previous fit left it, to know whether
    // taller rows must go back to one line. The stored room lets eventFilter ignore resizes that
    // keep the width.
    fitRows(wrapped);
    m_rowsWrapped = wrapped;
    m_fittedWidth = room;
}

// Every row takes the height the tallest of the rows in view needs: a long list is not
// laid out row by row.
void ZoomWindow::fitRows(bool wrapped)
{
    QHeaderView *rows = m_list->verticalHeader();
    // Taken once, before the default height is first changed here; read later, it could be the
    // height of wrapped rows.
    if (!m_oneLine)
        m_oneLine = rows->defaultSectionSize();
    if (!wrapped) {
        if (m_rowsWrapped)
            rows->setDefaultSectionSize(m_oneLine);
        return;
    }
    // Counts the rows in view at one-line height: 300 pixels at 30 each means measuring 10 rows
    // from the first visible one. rowAt gives -1 for an empty list, which becomes row 0.
    const int shown = std::max(1, m_list->viewport()->height() / std::max(1, m_oneLine));
    const int first = std::max(0, m_list->rowAt(0));
    int height = m_oneLine;
    for (int row = first; row < std::min(m_model->rowCount(), first + shown); ++row)
        height = std::max(height, static_cast<QAbstractItemView *>(m_list)->sizeHintForRow(row));
    rows->setDefaultSectionSize(height);
}

// Clears the earlier pick before querying, so neither a failed query nor a cancel leaves old
// values readable. Errors from this first query go to the caller, unlike those raised while
// typing.
void ZoomWindow::Show()
{
    m_selected = false;
    m_selectedRow.clear();
    m_selectedColumns.clear();
    requery();
    m_search->setFocus();
    if (runner())
        runner()(*this);
    else
        exec();
}

bool ZoomWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The arrows move through the list while the search box keeps the focus.
    // A new width fits the columns again, once the resizing settles; a new height changes nothing.
    if (watched == m_list->viewport() && event->type() == QEvent::Resize && m_list->viewport()->width() != m_fittedWidth)
        m_fitTimer.start();
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
            // Returning true keeps the search box from handling the key as well. Left, Right, Home
            // and End are not passed on and still move its cursor.
            QCoreApplication::sendEvent(m_list, event);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ZoomWindow::accept()
{
    // Without a current cell the first row is taken; in an empty list row 0 already fails the next
    // test.
    int row = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : 0;
    if (row >= m_model->rowCount())
        return;   // nothing to pick: the window stays open
    m_selectedRow.clear();
    // Values are read by query position, which moving or hiding columns does not change. The
    // second list follows the order of adding, with an empty value for a field the query lacks, so
    // positions stay aligned.
    for (int i = 0; i < m_queryColumns.size(); ++i)
        m_selectedRow.insert(m_queryColumns.at(i), m_model->value(row, i));
    m_selectedColumns.clear();
    for (const Column &column : m_columns)
        m_selectedColumns << m_selectedRow.value(column.field.toLower());
    m_selected = true;
    QDialog::accept();
}

// Positions are 1-based in the order of adding, hidden columns included. With no added columns
// every position gives an empty value, and the row can be read by name.
KvValue ZoomWindow::SelectedFields(int position) const
{
    if (!m_selected || position < 1 || position > m_selectedColumns.size())
        return KvValue();
    return m_selectedColumns.at(position - 1);
}

KvValue ZoomWindow::SelectedFields(const QString &name) const
{
    if (!m_selected)
        return KvValue();
    // An added column's name goes before a query field of the same name. Both lists must match in
    // length, so columns have to be added before the pick.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return m_selectedColumns.at(i);
    return m_selectedRow.value(name.toLower());
}
