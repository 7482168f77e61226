#pragma once

#include "shared/system/NetPC.h"

#include <QList>
#include <QString>
#include <memory>

// The computers found, keyed by name without regard to case, in the order found.
class NetPCs
{
public:
    // The computer of a share written "\\computer\share", made when new, with the share
    // appended; null for a text that names no share.
    std::shared_ptr<NetPC> Add(const QString &unc);
    // 1-based position.
    std::shared_ptr<NetPC> Item(int position) const;
    // Null for an unknown name.
    std::shared_ptr<NetPC> Item(const QString &name) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    void Remove(int position);
    void Remove(const QString &name);

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    int indexOf(const QString &name) const;
    QList<std::shared_ptr<NetPC>> m_items;
};
