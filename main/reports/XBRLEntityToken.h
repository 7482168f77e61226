#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// One part of a report: its context identifier and the raw texts of its columns, keyed by
// the long or the short column name.
class XBRLEntityToken
{
public:
    // "" for a key that is absent.
    QString RawProperties(const QString &key) const { return m_values.value(key); }
    void setRawProperties(const QString &key, const QString &value);
    bool contains(const QString &key) const { return m_values.contains(key); }
    // In the order of first storing.
    QStringList keys() const { return m_keys; }
    void Clear();

    int EntityType() const { return m_entityType; }
    void setEntityType(int type) { m_entityType = type; }
    QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }

private:
    QHash<QString, QString> m_values;
    QStringList m_keys;
    int m_entityType = 0;
    QString m_id;
};
