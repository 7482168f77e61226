#pragma once

#include "platform/data/KvValue.h"

#include <QList>
#include <QString>

// The program's own collection: values in insertion order, each with or without a key;
// reached by key (without regard to case) or by 1-based position.
class KeyedCollection
{
public:
    // A key already present is error 457 and nothing is added; an empty key adds no key.
    void Add(const KvValue &item, const QString &key = QString());
    // A missing key is error 5, a position out of range error 9.
    KvValue Item(const QString &key) const;
    KvValue Item(int position) const;
    bool Exists(const QString &key) const;
    void Remove(const QString &key);
    void Remove(int position);
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }

private:
    struct Entry
    {
        KvValue item;
        QString key;
    };
    int indexOf(const QString &key) const;
    int checkedPosition(int position, const char *member) const;
    QList<Entry> m_items;
};
