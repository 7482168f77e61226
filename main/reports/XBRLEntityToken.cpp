#include "main/reports/XBRLEntityToken.h"

void XBRLEntityToken::setRawProperties(const QString &key, const QString &value)
{
    if (!m_values.contains(key))
        m_keys.append(key);
    m_values.insert(key, value);
}

void XBRLEntityToken::Clear()
{
    m_values.clear();
    m_keys.clear();
}
