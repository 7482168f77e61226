#pragma once

#include "platform/common/ValueListItem.h"

#include <deque>

// The stored values of a column that a cell translates or shows as a picture.
class ValueList
{
public:
    ValueListItem &Add(const KvValue &value, const QString &text = QString());
    int count() const { return static_cast<int>(m_items.size()); }
    // 1-based position; out of range is error 9.
    ValueListItem &item(int position);
    const ValueListItem &item(int position) const;
    // The item whose value equals the value, both compared as trimmed texts; null when none.
    const ValueListItem *find(const KvValue &value) const;

private:
    std::deque<ValueListItem> m_items;   // items keep their place as more are added
};
