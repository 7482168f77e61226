#pragma once

#include "platform/data/KvValue.h"

#include <QList>
#include <QString>
#include <any>
#include <memory>

// A named value handed between the navigator, grids and forms: a plain value, or an
// object (a keyed collection, an ordered dictionary).
class Parameter
{
public:
    explicit Parameter(const QString &key) : m_key(key) {}
    const QString &key() const { return m_key; }
    // Never set reads as Empty ("" and 0).
    const KvValue &value() const { return m_value; }
    void setValue(const KvValue &value)
    {
        m_value = value;
        m_object.reset();
    }
    template<class T> void setObject(std::shared_ptr<T> object)
    {
        m_object = std::move(object);
        m_value = m_object.has_value() ? KvValue(true) : KvValue::nothing();
    }
    // Null when the parameter holds no object of that type.
    template<class T> std::shared_ptr<T> object() const
    {
        const auto *held = std::any_cast<std::shared_ptr<T>>(&m_object);
        return held ? *held : nullptr;
    }

private:
    QString m_key;
    KvValue m_value;
    std::any m_object;
};

// Keys are matched without regard to case.
class ParameterCollection
{
public:
    // A key already present is error 457.
    Parameter &Add(const QString &key);
    // A missing key is error 5.
    Parameter &item(const QString &key);
    const Parameter &item(const QString &key) const;
    // 1-based position.
    Parameter &item(int position);
    bool contains(const QString &key) const;
    int count() const { return static_cast<int>(m_items.size()); }
    void Remove(const QString &key);

private:
    int indexOf(const QString &key) const;
    QList<std::shared_ptr<Parameter>> m_items;
};
