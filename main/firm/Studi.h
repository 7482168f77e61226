#pragma once

#include "main/firm/studio.h"

#include <QList>
#include <QString>
#include <memory>

// The firms of "studio.ini" in file order, keyed "K" + code (without regard to case).
class Studi
{
public:
    // A code already present is error 457.
    std::shared_ptr<studio> Add(const QString &Codice);
    // By key ("K" + code) or 1-based position; a missing one is error 5 or 9.
    std::shared_ptr<studio> Item(const QString &key) const;
    std::shared_ptr<studio> Item(int position) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    void Remove(const QString &key);
    void Remove(int position);

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    int indexOf(const QString &key) const;
    int position(int position) const;

    QList<std::shared_ptr<studio>> m_items;
};
