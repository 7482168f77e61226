#include "platform/navigator/ParameterCollection.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

int ParameterCollection::indexOf(const QString &key) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i)->key().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Parameter &ParameterCollection::Add(const QString &key)
{
    if (indexOf(key) >= 0)
        throw KvError(ErrorNumbers::KeyAlreadyPresent,
                      QStringLiteral("La chiave è già associata a un elemento dell'insieme: ") + key,
                      QStringLiteral("ParameterCollection.Add"));
    m_items.append(std::make_shared<Parameter>(key));
    return *m_items.last();
}

Parameter &ParameterCollection::item(const QString &key)
{
    const int index = indexOf(key);
    if (index < 0)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Parametro inesistente: ") + key,
                      QStringLiteral("ParameterCollection.Item"));
    return *m_items.at(index);
}

const Parameter &ParameterCollection::item(const QString &key) const
{
    return const_cast<ParameterCollection *>(this)->item(key);
}

Parameter &ParameterCollection::item(int position)
{
    if (position < 1 || position > m_items.size())
        throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("Indice non compreso nell'intervallo."),
                      QStringLiteral("ParameterCollection.Item"));
    return *m_items.at(position - 1);
}

bool ParameterCollection::contains(const QString &key) const
{
    return indexOf(key) >= 0;
}

void ParameterCollection::Remove(const QString &key)
{
    const int index = indexOf(key);
    if (index < 0)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Parametro inesistente: ") + key,
                      QStringLiteral("ParameterCollection.Remove"));
    m_items.removeAt(index);
}
