#include "platform/data/KvValue.h"

KvValue::KvValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        m_state = State::Null;
    } else {
        m_state = State::Value;
        m_value = value;
    }
}

bool KvValue::isNumber() const
{
    if (m_state != State::Value)
        return false;
    switch (m_value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool KvValue::isText() const
{
    return m_state == State::Value && m_value.typeId() == QMetaType::QString;
}

bool KvValue::isBlank() const
{
    if (m_state != State::Value)
        return true;
    return isText() && m_value.toString().trimmed().isEmpty();
}

QString KvValue::toString() const
{
    if (m_state != State::Value)
        return QString();
    if (m_value.typeId() == QMetaType::Bool)
        return m_value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (m_value.typeId() == QMetaType::Double)
        return QString::number(m_value.toDouble(), 'g', 15);
    return m_value.toString();
}

qint64 KvValue::toLongLong() const
{
    if (m_state != State::Value)
        return 0;
    if (m_value.typeId() == QMetaType::Double)
        return qRound64(m_value.toDouble());
    if (isText()) {
        bool ok = false;
        const QString text = m_value.toString().trimmed();
        const qint64 whole = text.toLongLong(&ok);
        if (ok)
            return whole;
        const double real = text.toDouble(&ok);
        return ok ? qRound64(real) : 0;
    }
    return m_value.toLongLong();
}

double KvValue::toDouble() const
{
    if (m_state != State::Value)
        return 0.0;
    if (isText())
        return m_value.toString().trimmed().toDouble();
    return m_value.toDouble();
}

bool KvValue::toBool() const
{
    if (m_state != State::Value)
        return false;
    if (isText()) {
        const QString text = m_value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        return text.toDouble() != 0.0;
    }
    return m_value.toDouble() != 0.0;
}

bool KvValue::operator==(const KvValue &other) const
{
    if (m_state != State::Value || other.m_state != State::Value)
        return m_state == other.m_state;
    if (isNumber() && other.isNumber())
        return toDouble() == other.toDouble();
    return m_value == other.m_value;
}
