#include "platform/os/KeyedCollection.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

int KeyedCollection::indexOf(const QString &key) const
{
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int KeyedCollection::checkedPosition(int position, const char *member) const
{
    if (position < 1 || position > m_items.size())
        throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("Indice non compreso nell'intervallo."),
                      QStringLiteral("Collection.") + QLatin1String(member));
    return position - 1;
}

void KeyedCollection::Add(const KvValue &item, const QString &key)
{
    if (indexOf(key) >= 0)
        throw KvError(ErrorNumbers::KeyAlreadyPresent,
                      QStringLiteral("La chiave è già associata a un elemento dell'insieme: ") + key,
                      QStringLiteral("Collection.Add"));
    m_items.append({item, key});
}

KvValue KeyedCollection::Item(const QString &key) const
{
    const int index = indexOf(key);
    if (index < 0)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Chiave inesistente: ") + key,
                      QStringLiteral("Collection.Item"));
    return m_items.at(index).item;
}

KvValue KeyedCollection::Item(int position) const
{
    return m_items.at(checkedPosition(position, "Item")).item;
}

bool KeyedCollection::Exists(const QString &key) const
{
    return indexOf(key) >= 0;
}

void KeyedCollection::Remove(const QString &key)
{
    const int index = indexOf(key);
    if (index < 0)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Chiave inesistente: ") + key,
                      QStringLiteral("Collection.Remove"));
    m_items.removeAt(index);
}

void KeyedCollection::Remove(int position)
{
    m_items.removeAt(checkedPosition(position, "Remove"));
}

void KeyedCollection::Clear()
{
    m_items.clear();
}
