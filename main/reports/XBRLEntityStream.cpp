#include "main/reports/XBRLEntityStream.h"

#include "main/common/ModuleErrors.h"
#include "main/reports/XBRLDefinitions.h"
#include "platform/errors/KvError.h"

QString XBRLEntityStream::CreateKey() const
{
    const QString base = XBRLDefinitions::GetBaseContextID(m_entityType);
    if (m_entityType == XBRLDefinitions::Segnalazione || m_entityType == XBRLDefinitions::Periodo)
        return base;
    QString suffix = QStringLiteral("_1");
    if (!m_tokens.empty()) {
        const QString last = m_tokens.back()->id().section(QLatin1Char('_'), -1);
        bool numeric = false;
        const int number = last.toInt(&numeric);
        if (numeric && number >= 32767)
            throw KvError(6, QStringLiteral("Overflow"));
        suffix = numeric ? QStringLiteral("_") + QString::number(number + 1) : QString();
    }
    return base + suffix;
}

XBRLEntityToken *XBRLEntityStream::Add(const QString &key)
{
    try {
        auto token = std::make_unique<XBRLEntityToken>();
        token->setEntityType(m_entityType);
        token->setId(CreateKey());
        if (!key.isEmpty() && Item(key))
            throw KvError(457, QStringLiteral("Questa chiave è già associata a un elemento dell'insieme"));
        m_tokens.push_back(std::move(token));
        m_keys.push_back(key);
        return m_tokens.back().get();
    } catch (const KvError &error) {
        ModuleErrors::collect(error, QStringLiteral("XBRLEntityStream"), QStringLiteral("Add"));
        return nullptr;
    }
}

XBRLEntityToken *XBRLEntityStream::Item(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return m_tokens.at(size_t(position - 1)).get();
}

XBRLEntityToken *XBRLEntityStream::Item(const QString &key) const
{
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (!key.isEmpty() && m_keys.at(i) == key)
            return m_tokens.at(i).get();
    }
    return nullptr;
}

void XBRLEntityStream::Remove(int position)
{
    if (position < 1 || position > Count())
        return;
    m_tokens.erase(m_tokens.begin() + (position - 1));
    m_keys.erase(m_keys.begin() + (position - 1));
}

void XBRLEntityStream::Remove(const QString &key)
{
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (!key.isEmpty() && m_keys.at(i) == key) {
            Remove(int(i) + 1);
            return;
        }
    }
}
