/*
 * Treats INI text as a list of lines: bytes are decoded and split, a section is located as a range
 * of indexes, and a key is searched only inside that range. The read methods load the file anew on
 * each call and keep nothing between calls. The write methods pass a change function to edit,
 * which runs it inside LockedFile::rewrite on the content handed to it, so that lookup and change
 * work on the same lines. Indexes go stale once a line is inserted or removed, so a range is then
 * searched again or adjusted.
 */
#include "platform/os/ProfileFile.h"
#include "platform/data/ConnectionText.h"
#include "platform/os/LockedFile.h"
#include "platform/os/Windows1252.h"

#include <QDir>
#include <QFile>

namespace {

QStringList toLines(const QByteArray &content)
{
    // Splitting at LF and chopping a CR accepts both kinds of line end; a file with bare LF gets
    // CR LF throughout once an edit changes it.
    QStringList lines = Windows1252::decode(content).split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // The piece after the final line break is no line of its own. Just one is dropped, so blank
    // lines at the end of the file survive an edit.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray fromLines(const QStringList &lines)
{
    // Without the test for an empty list, the closing CR LF would stand alone and read back as one
    // blank line.
    return lines.isEmpty() ? QByteArray() : Windows1252::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QStringList readLines(const QString &file)
{
    QFile in(ProfileFile::resolve(file));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return toLines(in.readAll());
}

bool headerName(const QString &line, QString *name)
{
    const QString text = line.trimmed();
    if (!text.startsWith(QLatin1Char('[')))
        return false;
    // Text after the bracket is ignored; without a closing bracket the rest of the line is the
    // name, so "[abc" opens section abc.
    const int end = text.indexOf(QLatin1Char(']'));
    *name = (end < 0 ? text.mid(1) : text.mid(1, end - 1)).trimmed();
    return true;
}

bool keyLine(const QString &line, QString *key, QString *value = nullptr)
{
    if (line.trimmed().startsWith(QLatin1Char(';')))
        return false;
    // The first equals sign divides the line: "a=b=c" gives key a and value "b=c".
    const int equal = line.indexOf(QLatin1Char('='));
    if (equal < 0)
        return false;
    *key = line.left(equal).trimmed();
    if (value)
        *value = line.mid(equal + 1).trimmed();
    return true;
}

// The lines of the first section of that name: [header, end).
struct Range
{
    int header = -1;
    int end = -1;
    bool found() const { return header >= 0; }
};

Range findSection(const QStringList &lines, const QString &section, Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive)
{
    Range range;
    QString name;
    for (int i = 0; i < lines.size(); ++i) {
        if (!headerName(lines.at(i), &name))
            continue;
        // Any further header closes the range, even one repeating the name, so keys under a second
        // section of that name are not found.
        if (range.found()) {
            range.end = i;
            return range;
        }
        if (name.compare(section.trimmed(), sensitivity) == 0)
            range.header = i;
    }
    if (range.found())
        range.end = static_cast<int>(lines.size());
    return range;
}

int findKey(const QStringList &lines, const Range &range, const QString &key)
{
    QString name;
    // A range that was not found has both bounds at -1, so the loop does not run and the answer is
    // -1.
    for (int i = range.header + 1; i < range.end; ++i)
        if (keyLine(lines.at(i), &name) && name.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Past the last line of the section that is not blank, so that a blank line before the
// next section stays there.
int lastFilled(const QStringList &lines, const Range &range)
{
    int end = range.end;
    // For "[A]", "x=1", "", "[B]" the range is 0 to 3 and the result 2. It stops just below the
    // header, where the first key of an empty section goes.
    while (end > range.header + 1 && lines.at(end - 1).trimmed().isEmpty())
        --end;
    return end;
}

bool edit(const QString &file, const std::function<bool(QStringList &)> &change)
{
    bool changed = false;
    const bool written = LockedFile::rewrite(ProfileFile::resolve(file), [&](QByteArray &content) {
        QStringList lines = toLines(content);
        changed = change(lines);
        if (changed)
            content = fromLines(lines);
        return changed;
    });
    // False also when the change function declined, as deleteKey does for a missing key.
    return written && changed;
}

} // namespace

QString ProfileFile::resolve(const QString &file)
{
    const QString existing = ConnectionText::resolveExisting(file);
    // With no existing match the name itself is kept, backslashes turned to slashes, so that a
    // write has a path to create.
    return existing.isEmpty() ? QDir::toNativeSeparators(QString(file).replace(QLatin1Char('\\'), QLatin1Char('/')))
                              : existing;
}

QString ProfileFile::readValue(const QString &file, const QString &section, const QString &key,
                               const QString &defaultValue)
{
    const QStringList lines = readLines(file);
    const Range range = findSection(lines, section);
    if (!range.found())
        return defaultValue;
    const int line = findKey(lines, range, key);
    // A key present with nothing after the equals sign does not come here: it reads as empty, not
    // as the default.
    if (line < 0)
        return defaultValue;
    QString name, value;
    keyLine(lines.at(line), &name, &value);
    return value;
}

QStringList ProfileFile::keyNames(const QString &file, const QString &section)
{
    const QStringList lines = readLines(file);
    const Range range = findSection(lines, section);
    QStringList names;
    QString name;
    for (int i = range.header + 1; range.found() && i < range.end; ++i)
        if (keyLine(lines.at(i), &name))
            names << name;
    return names;
}

QStringList ProfileFile::sectionNames(const QString &file)
{
    QStringList names;
    QString name;
    for (const QString &line : readLines(file))
        if (headerName(line, &name))
            names << name;
    return names;
}

bool ProfileFile::writeValue(const QString &file, const QString &section, const QString &key, const QString &value)
{
    return writeValues(file, {{section, key, value}});
}

bool ProfileFile::writeValues(const QString &file, const QList<Entry> &entries)
{
    return edit(file, [&](QStringList &lines) {
        for (const Entry &entry : entries) {
            // Searched again for each entry, since the one before may have inserted lines or added
            // this very section.
            const Range range = findSection(lines, entry.section);
            const QString text = entry.key.trimmed() + QLatin1Char('=') + entry.value;
            if (!range.found()) {
                lines << QLatin1Char('[') + entry.section.trimmed() + QLatin1Char(']') << text;
                continue;
            }
            const int line = findKey(lines, range, entry.key);
            if (line >= 0) {
                QString name;
                keyLine(lines.at(line), &name);
                // The key keeps the spelling it has in the file, not the caller's.
                lines[line] = name + QLatin1Char('=') + entry.value;
            } else {
                lines.insert(lastFilled(lines, range), text);
            }
        }
        return !entries.isEmpty();
    });
}

bool ProfileFile::renameKey(const QString &file, const QString &section, const QString &oldKey, const QString &newKey)
{
    return edit(file, [&](QStringList &lines) {
        Range range = findSection(lines, section);
        QString name, value;
        const int old = range.found() ? findKey(lines, range, oldKey) : -1;
        if (old >= 0) {
            keyLine(lines.at(old), &name, &value);
            lines.removeAt(old);
            // The section is one line shorter now. With "[A]", "x=1", "y=2", "[B]", removing x
            // leaves [B] at index 2; an end still at 3 would put the new key below [B], in the
            // wrong section.
            --range.end;
        }
        const QString text = newKey.trimmed() + QLatin1Char('=') + value;
        if (!range.found()) {
            lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << text;
            return true;
        }
        // Searched after the old line is gone, so a rename that changes only the case does not
        // find the old key and takes the new spelling.
        const int line = findKey(lines, range, newKey);
        if (line >= 0) {
            keyLine(lines.at(line), &name);
            lines[line] = name + QLatin1Char('=') + value;
        } else {
            lines.insert(lastFilled(lines, range), text);
        }
        return true;
    });
}

bool ProfileFile::deleteKey(const QString &file, const QString &section, const QString &key)
{
    return edit(file, [&](QStringList &lines) {
        const Range range = findSection(lines, section);
        const int line = range.found() ? findKey(lines, range, key) : -1;
        if (line < 0)
            return false;
        lines.removeAt(line);
        return true;
    });
}

bool ProfileFile::deleteSection(const QString &file, const QString &section, Qt::CaseSensitivity sensitivity)
{
    return edit(file, [&](QStringList &lines) {
        Range range = findSection(lines, section, sensitivity);
        if (!range.found())
            return false;
        // Blank lines before the next header are left in place.
        const int end = lastFilled(lines, range);
        lines.erase(lines.begin() + range.header, lines.begin() + end);
        return true;
    });
}
