#include "main/users/Operatori.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

int Operatori::indexOf(const QString &key) const
{
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Operatori::position(int position) const
{
    if (position < 1 || position > m_items.size())
        throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("Indice non compreso nell'intervallo."),
                      QStringLiteral("Operatori.Item"));
    return position - 1;
}

std::shared_ptr<Operatore> Operatori::Add(const QString &Password, const QString &descrizione, const QString &sKey)
{
    if (indexOf(sKey) >= 0)
        throw KvError(ErrorNumbers::KeyAlreadyPresent,
                      QStringLiteral("La chiave è già associata a un elemento dell'insieme: ") + sKey,
                      QStringLiteral("Operatori.Add"));
    auto user = std::make_shared<Operatore>();
    user->Password = Password;
    user->descrizione = descrizione;
    m_items.append({sKey, user});
    m_operators.append(user);
    return user;
}

std::shared_ptr<Operatore> Operatori::Item(const QString &key) const
{
    const int index = indexOf(key);
    if (index < 0)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Operatore inesistente: ") + key,
                      QStringLiteral("Operatori.Item"));
    return m_items.at(index).item;
}

std::shared_ptr<Operatore> Operatori::Item(int position) const
{
    return m_items.at(this->position(position)).item;
}

void Operatori::removeAt(int index)
{
    m_items.removeAt(index);
    m_operators.removeAt(index);
}

void Operatori::Remove(const QString &key)
{
    const int index = indexOf(key);
    if (index < 0)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Operatore inesistente: ") + key,
                      QStringLiteral("Operatori.Remove"));
    removeAt(index);
}

void Operatori::Remove(int position)
{
    removeAt(this->position(position));
}
