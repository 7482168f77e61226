/*
 * Keeps the firms in a plain list and finds them by a key computed from each firm's code at the
 * moment of the search. The public methods turn a key or a 1-based position into a list index
 * first, and throw a KvError before the list is touched when there is none.
 */
#include "main/firm/Studi.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

namespace {

// Code 12 gives K12. The key is not stored, so changing Codice on a firm already in the list
// changes its key too, without a new check for duplicates.
QString keyOf(const studio &firm)
{
    return QLatin1Char('K') + firm.Codice;
}

} // namespace

int Studi::indexOf(const QString &key) const
{
    // A linear search; k12 finds K12, and -1 means no match.
    for (int i = 0; i < m_items.size(); ++i)
        if (keyOf(*m_items.at(i)).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// With three firms, 1 to 3 become 0 to 2, while 0 and 4 throw.
int Studi::position(int position) const
{
    if (position < 1 || position > m_items.size())
        throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("Indice non compreso nell'intervallo."),
                      QStringLiteral("Studi.Item"));
    return position - 1;
}

std::shared_ptr<studio> Studi::Add(const QString &Codice)
{
    if (indexOf(QLatin1Char('K') + Codice) >= 0)
        throw KvError(ErrorNumbers::KeyAlreadyPresent,
                      QStringLiteral("La chiave è già associata a un elemento dell'insieme: K") + Codice,
                      QStringLiteral("Studi.Add"));
    auto firm = std::make_shared<studio>();
    firm->Codice = Codice;
    m_items.append(firm);
    // The caller shares the firm with the list and fills in the rest through this pointer.
    return firm;
}

std::shared_ptr<studio> Studi::Item(const QString &key) const
{
    const int index = indexOf(key);
    if (index < 0)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Studio inesistente: ") + key, QStringLiteral("Studi.Item"));
    return m_items.at(index);
}

std::shared_ptr<studio> Studi::Item(int position) const
{
    return m_items.at(this->position(position));
}

void Studi::Remove(const QString &key)
{
    const int index = indexOf(key);
    if (index < 0)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Studio inesistente: ") + key, QStringLiteral("Studi.Remove"));
    m_items.removeAt(index);
}

void Studi::Remove(int position)
{
    m_items.removeAt(this->position(position));
}
