#pragma once

#include <QString>
#include <QList>
#include <QStringList>

// Windows profile (INI) files. Section and key names are matched without regard to case
// and the first match wins; values are read trimmed; a missing file reads as empty. Text
// is Windows-1252 with CR LF. A write changes only its own line, creating the file, the
// section and the key as needed; a value holding CR LF is written raw, so that its further
// lines become lines of the section. Nothing is cut: lists and values have no size limit.
class ProfileFile
{
public:
    static QString readValue(const QString &file, const QString &section, const QString &key,
                             const QString &defaultValue = QString());
    // In file order; an empty list for a missing section or file.
    static QStringList keyNames(const QString &file, const QString &section);
    static QStringList sectionNames(const QString &file);

    // Each answers False when the file cannot be written.
    static bool writeValue(const QString &file, const QString &section, const QString &key, const QString &value);
    struct Entry
    {
        QString section;
        QString key;
        QString value;
    };
    // Every entry in one replacement of the file: a reader, or a program killed meanwhile,
    // sees all of them or none.
    static bool writeValues(const QString &file, const QList<Entry> &entries);
    static bool deleteKey(const QString &file, const QString &section, const QString &key);
    // The value of oldKey ("" when missing) under newKey, and oldKey gone, in one replacement.
    static bool renameKey(const QString &file, const QString &section, const QString &oldKey, const QString &newKey);
    // False as well when there is no such section.
    static bool deleteSection(const QString &file, const QString &section,
                              Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive);

    // The file a name stands for: the exact name first, then a match without regard to case.
    static QString resolve(const QString &file);
};
