/*
 * Keeps stored values in the order they are added and finds them by position or by text, returning
 * references and pointers into its own deque.
 */
#include "platform/common/ValueList.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

ValueListItem &ValueList::Add(const KvValue &value, const QString &text)
{
    m_items.emplace_back(value, text);
    return m_items.back();
}

ValueListItem &ValueList::item(int position)
{
    if (position < 1 || position > count())
        throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("Indice non compreso nell'intervallo."),
                      QStringLiteral("ValueList.Item"));
    return m_items[position - 1];
}

const ValueListItem &ValueList::item(int position) const
{
    return const_cast<ValueList *>(this)->item(position);
}

const ValueListItem *ValueList::find(const KvValue &value) const
{
    // Case counts, so " a " finds "a" but not "A"; among equal texts the item added first wins.
    const QString wanted = value.toString().trimmed();
    for (const ValueListItem &entry : m_items)
        if (entry.value().toString().trimmed() == wanted)
            return &entry;
    return nullptr;
}
