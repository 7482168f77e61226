#pragma once

#include "platform/data/KvValue.h"

#include <QString>

// One stored value of a column with what a cell shows for it.
class ValueListItem
{
public:
    explicit ValueListItem(const KvValue &value, const QString &text = QString()) : m_value(value), m_text(text) {}

    const KvValue &value() const { return m_value; }
    void setValue(const KvValue &value) { m_value = value; }
    // The display text (aka Description).
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    // The code text (aka Abbreviation).
    const QString &code() const { return m_code; }
    void setCode(const QString &code) { m_code = code; }
    // A bitmap path (aka PictureFile).
    const QString &picture() const { return m_picture; }
    void setPicture(const QString &picture) { m_picture = picture; }

private:
    KvValue m_value;
    QString m_text;
    QString m_code;
    QString m_picture;
};
