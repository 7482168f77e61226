#include "platform/controls/PagedRows.h"
#include "platform/data/Command.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Rows read by one statement when walking the keys: enough to be quick, few enough that
// the files are not held for long.
constexpr int kWalkRows = 16384;

QString quoted(const QString &column)
{
    return QLatin1Char('[') + column + QLatin1Char(']');
}

// The top-level comma-separated parts of a text, outside parentheses, brackets and literals.
QStringList topLevelParts(const QString &text)
{
    QStringList parts;
    int depth = 0;
    int start = 0;
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('['))
            quote = c == QLatin1Char('[') ? QLatin1Char(']') : c;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            parts << text.mid(start, i - start);
            start = i + 1;
        }
    }
    parts << text.mid(start);
    return parts;
}

} // namespace

PagedRows::PagedRows(const AdoConnection &connection, const QString &statement, QVector<Term> order, const QString &unique,
                     int pageRows, int keptPages, const QList<KvValue> &values)
    : m_connection(connection), m_statement(statement), m_values(values), m_order(std::move(order)), m_unique(unique),
      m_pageRows(std::max(1, pageRows)), m_keptPages(std::max(2, keptPages))
{
    const bool listed = std::any_of(m_order.cbegin(), m_order.cend(), [&](const Term &term) {
        return term.column.compare(unique, Qt::CaseInsensitive) == 0;
    });
    const QVector<Term> given = m_order;
    if (!listed)
        m_order.append({unique, false});
    // A page of an order no index serves sorts every row of the statement: it is read whole once.
    const std::shared_ptr<Recordset> plan =
        run(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM (%1) ORDER BY %2 LIMIT 1").arg(m_statement, orderClause()), {});
    for (int row = 0; row < plan->fetchedCount(); ++row)
        if (plan->valueAt(row, plan->columnCount() - 1).toString().contains(QLatin1String("TEMP B-TREE"), Qt::CaseInsensitive)) {
            m_pageRows = 0;
            break;
        }
    if (m_pageRows > 0) {
        readFirst();
    } else {
        // Read whole, the rows keep the statement's own order, ties as it leaves them.
        m_order = given;
        openWhole();
    }
}

PagedRows::PagedRows(const AdoConnection &connection, const QString &statement, QVector<Term> order,
                     const QList<KvValue> &values)
    : m_connection(connection), m_statement(statement), m_values(values), m_order(std::move(order))
{
    openWhole();
}

bool PagedRows::parseOrder(const QString &orderBy, QVector<Term> *terms)
{
    static const QRegularExpression plain(
        QStringLiteral("^(?:(?:\\[[^\\]]+\\]|\\w+)\\.)?(\\[([^\\]]+)\\]|(\\w+))(?:\\s+(ASC|DESC))?$"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = orderBy.trimmed();
    static const QRegularExpression keyword(QStringLiteral("^ORDER\\s+BY\\s+"), QRegularExpression::CaseInsensitiveOption);
    text.remove(keyword);
    terms->clear();
    if (text.isEmpty())
        return true;
    for (const QString &part : topLevelParts(text)) {
        const QRegularExpressionMatch match = plain.match(part.trimmed());
        if (!match.hasMatch())
            return false;
        const QString column = match.captured(2).isEmpty() ? match.captured(3) : match.captured(2);
        terms->append({column, match.captured(4).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0});
    }
    return true;
}

std::shared_ptr<PagedRows> PagedRows::filtered(const QString &condition, const QList<KvValue> &values) const
{
    const QString statement = QStringLiteral("SELECT * FROM (%1) WHERE %2").arg(m_statement, condition);
    const QList<KvValue> all = m_values + values;
    if (!paged())
        return std::make_shared<PagedRows>(m_connection, statement, m_order, all);
    return std::make_shared<PagedRows>(m_connection, statement, m_order, m_unique, m_pageRows, m_keptPages, all);
}

void PagedRows::openWhole()
{
    m_pageRows = 0;
    const QString order = m_order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orderClause();
    Page whole;
    whole.rows = run(m_statement + order, {});
    m_pages.insert(0, whole);
    m_names.clear();
    for (int i = 0; i < whole.rows->columnCount(); ++i)
        m_names << whole.rows->fields().item(i).name();
    m_known = whole.rows->fetchedCount();
    m_counted = true;
}

void PagedRows::readFirst()
{
    Page first;
    first.rows = run(QStringLiteral("SELECT * FROM (%1) ORDER BY %2 LIMIT %3").arg(m_statement, orderClause()).arg(m_pageRows), {});
    first.used = ++m_use;
    for (int i = 0; i < first.rows->columnCount(); ++i)
        m_names << first.rows->fields().item(i).name();
    for (const Term &term : std::as_const(m_order)) {
        const int column = columnIndex(term.column);
        if (column < 0)
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Colonna dell'ordine non trovata: ") + term.column,
                          QStringLiteral("Kestrova.PagedRows"));
        m_orderColumns << column;
    }
    m_pages.insert(0, first);
    m_boundaries.insert(0, {});
    m_known = first.rows->fetchedCount();
    // A first page not full is the whole list.
    m_counted = m_known < m_pageRows;
    if (m_known > 0)
        keepBoundary(1, orderValues(*first.rows, m_known - 1));
}

void PagedRows::count()
{
    if (m_counted)
        return;
    const std::shared_ptr<Recordset> rows = run(QStringLiteral("SELECT count(*) FROM (%1)").arg(m_statement), {});
    m_known = rows->fetchedCount() > 0 ? rows->valueAt(0, 0).toInt() : 0;
    m_counted = true;
}

int PagedRows::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

KvValue PagedRows::value(int row, int column)
{
    if (row < 0 || row >= m_known || column < 0 || column >= m_names.size())
        return KvValue();
    if (!paged()) {
        Recordset &rows = *m_pages[0].rows;
        return row < rows.fetchedCount() ? rows.valueAt(row, column) : KvValue();
    }
    Recordset &rows = page(row / m_pageRows);
    const int inPage = row % m_pageRows;
    return inPage < rows.fetchedCount() ? rows.valueAt(inPage, column) : KvValue();
}

Recordset &PagedRows::page(int number)
{
    auto found = m_pages.find(number);
    if (found != m_pages.end()) {
        found->used = ++m_use;
        return *found->rows;
    }
    Page read;
    if (findBoundary(number)) {
        QList<KvValue> values;
        const QString where = after(m_boundaries.value(number), &values);
        read.rows = run(QStringLiteral("SELECT * FROM (%1) WHERE %2 ORDER BY %3 LIMIT %4")
                            .arg(m_statement, where, orderClause())
                            .arg(m_pageRows),
                        values);
    } else {
        // The list is shorter than it was counted (rows deleted meanwhile): an empty page.
        read.rows = run(QStringLiteral("SELECT * FROM (%1) LIMIT 0").arg(m_statement), {});
    }
    read.used = ++m_use;
    if (read.rows->fetchedCount() > 0)
        keepBoundary(number + 1, orderValues(*read.rows, read.rows->fetchedCount() - 1));
    if (m_pages.size() >= m_keptPages) {
        auto oldest = std::min_element(m_pages.begin(), m_pages.end(),
                                       [](const Page &a, const Page &b) { return a.used < b.used; });
        m_pages.erase(oldest);
    }
    return *m_pages.insert(number, read)->rows;
}

bool PagedRows::findBoundary(int number)
{
    if (m_boundaries.contains(number))
        return true;
    int from = 0;
    for (auto it = m_boundaries.cbegin(); it != m_boundaries.cend(); ++it)
        if (it.key() < number && it.key() > from)
            from = it.key();
    QVector<KvValue> boundary = m_boundaries.value(from);
    int rowsLeft = (number - from) * m_pageRows;
    int pageOf = from;
    int inPage = 0;
    while (rowsLeft > 0) {
        QList<KvValue> values;
        QStringList columns;
        for (const Term &term : std::as_const(m_order))
            columns << quoted(term.column);
        const int chunk = std::min(rowsLeft, kWalkRows);
        const QString where = boundary.isEmpty() ? QString() : QStringLiteral(" WHERE ") + after(boundary, &values);
        const std::shared_ptr<Recordset> keys = run(QStringLiteral("SELECT %1 FROM (%2)%3 ORDER BY %4 LIMIT %5")
                                                        .arg(columns.join(QLatin1Char(',')), m_statement, where, orderClause())
                                                        .arg(chunk),
                                                    values);
        const int got = keys->fetchedCount();
        for (int row = 0; row < got; ++row) {
            if (++inPage == m_pageRows) {
                inPage = 0;
                ++pageOf;
                QVector<KvValue> here(keys->columnCount());
                for (int c = 0; c < keys->columnCount(); ++c)
                    here[c] = keys->valueAt(row, c);
                keepBoundary(pageOf, here);
            }
        }
        if (got == 0)
            return false;
        rowsLeft -= got;
        boundary.resize(keys->columnCount());
        for (int c = 0; c < keys->columnCount(); ++c)
            boundary[c] = keys->valueAt(got - 1, c);
        if (got < chunk)
            break;
    }
    return m_boundaries.contains(number);
}

void PagedRows::keepBoundary(int number, const QVector<KvValue> &values)
{
    m_boundaries.insert(number, values);
}

QString PagedRows::after(const QVector<KvValue> &boundary, QList<KvValue> *values) const
{
    const bool ascending = std::none_of(m_order.cbegin(), m_order.cend(), [](const Term &term) { return term.descending; });
    const bool noNull = std::all_of(boundary.cbegin(), boundary.cend(), [](const KvValue &value) { return value.hasValue(); });
    QStringList columns, marks;
    for (const Term &term : m_order) {
        columns << quoted(term.column);
        marks << QStringLiteral("?");
    }
    if (ascending && noNull) {
        // A row value an index can seek; NULLs sort first, so none comes after these values.
        values->append(QList<KvValue>(boundary.cbegin(), boundary.cend()));
        return QStringLiteral("(%1) > (%2)").arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }
    // Term by term, NULLs sorting first in ascending and last in descending order.
    QStringList any;
    for (int i = 0; i < m_order.size(); ++i) {
        QStringList all;
        QList<KvValue> these;
        for (int j = 0; j < i; ++j) {
            all << columns.at(j) + QStringLiteral(" IS ?");
            these << boundary.at(j);
        }
        const KvValue &value = boundary.at(i);
        if (!m_order.at(i).descending) {
            if (value.hasValue()) {
                all << columns.at(i) + QStringLiteral(" > ?");
                these << value;
            } else {
                all << columns.at(i) + QStringLiteral(" IS NOT NULL");
            }
        } else {
            if (!value.hasValue())
                continue;
            all << QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(columns.at(i));
            these << value;
        }
        any << QLatin1Char('(') + all.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        values->append(these);
    }
    return any.isEmpty() ? QStringLiteral("0") : QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString PagedRows::orderClause() const
{
    QStringList terms;
    for (const Term &term : m_order)
        terms << quoted(term.column) + (term.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return terms.join(QStringLiteral(", "));
}

QVector<KvValue> PagedRows::orderValues(Recordset &rows, int row) const
{
    QVector<KvValue> values;
    for (int column : m_orderColumns)
        values << rows.valueAt(row, column);
    return values;
}

std::shared_ptr<Recordset> PagedRows::run(const QString &sql, const QList<KvValue> &values)
{
    Command command;
    command.setActiveConnection(m_connection);
    command.setCommandText(sql);
    // The statement's own values come first: it stands before any condition on its rows.
    for (const KvValue &value : m_values + values)
        command.parameters().Append(Command::CreateParameter(QString(), 0, value));
    return command.Execute();
}

void PagedRows::walk(const QStringList &columns, const std::function<bool(const QVector<KvValue> &)> &visit)
{
    QVector<int> wanted;
    QStringList names;
    for (const QString &column : columns)
        names << quoted(column);
    if (!paged()) {
        Recordset &rows = *m_pages[0].rows;
        for (const QString &column : columns)
            wanted << columnIndex(column);
        QVector<KvValue> values(columns.size());
        for (int row = 0; row < rows.fetchedCount(); ++row) {
            for (int c = 0; c < wanted.size(); ++c)
                values[c] = wanted.at(c) >= 0 ? rows.valueAt(row, wanted.at(c)) : KvValue();
            if (!visit(values))
                return;
        }
        return;
    }
    for (const Term &term : std::as_const(m_order))
        names << quoted(term.column);
    QVector<KvValue> boundary;
    QVector<KvValue> values(columns.size());
    for (;;) {
        QList<KvValue> bound;
        const QString where = boundary.isEmpty() ? QString() : QStringLiteral(" WHERE ") + after(boundary, &bound);
        const std::shared_ptr<Recordset> chunk = run(QStringLiteral("SELECT %1 FROM (%2)%3 ORDER BY %4 LIMIT %5")
                                                         .arg(names.join(QLatin1Char(',')), m_statement, where, orderClause())
                                                         .arg(kWalkRows),
                                                     bound);
        const int got = chunk->fetchedCount();
        for (int row = 0; row < got; ++row) {
            for (int c = 0; c < columns.size(); ++c)
                values[c] = chunk->valueAt(row, c);
            if (!visit(values))
                return;
        }
        if (got < kWalkRows)
            return;
        boundary.resize(m_order.size());
        for (int c = 0; c < m_order.size(); ++c)
            boundary[c] = chunk->valueAt(got - 1, columns.size() + c);
    }
}
