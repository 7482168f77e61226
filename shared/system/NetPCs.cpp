#include "shared/system/NetPCs.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

int NetPCs::indexOf(const QString &name) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i)->Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::shared_ptr<NetPC> NetPCs::Add(const QString &unc)
{
    if (unc.lastIndexOf(QLatin1Char('\\')) <= 1 || !unc.startsWith(QStringLiteral("\\\\")))
        return nullptr;
    const int separator = unc.indexOf(QLatin1Char('\\'), 2);
    const QString computer = unc.mid(2, separator - 2);
    const QString share = unc.mid(separator + 1).remove(QLatin1Char('\\'));
    if (computer.isEmpty() || share.isEmpty())
        return nullptr;
    const int index = indexOf(computer);
    std::shared_ptr<NetPC> pc = index >= 0 ? m_items.at(index) : std::make_shared<NetPC>();
    if (index < 0)
        m_items.append(pc);
    pc->Name = computer;
    pc->Shares << share;
    return pc;
}

std::shared_ptr<NetPC> NetPCs::Item(int position) const
{
    if (position < 1 || position > m_items.size())
        throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("Indice non compreso nell'intervallo."),
                      QStringLiteral("NetPCs.Item"));
    return m_items.at(position - 1);
}

std::shared_ptr<NetPC> NetPCs::Item(const QString &name) const
{
    const int index = indexOf(name);
    return index >= 0 ? m_items.at(index) : nullptr;
}

void NetPCs::Remove(int position)
{
    if (position < 1 || position > m_items.size())
        throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("Indice non compreso nell'intervallo."),
                      QStringLiteral("NetPCs.Remove"));
    m_items.removeAt(position - 1);
}

void NetPCs::Remove(const QString &name)
{
    const int index = indexOf(name);
    if (index < 0)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Computer sconosciuto: ") + name,
                      QStringLiteral("NetPCs.Remove"));
    m_items.removeAt(index);
}
