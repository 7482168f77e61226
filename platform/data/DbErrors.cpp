#include "platform/data/DbErrors.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

const DbError &DbErrors::item(int position) const
{
    if (position < 1 || position > m_items.size())
        throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("Indice non compreso nell'intervallo."),
                      QStringLiteral("Errors.Item"));
    return m_items.at(position - 1);
}
