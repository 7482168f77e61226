#pragma once

#include "tools/updatevarkv/Database.h"

#include <QList>
#include <QString>

namespace UpdateVarKV {

// The firms of the installed edition, in the order of STUDIO.INI.
class Databases
{
public:
    // The version text of a database without a readable version.
    static const QString NoVersion;

    // Reads the firms of the edition (1 company, 0 firm) from the firm list; the database
    // paths are taken on percorsoDB. False, with LastError, on any failure: no partial list.
    bool Init(const QString &STUDIOINI, int edizione, const QString &percorsoDB);
    // Column Versione of the table's first row; NoVersion for a missing file or table,
    // no row or an empty value.
    static QString GetDBVersion(const QString &FullDBPath, const QString &VersionTableName);

    void Add(const Database &firm) { m_items << firm; }
    int Count() const { return static_cast<int>(m_items.size()); }
    // 1-based; null when there is none.
    Database *Item(int position);
    Database *Item(const QString &key);
    QList<Database>::iterator begin() { return m_items.begin(); }
    QList<Database>::iterator end() { return m_items.end(); }

    QString LastError;

private:
    QList<Database> m_items;
};

} // namespace UpdateVarKV
