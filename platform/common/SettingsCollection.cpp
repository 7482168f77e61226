#include "platform/common/SettingsCollection.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

int SettingsCollection::indexOf(const QString &name) const
{
    for (int i = 0; i < m_settings.size(); ++i)
        if (m_settings.at(i)->name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Setting &SettingsCollection::Add(const QString &name, int kind)
{
    if (indexOf(name) >= 0)
        throw KvError(ErrorNumbers::KeyAlreadyPresent,
                      QStringLiteral("La chiave è già associata a un elemento dell'insieme: ") + name,
                      QStringLiteral("SettingsCollection.Add"));
    m_settings.append(std::make_shared<Setting>(name, kind));
    return *m_settings.last();
}

bool SettingsCollection::contains(const QString &name) const
{
    return indexOf(name) >= 0;
}

Setting &SettingsCollection::item(const QString &name)
{
    const int index = indexOf(name);
    if (index < 0)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Impostazione sconosciuta: ") + name,
                      QStringLiteral("SettingsCollection.Item"));
    return *m_settings.at(index);
}

const Setting &SettingsCollection::item(const QString &name) const
{
    return const_cast<SettingsCollection *>(this)->item(name);
}

Setting &SettingsCollection::item(int position)
{
    if (position < 1 || position > m_settings.size())
        throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("Indice non compreso nell'intervallo."),
                      QStringLiteral("SettingsCollection.Item"));
    return *m_settings.at(position - 1);
}
