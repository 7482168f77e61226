#include "platform/controls/PagedRows.h"
#include "platform/data/Command.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Rows read by one statement when walking the keys: enough to be quick, few enough that
// the files are not held for long.
constexpr int kWalkRows = 16384;
// A walk of every row sizes its chunks so that each statement holds the files for about
// this long, whatever a row costs to read.
constexpr double kWalkNanoseconds = 15e6;
// Rows counted by one statement: a few milliseconds of reading. Once another workstation's
// commit is seen (each one drops the file's cache, and each statement may wait for the next),
// the chunks grow, up to what the count alone reads in kCountMs, so that fewer statements pay
// that price and a commit still waits at most about that long.
constexpr int kCountRows = 1024;
// Rows whose look-ups are dear once the cache is gone (a split group's) are counted fewer a chunk.
constexpr int kFewestCountRows = 64;
constexpr int kMaxCountRows = 1 << 20;
constexpr double kCountMs = 10;
// A filter no index seeks that keeps at most these rows has them found by id in the table's
// own order, then read as a list of its own; one that keeps more is tested a window of the
// list at a time, where its pages come soon.
constexpr int kFewRows = 4096;

QString quoted(const QString &column)
{
    return QLatin1Char('[') + column + QLatin1Char(']');
}

// The rows a statement reads in about kWalkNanoseconds, after one that read these in that long.
int rowsInTime(int rows, qint64 nanoseconds)
{
    return static_cast<int>(std::clamp(kWalkNanoseconds * rows / std::max<double>(nanoseconds, 1), 256.0, 65536.0));
}

QVector<PagedRows::Term> turned(QVector<PagedRows::Term> order)
{
    for (PagedRows::Term &term : order)
        term.descending = !term.descending;
    return order;
}

// Whether every value of a row's keys is there (none NULL).
bool allKnown(const QVector<KvValue> &keys)
{
    return std::all_of(keys.cbegin(), keys.cend(), [](const KvValue &value) { return value.hasValue(); });
}

// The first values of a row.
QVector<KvValue> leading(const Recordset &rows, int row, int count)
{
    QVector<KvValue> values(count);
    for (int c = 0; c < count; ++c)
        values[c] = rows.valueAt(row, c);
    return values;
}

} // namespace

PagedRows::PagedRows(const AdoConnection &connection, const QString &statement, QVector<Term> order, const QString &unique,
                     int pageRows, int keptPages, const QList<KvValue> &values, bool inBlocks, const Filter &filter, Choice *choice)
    : m_connection(connection), m_statement(statement), m_values(values), m_order(std::move(order)), m_unique(unique),
      m_pageRows(std::max(1, pageRows)), m_inBlocks(inBlocks), m_keptPages(std::max(2, keptPages)), m_filter(filter)
{
    m_given = m_order;
    const bool listed = std::any_of(m_order.cbegin(), m_order.cend(), [&](const Term &term) {
        return term.column.compare(unique, Qt::CaseInsensitive) == 0;
    });
    // The tie-breaker runs the way the order does, so that one index serves both.
    if (!listed)
        m_order.append({unique, !m_order.isEmpty() && m_order.first().descending});
    choosePaging(choice);
}

PagedRows::PagedRows(const AdoConnection &connection, const Grouped &grouped, const QVector<Term> &keys, const QVector<Term> &order,
                     const QString &statement, int pageRows, int keptPages, const QList<KvValue> &values, const Filter &filter,
                     Choice *choice)
    : m_connection(connection), m_statement(statement), m_values(values), m_grouped(true), m_parts(grouped), m_order(keys), m_given(order),
      m_pageRows(std::max(1, pageRows)), m_keptPages(std::max(2, keptPages)), m_filter(filter)
{
    choosePaging(choice);
}

PagedRows::PagedRows(const PagedRows &list, const QString &statement, const QList<KvValue> &values, const Grouped *parts, bool reversed)
    : m_connection(list.m_connection), m_statement(statement), m_values(values), m_grouped(parts != nullptr),
      m_parts(parts ? *parts : Grouped()), m_order(reversed ? turned(list.m_order) : list.m_order),
      m_given(reversed ? turned(list.m_given) : list.m_given), m_unique(list.m_unique),
      m_pageRows(std::max(1, list.m_pageRows)), m_inBlocks(list.m_inBlocks), m_few(true), m_keptPages(list.m_keptPages)
{
    choosePaging();
}

PagedRows::PagedRows(const AdoConnection &connection, const QString &statement, QVector<Term> order,
                     const QList<KvValue> &values)
    : m_connection(connection), m_statement(statement), m_values(values), m_order(std::move(order))
{
    openWhole();
}

PagedRows::PagedRows(std::vector<std::shared_ptr<PagedRows>> arms, const AdoConnection &connection, const QString &statement,
                     const QVector<Term> &order)
    : m_connection(connection), m_statement(statement), m_order(order), m_given(order), m_arms(std::move(arms))
{
    m_names = m_arms.front()->columnNames();
    // The rows of an arm follow those of the arms before it, counted: an empty or short first
    // arm leaves the first page to the next, so that the list shows rows at once.
    for (const auto &arm : m_arms) {
        m_known += arm->knownRows();
        if (!arm->counted())
            break;
    }
    // Arms read whole, or of one page, are counted already.
    if (std::all_of(m_arms.cbegin(), m_arms.cend(), [](const auto &arm) { return arm->counted(); }))
        countMore();
}

PagedRows::PagedRows(Merge, std::vector<std::shared_ptr<PagedRows>> arms, const AdoConnection &connection, const QString &statement,
                     const QVector<Term> &order)
    : m_connection(connection), m_statement(statement), m_order(order), m_given(order), m_arms(std::move(arms)), m_merged(true)
{
    m_names = m_arms.front()->columnNames();
    m_pageRows = std::max(1, m_arms.front()->m_pageRows);
    m_keptPages = m_arms.front()->m_keptPages;
    Page first;
    QList<KvValue> values;
    first.rows = run(mergedSql({}, m_pageRows, &values), values);
    first.used = ++m_use;
    const int got = first.rows->fetchedCount();
    m_boundaries.insert(0, {});
    m_boundaries.insert(1, mergedAfter({}, *first.rows, got));
    m_pages.insert(0, first);
    m_counted = got < m_pageRows;
    m_known = got;
    if (!m_counted)
        countMore();
}

int PagedRows::mergedWidth() const
{
    int width = 0;
    for (const auto &arm : m_arms)
        width = std::max(width, static_cast<int>(arm->m_order.size()));
    return width;
}

