#include "platform/data/SqlPreprocessor.h"

#include <QRegularExpression>

namespace SqlPreprocessor {

namespace {

// Index just past a literal, quoted identifier or comment that starts at i; i when none starts there.
int skipQuoted(const QString &sql, int i)
{
    const int n = sql.size();
    const QChar c = sql.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
        int j = i + 1;
        while (j < n) {
            if (sql.at(j) == c) {
                if (j + 1 < n && sql.at(j + 1) == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
        const int end = sql.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n : end + 1;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
        const int end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool looksLikeFile(const QString &text)
{
    return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'))
        || text.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive);
}

} // namespace

QString rewrite(const QString &sql, const SchemaForFile &schemaForFile)
{
    static const QLatin1String identity("@@identity");
    if (!sql.contains(QLatin1Char('@')) && !sql.contains(QLatin1Char('['))
        && !sql.contains(QLatin1String("left"), Qt::CaseInsensitive) && !sql.contains(QLatin1String("right"), Qt::CaseInsensitive))
        return sql;

    QString out;
    out.reserve(sql.size());
    const int n = sql.size();
    // The first ']' after the last '[' looked at, n when there is none: an unclosed '['
    // must not send every later one searching to the end again.
    int nextClose = -1;
    int i = 0;
    while (i < n) {
        const int skipped = skipQuoted(sql, i);
        if (skipped != i) {
            out += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const QChar c = sql.at(i);
        if (c == QLatin1Char('@') && QStringView(sql).mid(i, identity.size()).compare(identity, Qt::CaseInsensitive) == 0) {
            out += QLatin1String("last_insert_rowid()");
            i += identity.size();
            continue;
        }
        // LEFT and RIGHT are join keywords to SQLite: as functions they are written as names.
        if ((c == QLatin1Char('l') || c == QLatin1Char('L') || c == QLatin1Char('r') || c == QLatin1Char('R'))
            && (i == 0 || !isWordChar(sql.at(i - 1)))) {
            const int length = QStringView(sql).mid(i, 4).compare(QLatin1String("left"), Qt::CaseInsensitive) == 0 ? 4
                             : QStringView(sql).mid(i, 5).compare(QLatin1String("right"), Qt::CaseInsensitive) == 0 ? 5
                                                                                                              : 0;
            if (length > 0 && (i + length >= n || !isWordChar(sql.at(i + length)))) {
                int j = i + length;
                while (j < n && sql.at(j).isSpace())
                    ++j;
                if (j < n && sql.at(j) == QLatin1Char('(')) {
                    out += QLatin1Char('[') + sql.mid(i, length) + QLatin1Char(']');
                    i += length;
                    continue;
                }
            }
        }
        if (c == QLatin1Char('[')) {
            if (nextClose <= i) {
                nextClose = sql.indexOf(QLatin1Char(']'), i + 1);
                if (nextClose < 0)
                    nextClose = n;
            }
            const int close = nextClose < n ? nextClose : -1;
            if (close > 0 && close + 1 < n && sql.at(close + 1) == QLatin1Char('.')) {
                const QString inside = sql.mid(i + 1, close - i - 1);
                if (looksLikeFile(inside) && schemaForFile) {
                    out += schemaForFile(inside);
                    out += QLatin1Char('.');
                    i = close + 2;
                    continue;
                }
            }
            if (close > 0) {
                out += QStringView(sql).mid(i, close - i + 1);
                i = close + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

QStringList qualifiedSelectItems(const QString &sql)
{
    static const QRegularExpression selectWord(QStringLiteral("^\\s*select\\s+(distinct\\s+|all\\s+)?"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression qualified(QStringLiteral("^\\s*(\\[[^\\]]+\\]|\\w+)\\s*\\.\\s*(\\[[^\\]]+\\]|\\w+)\\s*$"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    QStringList items;
    const QRegularExpressionMatch start = selectWord.match(sql);
    if (!start.hasMatch())
        return items;

    const int n = sql.size();
    int depth = 0;
    int itemStart = start.capturedEnd();
    int i = itemStart;
    auto addItem = [&](int end) {
        const QString item = sql.mid(itemStart, end - itemStart);
        const QRegularExpressionMatch m = qualified.match(item);
        if (m.hasMatch()) {
            QString table = m.captured(1), column = m.captured(2);
            table.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            column.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            items << table + QLatin1Char('.') + column;
        } else {
            items << QString();
        }
    };
    while (i < n) {
        const int skipped = skipQuoted(sql, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const QChar c = sql.at(i);
        if (c == QLatin1Char('[')) {
            const int close = sql.indexOf(QLatin1Char(']'), i + 1);
            i = close < 0 ? n : close + 1;
            continue;
        }
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && c == QLatin1Char(',')) {
            addItem(i);
            itemStart = i + 1;
        } else if (depth == 0 && (c == QLatin1Char('f') || c == QLatin1Char('F'))
                   && QStringView(sql).mid(i, 4).compare(QLatin1String("from"), Qt::CaseInsensitive) == 0
                   && (i == 0 || (!sql.at(i - 1).isLetterOrNumber() && sql.at(i - 1) != QLatin1Char('_')))
                   && (i + 4 >= n || (!sql.at(i + 4).isLetterOrNumber() && sql.at(i + 4) != QLatin1Char('_')))) {
            break;
        }
        ++i;
    }
    addItem(i);
    return items;
}

bool isBlankTail(const QString &tail)
{
    int i = 0;
    const int n = tail.size();
    while (i < n) {
        const QChar c = tail.at(i);
        if (c.isSpace() || c == QLatin1Char(';')) {
            ++i;
            continue;
        }
        const int skipped = skipQuoted(tail, i);
        if (skipped != i && (c == QLatin1Char('-') || c == QLatin1Char('/'))) {
            i = skipped;
            continue;
        }
        return false;
    }
    return true;
}

} // namespace SqlPreprocessor
