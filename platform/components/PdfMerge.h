#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Named lists of PDF files, each merged in the order of adding into one document.
class PdfMerge
{
public:
    void AddFile(const QString &list, const QString &path);
    int Count(const QString &list) const;
    // 1-based; "" past the end.
    QString Item(const QString &list, int n) const;
    // The pages of the list's files, in order, into the output; a file that cannot be read
    // is an error naming it.
    bool Merge(const QString &list, const QString &outputPath);

private:
    QHash<QString, QStringList> m_lists;
};
