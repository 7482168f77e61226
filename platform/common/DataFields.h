#pragma once

#include "platform/common/DataField.h"

#include <QString>
#include <memory>
#include <vector>

// Named fields in the order added, found by name without regard to case or by
// 1-based position. A field keeps its place in memory as more are added.
class DataFields
{
public:
    class Iterator
    {
    public:
        using Inner = std::vector<std::unique_ptr<DataField>>::const_iterator;
        explicit Iterator(Inner inner) : m_inner(inner) {}
        DataField &operator*() const { return **m_inner; }
        DataField *operator->() const { return m_inner->get(); }
        Iterator &operator++() { ++m_inner; return *this; }
        bool operator!=(const Iterator &other) const { return m_inner != other.m_inner; }
        bool operator==(const Iterator &other) const { return m_inner == other.m_inner; }

    private:
        Inner m_inner;
    };

    DataFields() = default;
    DataFields(const DataFields &) = delete;
    DataFields &operator=(const DataFields &) = delete;

    // A name already present is error 457.
    DataField &Add(const QString &name);
    // An unknown name is error 5.
    DataField &item(const QString &name) const;
    // Out of range is error 9.
    DataField &item(int position) const;
    // Null when no field has the name.
    DataField *find(const QString &name) const;
    int count() const { return static_cast<int>(m_fields.size()); }
    void Clear() { m_fields.clear(); }
    // Becomes a copy of the other list, its fields bound to no control: what a window
    // keeps of another's fields, that other window may close first.
    void Assign(const DataFields &source);

    Iterator begin() const { return Iterator(m_fields.cbegin()); }
    Iterator end() const { return Iterator(m_fields.cend()); }

private:
    std::vector<std::unique_ptr<DataField>> m_fields;
};