QString PagedRows::mergedSql(const QVector<KvValue> &boundary, int limit, QList<KvValue> *values) const
{
    const int width = mergedWidth();
    QStringList selects;
    int at = 0;
    for (int a = 0; a < static_cast<int>(m_arms.size()); ++a) {
        const PagedRows &arm = *m_arms.at(a);
        const int arity = static_cast<int>(arm.m_order.size());
        QVector<KvValue> own;
        if (at < boundary.size() && boundary.at(at).toInt() == 1)
            own = boundary.mid(at + 1, arity);
        at += 1 + arity;
        QList<KvValue> seek;
        const QString page = arm.pageSql(own, limit, &seek);
        values->append(arm.m_values);
        values->append(seek);
        QStringList columns;
        for (const QString &name : m_names)
            columns << quoted(name);
        columns << QStringLiteral("%1 AS [kv_arm]").arg(a);
        for (int k = 0; k < width; ++k)
            columns << (k < arity ? arm.keyName(k) : QStringLiteral("NULL")) + QStringLiteral(" AS [kv_k%1]").arg(k);
        columns << QStringLiteral("row_number() OVER (ORDER BY %1) AS [kv_seq]").arg(arm.orderClause(true));
        selects << QStringLiteral("SELECT %1 FROM (%2)").arg(columns.join(QLatin1Char(',')), page);
    }
    QStringList order;
    for (const Term &term : m_given)
        order << quoted(term.column) + (term.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    const bool descending = !m_given.isEmpty() && m_given.first().descending;
    order << (descending ? QStringLiteral("[kv_arm] DESC") : QStringLiteral("[kv_arm] ASC")) << QStringLiteral("[kv_seq] ASC");
    return QStringLiteral("SELECT * FROM (%1) ORDER BY %2 LIMIT %3")
        .arg(selects.join(QStringLiteral(" UNION ALL ")), order.join(QStringLiteral(", ")))
        .arg(limit);
}

QVector<KvValue> PagedRows::mergedAfter(QVector<KvValue> boundary, Recordset &rows, int count) const
{
    if (boundary.isEmpty())
        for (const auto &arm : m_arms) {
            boundary << KvValue(0);
            boundary << QVector<KvValue>(arm->m_order.size());
        }
    for (int row = 0; row < count; ++row)
        mergedStep(boundary, rows, row);
    return boundary;
}

void PagedRows::mergedStep(QVector<KvValue> &boundary, Recordset &rows, int row) const
{
    const int columns = static_cast<int>(m_names.size());
    const int a = rows.valueAt(row, columns).toInt();
    int at = 0;
    for (int before = 0; before < a; ++before)
        at += 1 + static_cast<int>(m_arms.at(before)->m_order.size());
    boundary[at] = KvValue(1);
    for (int k = 0; k < m_arms.at(a)->m_order.size(); ++k)
        boundary[at + 1 + k] = rows.valueAt(row, columns + 1 + k);
}

int PagedRows::keptPages() const
{
    int pages = static_cast<int>(m_pages.size());
    for (const auto &arm : m_arms)
        pages += arm->keptPages();
    return pages;
}

bool PagedRows::sortsEveryRow()
{
    if (m_few)
        return false;
    QList<KvValue> none;
    const std::shared_ptr<Recordset> plan = run(QStringLiteral("EXPLAIN QUERY PLAN ") + pageSql({}, 1, &none), none);
    for (int row = 0; row < plan->fetchedCount(); ++row) {
        const QString step = plan->valueAt(row, plan->columnCount() - 1).toString();
        // Sorted in blocks, a page sorts only the rows sharing the index's terms with its own.
        if (step.contains(QLatin1String("TEMP B-TREE"), Qt::CaseInsensitive)
            && !(m_inBlocks && step.contains(QLatin1String("RIGHT PART OF ORDER BY"), Qt::CaseInsensitive)))
            return true;
    }
    return false;
}

bool PagedRows::followIndex()
{
    static const QRegularExpression single(
        QStringLiteral("^FROM\\s+(?:\\[?(\\w+)\\]?\\.)?\\[?(\\w+)\\]?(?:\\s+(?:AS\\s+)?\\w+)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch table = single.match(m_parts.tables.trimmed());
    if (!table.hasMatch())
        return false;
    const QString schema = table.captured(1).isEmpty() ? QStringLiteral("main") : table.captured(1);
    const auto nameOf = [](QString term) {
        term = term.mid(term.lastIndexOf(QLatin1Char('.')) + 1);
        term.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        return term.trimmed();
    };
    const int fixed = static_cast<int>(m_given.size());
    const std::shared_ptr<Recordset> indexes =
        runPlain(QStringLiteral("PRAGMA %1.index_list([%2])").arg(schema, table.captured(2)), {});
    for (int i = 0; i < indexes->fetchedCount(); ++i) {
        const std::shared_ptr<Recordset> info =
            runPlain(QStringLiteral("PRAGMA %1.index_info([%2])").arg(schema, indexes->valueAt(i, 1).toString()), {});
        if (info->fetchedCount() < m_order.size())
            continue;
        bool fits = true;
        QVector<Term> keys = m_order.mid(0, fixed), others = m_order.mid(fixed);
        for (int c = 0; c < fixed && fits; ++c)
            fits = nameOf(m_order.at(c).column).compare(info->valueAt(c, 2).toString(), Qt::CaseInsensitive) == 0;
        for (int c = fixed; fits && c < info->fetchedCount() && !others.isEmpty(); ++c) {
            const QString column = info->valueAt(c, 2).toString();
            const auto found = std::find_if(others.begin(), others.end(), [&](const Term &term) {
                return nameOf(term.column).compare(column, Qt::CaseInsensitive) == 0;
            });
            if (found == others.end())
                break;
            keys << *found;
            others.erase(found);
        }
        if (!fits || !others.isEmpty())
            continue;
        m_order = keys;
        QStringList terms;
        for (const Term &term : std::as_const(m_order))
            terms << term.column;
        m_parts.groupBy = QStringLiteral("GROUP BY ") + terms.join(QStringLiteral(", "));
        // Named, or the planner may group by another of the table's indexes and sort every row.
        m_parts.tables += QStringLiteral(" INDEXED BY [%1]").arg(indexes->valueAt(i, 1).toString());
        return true;
    }
    return false;
}

void PagedRows::choosePaging(Choice *choice)
{
    if (choice && choice->made) {
        if (m_grouped) {
            m_order = choice->order;
            m_parts.groupBy = choice->groupBy;
            m_parts.tables = choice->tables;
        }
        if (choice->whole)
            m_pageRows = 0;
    } else {
        // A page of an order no index serves sorts or groups every row of the statement: it is read
        // whole once. A grouping's terms after the order's may follow any index that begins with them.
        if (m_grouped && !m_few)
            followIndex();
        if (sortsEveryRow())
            m_pageRows = 0;
        if (choice)
            *choice = Choice{true, m_pageRows == 0, m_order, m_parts.groupBy, m_parts.tables, -1};
    }
    if (m_pageRows > 0) {
        readFirst(choice);
        return;
    }
    // Read whole, the rows keep the statement's own order, ties as it leaves them.
    m_grouped = false;
    m_order = m_given;
    openWhole();
}

std::shared_ptr<PagedRows> PagedRows::filtered(const QString &condition, const QList<KvValue> &values) const
{
    return filtered(condition, values, true);
}

QString PagedRows::firstStep(const QString &sql, const QList<KvValue> &values) const
{
    const std::shared_ptr<Recordset> plan = runPlain(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
    QString first;
    bool sorts = false;
    for (int row = 0; row < plan->fetchedCount(); ++row) {
        const QString step = plan->valueAt(row, plan->columnCount() - 1).toString();
        sorts = sorts || (step.contains(QLatin1String("TEMP B-TREE")) && !step.contains(QLatin1String("RIGHT PART OF ORDER BY")));
        if (first.isEmpty() && (step.startsWith(QLatin1String("SCAN ")) || step.startsWith(QLatin1String("SEARCH "))))
            first = step;
    }
    return sorts ? QStringLiteral("SORT ") + first : first;
}

std::shared_ptr<PagedRows> PagedRows::filtered(const QString &condition, const QList<KvValue> &values, bool inWindows) const
{
    const QString statement = QStringLiteral("SELECT * FROM (%1) WHERE %2").arg(m_statement, condition);
    const QList<KvValue> all = m_values + values;
    if (sieving()) {
        // Both conditions on the same whole list.
        const Filter both{QStringLiteral("(%1) AND (%2)").arg(m_filter.condition, condition), m_filter.values + values};
        if (m_grouped)
            return std::make_shared<PagedRows>(m_connection, m_parts, m_order, m_given, m_statement, m_pageRows, m_keptPages, m_values, both);
        return std::make_shared<PagedRows>(m_connection, m_statement, m_order, m_unique, m_pageRows, m_keptPages, m_values, m_inBlocks, both);
    }
    // A condition that leaves the list's own way into its rows as it is (no index seeks the
    // rows it keeps) would read every row in the statement of a page that finds few: it is
    // tested a window of the whole list at a time instead.
    const bool windows = inWindows && m_pageRows > 0 && m_arms.empty();
    // The filtered page goes into the rows as the whole list does (asked once), or reads and sorts
    // them all. One that reads an index alone tests each row in far less than a window costs, and
    // keeps one statement; its few rows are still found by id, sparing a statement as long as the list.
    QString whole;
    const auto sameWay = [&](const QString &step) {
        if (whole.isNull()) {
            QList<KvValue> none;
            whole = firstStep(pageSql({}, 1, &none), m_values);
        }
        return step == whole || step.startsWith(QLatin1String("SORT SCAN "));
    };
    const auto unsought = [&](const QString &step) { return sameWay(step) && !step.contains(QLatin1String("COVERING INDEX")); };
    if (!m_arms.empty()) {
        // Each arm filtered, read by page as it is; the arms of a merged page by one statement each.
        std::vector<std::shared_ptr<PagedRows>> arms;
        for (const auto &arm : m_arms)
            arms.push_back(arm->filtered(condition, values, inWindows && !m_merged));
        const bool allPaged = std::all_of(arms.cbegin(), arms.cend(), [](const auto &arm) { return arm->paged(); });
        if (m_merged && allPaged)
            return std::make_shared<PagedRows>(Merge(), std::move(arms), m_connection, statement, m_order);
        if (m_merged)
            // An arm whose filter no index serves: the merged whole is read at once.
            return std::make_shared<PagedRows>(m_connection, statement, m_order, all);
        return std::make_shared<PagedRows>(std::move(arms), m_connection, statement, m_order);
    }
    if (m_grouped && paged()) {
        // A condition on the grouping's terms holds for every row of a group: it goes before the
        // grouping, so that the pages are found by the same index.
        static const QRegularExpression name(QStringLiteral("\\[([^\\]]+)\\]"));
        QString before;
        bool terms = true;
        qsizetype at = 0;
        for (QRegularExpressionMatchIterator it = name.globalMatch(condition); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString term = m_parts.shown.value(match.captured(1).toLower());
            terms = terms && !term.isEmpty();
            before += condition.mid(at, match.capturedStart() - at) + QLatin1Char('(') + term + QLatin1Char(')');
            at = match.capturedEnd();
        }
        before += condition.mid(at);
        if (terms) {
            Grouped parts = m_parts;
            parts.condition = parts.condition.trimmed().isEmpty() ? before
                                                                  : QStringLiteral("(%1) AND (%2)").arg(parts.condition, before);
            const QString step = firstStep(groupedRows(parts, {}, 1), all);
            // Rows the filter's terms do not seek: those of few groups are found by id.
            if (sameWay(step))
                if (const std::shared_ptr<PagedRows> few = fewFound(before, values, &parts))
                    return few;
            if (!windows || !unsought(step))
                return std::make_shared<PagedRows>(m_connection, parts, m_order, m_given, statement, m_pageRows, m_keptPages, all);
        }
        // A condition on what the grouping gives is tested on the grouped rows of each window.
        if (windows)
            return std::make_shared<PagedRows>(m_connection, m_parts, m_order, m_given, m_statement, m_pageRows, m_keptPages, m_values,
                                               Filter{condition, values});
    }
    // A grouping filtered by a column it does not group by, outside a window, is read whole in its own order.
    if (!paged() || m_grouped)
        return std::make_shared<PagedRows>(m_connection, statement, m_grouped ? m_given : m_order, all);
    const QString page = QStringLiteral("SELECT * FROM (%1) ORDER BY %2 LIMIT 1").arg(statement, orderClause(false));
    const QString step = firstStep(page, all);
    if (sameWay(step)) {
        // Few rows are found at the cost of one scan of the table and then read by id; many are
        // found soon enough in the list's order.
        if (const std::shared_ptr<PagedRows> few = fewFound(condition, values, nullptr))
            return few;
        if (windows && unsought(step))
            return std::make_shared<PagedRows>(m_connection, m_statement, m_order, m_unique, m_pageRows, m_keptPages, m_values, m_inBlocks,
                                               Filter{condition, values});
    }
    return std::make_shared<PagedRows>(m_connection, statement, m_order, m_unique, m_pageRows, m_keptPages, all, m_inBlocks);
}

std::shared_ptr<PagedRows> PagedRows::fewFound(const QString &condition, const QList<KvValue> &values, const Grouped *parts) const
{
    // The ids' mark comes last in the statement as in the rows' condition, so that both take the same values.
    const QString ids = QStringLiteral(" IN (SELECT value FROM json_each(?))");
    if (!parts) {
        const QString found = foundIds(QStringLiteral("(%1)").arg(m_statement), QString(), quoted(m_unique), condition, values);
        if (found.isEmpty())
            return {};
        return std::shared_ptr<PagedRows>(new PagedRows(
            *this, QStringLiteral("SELECT * FROM (%1) WHERE (%2) AND %3%4").arg(m_statement, condition, quoted(m_unique), ids),
            m_values + values + QList<KvValue>{KvValue(found)}));
    }
    // A grouping of one table, its rows named by the table's own key, read by it and not by the
    // index the list's order is told to follow.
    static const QRegularExpression joined(QStringLiteral("\\bJOIN\\b|,"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression indexed(QStringLiteral("\\s+INDEXED BY\\s+\\[[^\\]]*\\]"), QRegularExpression::CaseInsensitiveOption);
    if (parts->tables.contains(joined))
        return {};
    Grouped few = *parts;
    few.tables.remove(indexed);
    const QString found = foundIds(few.tables.mid(few.tables.indexOf(QLatin1String("FROM"), 0, Qt::CaseInsensitive) + 4), m_parts.condition,
                                   QStringLiteral("rowid"), condition, values);
    if (found.isEmpty())
        return {};
    few.condition = QStringLiteral("(%1) AND rowid%2").arg(parts->condition, ids);
    return std::shared_ptr<PagedRows>(
        new PagedRows(*this, QStringLiteral("SELECT * FROM (%1) WHERE (%2) AND ? IS NOT NULL").arg(m_statement, condition),
                      m_values + values + QList<KvValue>{KvValue(found)}, &few));
}

QString PagedRows::foundIds(const QString &tables, const QString &where, const QString &key, const QString &condition,
                            const QList<KvValue> &values) const
{
    const QString listed = QStringLiteral("SELECT %1 FROM %2%3").arg(key, tables, where.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE (%1)").arg(where));
    const QString range = listed + (where.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + QStringLiteral("%1 > ? AND %1 <= ?").arg(key);
    // Only a key the table is stored by is read by ranges at the cost of a scan.
    if (!firstStep(range, m_values + QList<KvValue>{KvValue(0), KvValue(1)}).contains(QLatin1String("INTEGER PRIMARY KEY")))
        return {};
    const auto end = [&](const QString &way) {
        const std::shared_ptr<Recordset> rows = runPlain(listed + QStringLiteral(" ORDER BY %1 %2 LIMIT 1").arg(key, way), m_values);
        return rows->fetchedCount() > 0 ? rows->valueAt(0, 0) : KvValue();
    };
    const KvValue first = end(QStringLiteral("ASC"));
    const KvValue last = first.hasValue() ? end(QStringLiteral("DESC")) : KvValue();
    QStringList ids;
    qint64 from = first.toLongLong() - 1;
    qint64 span = 4096;
    while (last.hasValue() && from < last.toLongLong()) {
        const qint64 to = std::min(last.toLongLong(), from + span);
        QElapsedTimer took;
        took.start();
        const std::shared_ptr<Recordset> rows = runPlain(range + QStringLiteral(" AND (%1)").arg(condition),
                                                         m_values + QList<KvValue>{KvValue(from), KvValue(to)} + values);
        for (int row = 0; row < rows->fetchedCount(); ++row)
            ids << QString::number(rows->valueAt(row, 0).toLongLong());
        if (ids.size() > kFewRows)
            return {};
        // As many ids the next statement as this one read in the time a statement may hold the
        // files; a range that held few rows grows fourfold at most, however quick it was.
        const double timed = kWalkNanoseconds * static_cast<double>(to - from) / std::max<qint64>(took.nsecsElapsed(), 1);
        span = static_cast<qint64>(std::clamp(timed, 256.0, 4.0 * static_cast<double>(span)));
        from = to;
    }
    return QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']');
}

void PagedRows::openWhole()
{
    m_pageRows = 0;
    const QString order = m_order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orderClause(false);
    Page whole;
    if (sieving())
        whole.rows = run(QStringLiteral("SELECT * FROM (%1) WHERE %2%3").arg(m_statement, m_filter.condition, order), m_filter.values);
    else
        whole.rows = run(m_statement + order, {});
    m_pages.insert(0, whole);
    m_names.clear();
    for (int i = 0; i < whole.rows->columnCount(); ++i)
        m_names << whole.rows->fields().item(i).name();
    m_known = whole.rows->fetchedCount();
    m_counted = true;
}

void PagedRows::readFirst(Choice *choice)
{
    Page first;
    std::shared_ptr<Recordset> read;
    if (sieving()) {
        first = sieved({}, m_pageRows, &read);
    } else {
        QList<KvValue> values;
        QElapsedTimer took;
        took.start();
        first.rows = read = run(pageSql({}, m_pageRows, &values), values);
        // The count's first chunk by what the first page cost: fewer rows where each is dear.
        const double rowsPerMs = read->fetchedCount() / std::max(took.nsecsElapsed() / 1e6, 0.01);
        if (read->fetchedCount() == m_pageRows)
            m_countRows = static_cast<int>(std::clamp(rowsPerMs * kCountMs, double(kFewestCountRows), double(kCountRows)));
    }
    first.used = ++m_use;
    // A window's rows end with whether they meet the filter and their place in the window.
    const int columns = read->columnCount() - (m_grouped ? m_order.size() : 0) - (sieving() ? 2 : 0);
    for (int i = 0; i < columns; ++i)
        m_names << read->fields().item(i).name();
    for (int term = 0; term < m_order.size(); ++term) {
        const int column = m_grouped ? columns + term : columnIndex(m_order.at(term).column);
        if (column < 0)
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Colonna dell'ordine non trovata: ") + m_order.at(term).column,
                          QStringLiteral("Kestrova.PagedRows"));
        m_keyColumns << column;
    }
    m_pages.insert(0, first);
    m_boundaries.insert(0, {});
    m_known = first.size();
    // A first page not full is the whole list.
    m_counted = m_known < m_pageRows;
    if (m_known > 0)
        m_boundaries.insert(1, keyValues(first, m_known - 1));
    // An index of a computed column is sought by the first term alone of a row value: with many
    // rows sharing that term (a year's reports), each page would read from the first of them.
    if (choice && choice->termWise >= 0) {
        m_termWise = choice->termWise == 1;
    } else if (!m_counted && !m_grouped && m_order.size() >= 3
               && std::none_of(m_order.cbegin(), m_order.cend(), [](const Term &term) { return term.descending; })) {
        QList<KvValue> values;
        const QString step = firstStep(pageSql(m_boundaries.value(1), 1, &values), m_values + values);
        m_termWise = step.startsWith(QLatin1String("SEARCH ")) && step.count(QLatin1Char('?')) == 1;
        if (choice)
            choice->termWise = m_termWise ? 1 : 0;
    }
}

void PagedRows::count()
{
    while (!m_counted)
        countMore();
}

void PagedRows::countMore()
{
    if (m_counted)
        return;
    if (m_merged) {
        // The whole is as long as its arms together.
        m_known = 0;
        m_counted = true;
        bool stepped = false;
        for (const auto &arm : m_arms) {
            if (!arm->counted() && !stepped) {
                arm->countMore();
                stepped = true;
            }
            m_known += arm->headRows();
            m_counted = m_counted && arm->counted();
        }
        if (m_counted)
            m_tail.reset();
        return;
    }
    if (!m_arms.empty()) {
        // An arm's rows follow the rows of the arms before it, all counted.
        m_known = 0;
        m_counted = true;
        bool stepped = false;
        for (const auto &arm : m_arms) {
            if (!arm->counted() && !stepped) {
                arm->countMore();
                stepped = true;
            }
            m_known += arm->knownRows();
            if (!arm->counted()) {
                m_counted = false;
                break;
            }
        }
        if (m_counted)
            m_tail.reset();
        return;
    }
    if (sieving()) {
        // A window a statement: the keys of the rows kept, each page's first found among them.
        const bool more = sieveWindow(m_countBoundary, true, -1, m_windowRows, [&](Recordset &rows, int row) {
            if (++m_countedRows % m_pageRows == 0)
                m_boundaries.insert(m_countedRows / m_pageRows, leading(rows, row, m_order.size()));
        });
        m_known = std::max(m_known, m_countedRows);
        if (!more) {
            m_known = m_countedRows;
            m_counted = true;
            m_tail.reset();
        }
        return;
    }
    // By key, a chunk a statement, so that another workstation's commit waits at most for one
    // chunk; only the keys that begin a page come back, and those of the chunk's last row.
    QList<KvValue> values;
    QStringList names;
    for (int term = 0; term < m_order.size(); ++term)
        names << keyName(term);
    const QString keys = names.join(QLatin1Char(','));
    if (m_dataVersion < 0)
        m_dataVersion = dataVersion();
    const int chunk = m_countRows;
    QElapsedTimer took;
    took.start();
    const std::shared_ptr<Recordset> marks = run(
        QStringLiteral("SELECT * FROM (SELECT %1, row_number() OVER (ORDER BY %2) AS [kv_row], count(*) OVER () AS [kv_rows] "
                       "FROM (%3)) WHERE [kv_row] % %4 = 0 OR [kv_row] = [kv_rows] ORDER BY [kv_row]")
            .arg(keys, orderClause(true), pageSql(m_countBoundary, chunk, &values))
            .arg(m_pageRows),
        values);
    const int width = m_order.size();
    int got = 0;
    for (int row = 0; row < marks->fetchedCount(); ++row) {
        const int number = marks->valueAt(row, width).toInt();
        got = marks->valueAt(row, width + 1).toInt();
        QVector<KvValue> here(width);
        for (int c = 0; c < width; ++c)
            here[c] = marks->valueAt(row, c);
        if ((m_countedRows + number) % m_pageRows == 0)
            m_boundaries.insert((m_countedRows + number) / m_pageRows, here);
        if (number == got)
            m_countBoundary = here;
    }
    const double ms = took.nsecsElapsed() / 1e6;
    const qint64 version = dataVersion();
    // The speed between others' commits; a count begun under them takes its own first chunks'.
    if (got == chunk && (version == m_dataVersion || m_rowsPerMs <= 0))
        m_rowsPerMs = std::max(m_rowsPerMs, chunk / std::max(ms, 0.01));
    // And under them, where each chunk reads again what their commits took from the cache.
    if (got == chunk && version != m_dataVersion)
        m_busyRowsPerMs = chunk / std::max(ms, 0.01);
    // Grown under others' commits, never past what a chunk reads in its time, alone or under them.
    double most = m_rowsPerMs > 0 ? std::min<double>(kMaxCountRows, m_rowsPerMs * kCountMs) : kCountRows;
    if (m_busyRowsPerMs > 0)
        most = std::min(most, m_busyRowsPerMs * kCountMs);
    m_countRows = std::max(kFewestCountRows, std::min(static_cast<int>(most), version != m_dataVersion ? m_countRows * 2 : m_countRows));
    m_dataVersion = version;
    m_countedRows += got;
    m_known = std::max(m_known, m_countedRows);
    if (got < chunk) {
        m_known = m_countedRows;
        m_counted = true;
        m_tail.reset();
    }
}

qint64 PagedRows::dataVersion()
{
    // Changes when another connection commits to any of the files.
    if (m_schemas.isEmpty()) {
        const std::shared_ptr<Recordset> list = runPlain(QStringLiteral("PRAGMA database_list"), {});
        for (int row = 0; row < list->fetchedCount(); ++row)
            m_schemas << list->valueAt(row, 1).toString();
    }
    qint64 sum = 0;
    for (const QString &schema : std::as_const(m_schemas))
        sum += runPlain(QStringLiteral("PRAGMA [%1].data_version").arg(schema), {})->valueAt(0, 0).toLongLong();
    return sum;
}

int PagedRows::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int PagedRows::knownRows() const
{
    if (!m_tail || m_counted)
        return m_known;
    return std::max(m_estimate, m_known + m_tail->knownRows());
}

int PagedRows::tailRows() const
{
    return m_tail && !m_counted ? m_tail->knownRows() : 0;
}

std::shared_ptr<PagedRows> PagedRows::reversed() const
{
    if (!m_arms.empty()) {
        std::vector<std::shared_ptr<PagedRows>> arms;
        if (m_merged) {
            // The arms keep their places: the ties between them run the other way with the order.
            for (const auto &arm : m_arms)
                arms.push_back(arm->reversed());
            return std::make_shared<PagedRows>(Merge(), std::move(arms), m_connection, m_statement, turned(m_order));
        }
        for (auto arm = m_arms.crbegin(); arm != m_arms.crend(); ++arm)
            arms.push_back((*arm)->reversed());
        return std::make_shared<PagedRows>(std::move(arms), m_connection, m_statement, turned(m_order));
    }
    // Rows found by id stay read by id, not by the index the whole list follows.
    if (m_few)
        return std::shared_ptr<PagedRows>(new PagedRows(*this, m_statement, m_values, m_grouped ? &m_parts : nullptr, true));
    if (m_grouped)
        return std::make_shared<PagedRows>(m_connection, m_parts, turned(m_order), turned(m_given), m_statement, m_pageRows,
                                           m_keptPages, m_values, m_filter);
    return std::make_shared<PagedRows>(m_connection, m_statement, turned(m_order), m_unique, m_pageRows, m_keptPages, m_values, m_inBlocks,
                                       m_filter);
}

void PagedRows::seekEnd()
{
    if (m_counted || !paged() || m_tail)
        return;
    m_tail = reversed();
    // The rows not yet counted are guessed as many as those counted: the scroll bar stands near
    // the end, and the rows that the count finds meanwhile come before the last page.
    m_estimate = 2 * m_known + m_tail->knownRows();
    if (m_tail->counted()) {
        // The list is short: the end is the whole of it.
        count();
    }
}

KvValue PagedRows::value(int row, int column)
{
    if (row < 0 || column < 0 || column >= m_names.size())
        return KvValue();
    if (m_tail && !m_counted && row >= m_known) {
        const int fromEnd = knownRows() - 1 - row;
        if (fromEnd >= 0 && fromEnd < m_tail->knownRows())
            return m_tail->value(fromEnd, column);
        return row < knownRows() ? ahead(row, column) : KvValue();
    }
    if (row >= m_known)
        return KvValue();
    return ahead(row, column);
}

KvValue PagedRows::ahead(int row, int column)
{
    for (const auto &arm : m_merged ? decltype(m_arms)() : m_arms) {
        if (row < arm->knownRows() || !arm->counted())
            return arm->ahead(row, column);
        row -= arm->knownRows();
    }
    if (!m_arms.empty() && !m_merged)
        return KvValue();
    if (!paged()) {
        Recordset &rows = *m_pages[0].rows;
        return row < rows.fetchedCount() ? rows.valueAt(row, column) : KvValue();
    }
    const Page &rows = page(row / m_pageRows);
    const int inPage = row % m_pageRows;
    return inPage < rows.size() ? rows.at(inPage, column) : KvValue();
}

PagedRows::Page &PagedRows::page(int number)
{
    auto found = m_pages.find(number);
    if (found != m_pages.end()) {
        found->used = ++m_use;
        return *found;
    }
    Page read;
    QList<KvValue> values;
    const bool known = findBoundary(number);
    const QVector<KvValue> boundary = known ? m_boundaries.value(number) : QVector<KvValue>();
    // A list shorter than it was counted (rows deleted meanwhile) gives an empty page.
    const int limit = known ? m_pageRows : 0;
    if (sieving())
        read = sieved(boundary, limit);
    else
        read.rows = run(m_merged ? mergedSql(boundary, limit, &values) : pageSql(boundary, limit, &values), values);
    read.used = ++m_use;
    if (read.size() > 0)
        m_boundaries.insert(number + 1, m_merged ? mergedAfter(boundary, *read.rows, read.size()) : keyValues(read, read.size() - 1));
    if (m_pages.size() >= m_keptPages) {
        auto oldest = std::min_element(m_pages.begin(), m_pages.end(),
                                       [](const Page &a, const Page &b) { return a.used < b.used; });
        m_pages.erase(oldest);
    }
    return *m_pages.insert(number, read);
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
    while (m_merged && rowsLeft > 0) {
        QList<KvValue> values;
        const int chunk = std::min(rowsLeft, kWalkRows);
        const std::shared_ptr<Recordset> rows = run(mergedSql(boundary, chunk, &values), values);
        const int got = rows->fetchedCount();
        if (got == 0)
            return false;
        if (boundary.isEmpty())
            boundary = mergedAfter(boundary, *rows, 0);
        for (int row = 0; row < got; ++row) {
            mergedStep(boundary, *rows, row);
            if (++inPage == m_pageRows) {
                inPage = 0;
                m_boundaries.insert(++pageOf, boundary);
            }
        }
        rowsLeft -= got;
        if (got < chunk)
            break;
    }
    while (sieving() && rowsLeft > 0) {
        // The rows kept of each window counted, until the page wanted begins.
        bool reached = false;
        const bool more = sieveWindow(boundary, true, -1, m_windowRows, [&](Recordset &rows, int row) {
            if (reached || ++inPage < m_pageRows)
                return;
            inPage = 0;
            m_boundaries.insert(++pageOf, leading(rows, row, m_order.size()));
            reached = pageOf == number;
        });
        if (reached || !more)
            return m_boundaries.contains(number);
    }
    while (!m_merged && rowsLeft > 0) {
        QList<KvValue> values;
        // As many keys a statement as it reads in the time a statement may hold the files.
        const int chunk = std::min(rowsLeft, m_windowRows);
        QElapsedTimer took;
        took.start();
        const std::shared_ptr<Recordset> keys = run(columnsSql({}, boundary, chunk, &values), values);
        const int got = keys->fetchedCount();
        if (got == chunk)
            m_windowRows = rowsInTime(chunk, took.nsecsElapsed());
        if (got == 0)
            return false;
        for (int row = 0; row < got; ++row) {
            if (++inPage == m_pageRows) {
                inPage = 0;
                QVector<KvValue> here(keys->columnCount());
                for (int c = 0; c < keys->columnCount(); ++c)
                    here[c] = keys->valueAt(row, c);
                m_boundaries.insert(++pageOf, here);
            }
        }
        rowsLeft -= got;
        boundary.resize(keys->columnCount());
        for (int c = 0; c < keys->columnCount(); ++c)
            boundary[c] = keys->valueAt(got - 1, c);
        if (got < chunk)
            break;
    }
    return m_boundaries.contains(number);
}

QString PagedRows::pageSql(const QVector<KvValue> &boundary, int limit, QList<KvValue> *values) const
{
    if (!boundary.isEmpty() && m_order.first().descending && boundary.first().hasValue()) {
        // Descending, NULLs come last: the rows up to the first value, found by an index from
        // there, then those without a first value, so that a page deep in the list is sought.
        QList<KvValue> seek{boundary.first()};
        const QString upTo = keyOf(0) + QStringLiteral(" <= ? AND ") + after(boundary, &seek);
        values->append(seek);
        values->append(m_values);
        return QStringLiteral("SELECT * FROM (%1) UNION ALL SELECT * FROM (%2) ORDER BY %3 LIMIT %4")
            .arg(rowsWhere(upTo, limit), rowsWhere(keyOf(0) + QStringLiteral(" IS NULL"), limit), orderClause(true))
            .arg(limit);
    }
    const bool noNull = allKnown(boundary);
    if (m_termWise && !boundary.isEmpty() && noNull) {
        // Term by term, each part sought by the index on its equal terms and the next one's range.
        QStringList parts;
        for (int term = static_cast<int>(m_order.size()) - 1; term >= 0; --term) {
            QStringList terms;
            if (term < m_order.size() - 1)
                values->append(m_values);
            for (int before = 0; before < term; ++before) {
                terms << keyOf(before) + QStringLiteral(" = ?");
                values->append(boundary.at(before));
            }
            terms << keyOf(term) + QStringLiteral(" > ?");
            values->append(boundary.at(term));
            parts << QStringLiteral("SELECT * FROM (%1)").arg(rowsWhere(terms.join(QStringLiteral(" AND ")), limit));
        }
        return QStringLiteral("%1 ORDER BY %2 LIMIT %3").arg(parts.join(QStringLiteral(" UNION ALL ")), orderClause(true)).arg(limit);
    }
    QString seek;
    if (!boundary.isEmpty())
        seek = after(boundary, values);
    return rowsWhere(seek, limit);
}

QString PagedRows::rowsWhere(const QString &seek, int limit) const
{
    if (!m_grouped) {
        return QStringLiteral("SELECT * FROM (%1)%2 ORDER BY %3 LIMIT %4")
            .arg(m_statement, seek.isEmpty() ? QString() : QStringLiteral(" WHERE ") + seek, orderClause(false))
            .arg(limit);
    }
    return groupedRows(m_parts, seek, limit);
}

QString PagedRows::groupedRows(const Grouped &parts, const QString &seek, int limit) const
{
    QStringList keys;
    for (int term = 0; term < m_order.size(); ++term)
        keys << keyOf(term) + QStringLiteral(" AS ") + keyName(term);
    QStringList conditions;
    if (!parts.condition.trimmed().isEmpty())
        conditions << QLatin1Char('(') + parts.condition + QLatin1Char(')');
    if (!seek.isEmpty())
        conditions << seek;
    return QStringLiteral("%1, %2 %3%4 %5 ORDER BY %6 LIMIT %7")
        .arg(parts.select, keys.join(QStringLiteral(", ")), parts.tables,
             conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")),
             parts.groupBy, orderClause(false))
        .arg(limit);
}

bool PagedRows::sieveWindow(QVector<KvValue> &boundary, bool keysOnly, int limit, int window,
                            const std::function<void(Recordset &, int)> &visit, std::shared_ptr<Recordset> *rows)
{
    QList<KvValue> seek;
    const QString whole = pageSql(boundary, window, &seek);
    QStringList keys;
    for (int term = 0; term < m_order.size(); ++term)
        keys << keyName(term);
    const QString columns = keysOnly ? keys.join(QLatin1Char(',')) + QStringLiteral(",[kv_hit],[kv_n]") : QStringLiteral("*");
    QElapsedTimer took;
    took.start();
    // The window's rows numbered as they come, in its order; of them those that meet the filter
    // and the last, where the next window begins (none when the rows end within it). The
    // filter's values come first, as its condition does in the statement's text.
    const std::shared_ptr<Recordset> found = runPlain(
        QStringLiteral("SELECT %1 FROM (SELECT *, CASE WHEN %2 THEN 1 ELSE 0 END AS [kv_hit], row_number() OVER () AS [kv_n] "
                       "FROM (%3)) WHERE [kv_hit] = 1 OR [kv_n] = %4 ORDER BY [kv_n]%5")
            .arg(columns, m_filter.condition, whole)
            .arg(window)
            .arg(limit >= 0 ? QStringLiteral(" LIMIT %1").arg(limit + 1) : QString()),
        m_filter.values + m_values + seek);
    if (rows)
        *rows = found;
    // Each row ends with whether it meets the filter and its place in the window.
    const int hit = found->columnCount() - 2;
    QVector<int> keyColumns;
    for (int term = 0; term < m_order.size(); ++term) {
        int column = term;
        const QString name = QString(keyName(term)).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        for (int c = 0; c < hit && !keysOnly; ++c)
            if (found->fields().item(c).name().compare(name, Qt::CaseInsensitive) == 0)
                column = c;
        keyColumns << column;
    }
    bool more = false;
    int taken = 0;
    for (int row = 0; row < found->fetchedCount(); ++row) {
        if (found->valueAt(row, hit).toInt() == 1 && (limit < 0 || taken < limit)) {
            visit(*found, row);
            ++taken;
        }
        if (found->valueAt(row, hit + 1).toInt() == window) {
            more = true;
            boundary.resize(m_order.size());
            for (int c = 0; c < m_order.size(); ++c)
                boundary[c] = found->valueAt(row, keyColumns.at(c));
        }
    }
    // The next windows as long as a statement may hold the files, by what a row cost in this one.
    if (more)
        m_windowRows = rowsInTime(window, took.nsecsElapsed());
    return more || (limit >= 0 && taken >= limit);
}

PagedRows::Page PagedRows::sieved(const QVector<KvValue> &from, int limit, std::shared_ptr<Recordset> *rows)
{
    Page page;
    QVector<KvValue> boundary = from;
    std::shared_ptr<Recordset> first;
    bool more = true;
    // A few times the rows wanted at first, so that a filter that keeps most rows reads little
    // more than its page; the windows grow while they find fewer.
    int window = std::clamp(4 * limit, 256, m_windowRows);
    while (more && (page.sieved.size() < limit || !first)) {
        more = sieveWindow(
            boundary, false, limit - static_cast<int>(page.sieved.size()), window,
            [&](Recordset &found, int row) { page.sieved << leading(found, row, found.columnCount() - 2); },
            first ? nullptr : &first);
        window = std::min(window * 2, std::max(m_windowRows, window));
    }
    if (rows)
        *rows = first;
    return page;
}

QString PagedRows::columnsSql(const QStringList &columns, const QVector<KvValue> &boundary, int limit, QList<KvValue> *values) const
{
    QStringList names;
    for (const QString &column : columns)
        names << quoted(column);
    for (int term = 0; term < m_order.size(); ++term)
        names << keyName(term);
    return QStringLiteral("SELECT %1 FROM (%2) ORDER BY %3").arg(names.join(QLatin1Char(',')), pageSql(boundary, limit, values), orderClause(true));
}

QString PagedRows::keyOf(int term) const
{
    return m_grouped ? m_order.at(term).column : quoted(m_order.at(term).column);
}

QString PagedRows::keyName(int term) const
{
    return m_grouped ? QStringLiteral("[kv_key%1]").arg(term) : quoted(m_order.at(term).column);
}

QString PagedRows::after(const QVector<KvValue> &boundary, QList<KvValue> *values) const
{
    const bool ascending = std::none_of(m_order.cbegin(), m_order.cend(), [](const Term &term) { return term.descending; });
    const bool noNull = allKnown(boundary);
    QStringList columns, marks;
    for (int term = 0; term < m_order.size(); ++term) {
        columns << keyOf(term);
        marks << QStringLiteral("?");
    }
    if (ascending && noNull) {
        // A row value an index can seek; NULLs sort first, so none comes after these values. The
        // first term alone as well: an index of a computed column is sought by it only. The row
        // value comes first, or the planner seeks by the first term alone where it could seek by all.
        values->append(QList<KvValue>(boundary.cbegin(), boundary.cend()));
        values->append(boundary.first());
        return QStringLiteral("(%2) > (%3) AND %1 >= ?").arg(columns.first(), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }
    // Term by term, NULLs sorting first in ascending and last in descending order; an
    // ascending first term gives the index where to begin.
    QStringList any;
    QList<KvValue> all;
    for (int i = 0; i < m_order.size(); ++i) {
        QStringList terms;
        QList<KvValue> these;
        for (int j = 0; j < i; ++j) {
            terms << columns.at(j) + QStringLiteral(" IS ?");
            these << boundary.at(j);
        }
        const KvValue &value = boundary.at(i);
        if (!m_order.at(i).descending) {
            if (value.hasValue()) {
                terms << columns.at(i) + QStringLiteral(" > ?");
                these << value;
            } else {
                terms << columns.at(i) + QStringLiteral(" IS NOT NULL");
            }
        } else {
            if (!value.hasValue())
                continue;
            terms << QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(columns.at(i));
            these << value;
        }
        any << QLatin1Char('(') + terms.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        all << these;
    }
    if (any.isEmpty())
        return QStringLiteral("0");
    QString condition = QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    if (!m_order.first().descending && boundary.first().hasValue()) {
        condition = columns.first() + QStringLiteral(" >= ? AND ") + condition;
        all.prepend(boundary.first());
    }
    values->append(all);
    return condition;
}

QString PagedRows::orderClause(bool byName) const
{
    QStringList terms;
    for (int term = 0; term < m_order.size(); ++term)
        terms << (byName ? keyName(term) : keyOf(term)) + (m_order.at(term).descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return terms.join(QStringLiteral(", "));
}

QVector<KvValue> PagedRows::keyValues(const Page &rows, int row) const
{
    QVector<KvValue> values;
    for (int column : m_keyColumns)
        values << rows.at(row, column);
    return values;
}

std::shared_ptr<Recordset> PagedRows::run(const QString &sql, const QList<KvValue> &values)
{
    // The statement's own values come first: it stands before any condition on its rows.
    return runPlain(sql, m_values + values);
}

std::shared_ptr<Recordset> PagedRows::runPlain(const QString &sql, const QList<KvValue> &values) const
{
    Command command;
    command.setActiveConnection(m_connection);
    command.setCommandText(sql);
    for (const KvValue &value : values)
        command.parameters().Append(Command::CreateParameter(QString(), 0, value));
    return command.Execute();
}

void PagedRows::walk(const QStringList &columns, const std::function<bool(const QVector<KvValue> &)> &visit)
{
    if (m_merged) {
        QVector<int> wanted;
        for (const QString &column : columns)
            wanted << columnIndex(column);
        QVector<KvValue> values(columns.size()), boundary;
        for (;;) {
            QList<KvValue> bound;
            const std::shared_ptr<Recordset> chunk = run(mergedSql(boundary, kWalkRows, &bound), bound);
            const int got = chunk->fetchedCount();
            for (int row = 0; row < got; ++row) {
                for (int c = 0; c < wanted.size(); ++c)
                    values[c] = wanted.at(c) >= 0 ? chunk->valueAt(row, wanted.at(c)) : KvValue();
                if (!visit(values))
                    return;
            }
            if (got < kWalkRows)
                return;
            boundary = mergedAfter(boundary, *chunk, got);
        }
    }
    if (!m_arms.empty()) {
        bool more = true;
        for (const auto &arm : m_arms)
            if (more)
                arm->walk(columns, [&](const QVector<KvValue> &row) { return more = visit(row); });
        return;
    }
    QVector<KvValue> values(columns.size());
    if (!paged()) {
        Recordset &rows = *m_pages[0].rows;
        QVector<int> wanted;
        for (const QString &column : columns)
            wanted << columnIndex(column);
        for (int row = 0; row < rows.fetchedCount(); ++row) {
            for (int c = 0; c < wanted.size(); ++c)
                values[c] = wanted.at(c) >= 0 ? rows.valueAt(row, wanted.at(c)) : KvValue();
            if (!visit(values))
                return;
        }
        return;
    }
    QVector<KvValue> boundary;
    if (sieving()) {
        QVector<int> wanted;
        for (const QString &column : columns)
            wanted << columnIndex(column);
        bool more = true, going = true;
        while (more && going)
            more = sieveWindow(boundary, false, -1, m_windowRows, [&](Recordset &rows, int row) {
                if (!going)
                    return;
                for (int c = 0; c < wanted.size(); ++c)
                    values[c] = wanted.at(c) >= 0 ? rows.valueAt(row, wanted.at(c)) : KvValue();
                going = visit(values);
            });
        return;
    }
    // The first chunk small: a row may cost a great deal to read (a split group's look-ups).
    int chunkRows = 256;
    // What a row costs, rising by half a chunk at most: a chunk that waited for another
    // workstation's commit before it began barely counts, a list that grows dearer does.
    double rowNanoseconds = 0;
    for (;;) {
        QList<KvValue> bound;
        QElapsedTimer timer;
        timer.start();
        const std::shared_ptr<Recordset> chunk = run(columnsSql(columns, boundary, chunkRows, &bound), bound);
        const qint64 took = timer.nsecsElapsed();
        const int got = chunk->fetchedCount();
        for (int row = 0; row < got; ++row) {
            for (int c = 0; c < columns.size(); ++c)
                values[c] = chunk->valueAt(row, c);
            if (!visit(values))
                return;
        }
        if (got < chunkRows)
            return;
        const double perRow = static_cast<double>(took) / got;
        rowNanoseconds = rowNanoseconds > 0 ? std::min(rowNanoseconds * 1.5, perRow) : perRow;
        chunkRows = std::min(chunkRows * 2, static_cast<int>(std::clamp(kWalkNanoseconds / std::max(rowNanoseconds, 1.0), 256.0, 65536.0)));
        boundary.resize(m_order.size());
        for (int c = 0; c < m_order.size(); ++c)
            boundary[c] = chunk->valueAt(got - 1, columns.size() + c);
    }
}
