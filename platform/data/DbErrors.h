#pragma once

#include <QList>
#include <QString>

struct DbError
{
    int number = 0;
    QString description;
    QString source;
    int nativeError = 0;   // the engine's extended result code, 0 when the failure is the layer's own
};

// The database failures of a connection since the last Clear, the newest first,
// so that Item(1) is always the last failure.
class DbErrors
{
public:
    void add(const DbError &error) { m_items.prepend(error); }
    void Clear() { m_items.clear(); }
    int count() const { return static_cast<int>(m_items.size()); }
    // 1-based position.
    const DbError &item(int position) const;

private:
    QList<DbError> m_items;
};
