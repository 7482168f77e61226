#include "tools/updatevarkv/Params.h"
#include "tools/updatevarkv/UpdateFiles.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

namespace UpdateVarKV {

namespace {

bool holdsText(const QString &item)
{
    for (const QChar c : item)
        if (c != QLatin1Char(' '))
            return true;
    return false;
}


} // namespace

QStringList Params::Dividi(const QString &text, bool onlySplit)
{
    QStringList items;
    if (text.isEmpty())
        return items;
    bool quoted = false;
    int openedAt = -1;
    QString current;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            if (quoted)
                openedAt = i;
            else if (i == openedAt + 1 && !onlySplit)
                items << QString();
            if (onlySplit)
                current += c;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (holdsText(current))
                items << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (holdsText(current))
        items << current;
    return items;
}

void Params::DecodeParamsLine(const QString &line, bool onlySplit)
{
    DecodeItems(Dividi(line, onlySplit), onlySplit);
}

void Params::DecodeItems(const QStringList &items, bool onlySplit)
{
    int positional = 0;
    for (const QString &item : items) {
        if (!onlySplit && item.startsWith(QLatin1Char('/')) && item.size() > 1) {
            const int colon = static_cast<int>(item.indexOf(QLatin1Char(':')));
            if (colon < 0)
                add({item.mid(1), QString()});
            else
                add({item.mid(1, colon - 1), UpdateFiles::trimBlanks(item.mid(colon + 1))});
        } else {
            add({QStringLiteral("Param%1").arg(++positional), UpdateFiles::trimBlanks(item)});
        }
    }
}

void Params::add(const Param &param)
{
    const QString key = param.Name.toCaseFolded();
    if (m_positions.contains(key))
        throw KvError(ErrorNumbers::KeyAlreadyPresent, QStringLiteral("Chiave già associata ad un elemento dell'insieme: ") + param.Name,
                      QStringLiteral("Params"));
    m_positions.insert(key, m_items.size());
    m_items << param;
}

bool Params::IsParamPresent(const QString &paramName) const
{
    return Item(paramName) != nullptr;
}

const Param *Params::Item(const QString &name) const
{
    const auto found = m_positions.constFind(name.toCaseFolded());
    return found == m_positions.cend() ? nullptr : &m_items.at(*found);
}

const Param *Params::Item(int position) const
{
    return position >= 1 && position <= Count() ? &m_items.at(position - 1) : nullptr;
}

} // namespace UpdateVarKV
