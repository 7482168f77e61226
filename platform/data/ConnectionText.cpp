#include "platform/data/ConnectionText.h"

#include <QDir>
#include <QFileInfo>

namespace ConnectionText {

namespace {

// The pairs of a text; a ";" inside double quotes belongs to its value.
QStringList splitPairs(const QString &text)
{
    QStringList pairs;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(';') && !quoted) {
            pairs << current;
            current.clear();
        } else {
            current += c;
        }
    }
    pairs << current;
    return pairs;
}

} // namespace

QString dataSource(const QString &connectionText)
{
    const QStringList pairs = splitPairs(connectionText);
    for (const QString &pair : pairs) {
        const int equal = pair.indexOf(QLatin1Char('='));
        if (equal < 0)
            continue;
        if (pair.left(equal).trimmed().compare(QLatin1String("Data Source"), Qt::CaseInsensitive) != 0)
            continue;
        QString value = pair.mid(equal + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        value.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return QDir::toNativeSeparators(value);
    }
    return QString();
}

QString forFile(const QString &path)
{
    return QStringLiteral("Provider=Kestrova.SQLite;Data Source=") + QDir::toNativeSeparators(path);
}

QString resolveExisting(const QString &path)
{
    QString cleaned = path;
    cleaned.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (cleaned.isEmpty())
        return QString();
    if (QFileInfo::exists(cleaned))
        return QDir::toNativeSeparators(cleaned);

    const bool absolute = cleaned.startsWith(QLatin1Char('/'));
    const QStringList parts = cleaned.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    for (const QString &part : parts) {
        const QString exact = QDir(current).filePath(part);
        if (part == QLatin1String(".") || part == QLatin1String("..") || QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                            | QDir::NoDotAndDotDot);
        QString found;
        for (const QString &entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        }
        if (found.isEmpty())
            return QString();
        current = QDir(current).filePath(found);
    }
    if (!absolute && current.startsWith(QLatin1String("./")))
        current = current.mid(2);
    return QDir::toNativeSeparators(current);
}

} // namespace ConnectionText
