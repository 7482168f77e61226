#pragma once

#include "main/users/Operatore.h"

#include <QList>
#include <QString>
#include <memory>

// The users of one firm in the order added. An item may carry a key (unique without
// regard to case); one added without key is reached by position only.
class Operatori
{
public:
    // A key already present is error 457, and nothing is added.
    std::shared_ptr<Operatore> Add(const QString &Password, const QString &descrizione, const QString &sKey);
    // By key or 1-based position; a missing one is error 5 or 9.
    std::shared_ptr<Operatore> Item(const QString &key) const;
    std::shared_ptr<Operatore> Item(int position) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Exists(const QString &key) const { return indexOf(key) >= 0; }
    void Remove(const QString &key);
    void Remove(int position);

    auto begin() const { return m_operators.begin(); }
    auto end() const { return m_operators.end(); }

private:
    struct Entry
    {
        QString key;
        std::shared_ptr<Operatore> item;
    };
    int indexOf(const QString &key) const;
    int position(int position) const;
    void removeAt(int index);

    QList<Entry> m_items;
    QList<std::shared_ptr<Operatore>> m_operators;
};
