#pragma once

#include "tools/updatevarkv/Param.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace UpdateVarKV {

// The command line's items by name; names compare without regard to case.
class Params
{
public:
    // Splits a command line at the blanks outside double quotes. The quotes are dropped
    // (kept with onlySplit) and an empty pair of quotes is an empty item (not with onlySplit).
    static QStringList Dividi(const QString &text, bool onlySplit);
    // Fills the collection from a command line; with onlySplit every item is positional.
    // A name given twice is error 457.
    void DecodeParamsLine(const QString &line, bool onlySplit);
    // The same for items already split by the caller, each taken as one item.
    void DecodeItems(const QStringList &items, bool onlySplit);

    bool IsParamPresent(const QString &paramName) const;
    // Null when there is none.
    const Param *Item(const QString &name) const;
    // 1-based; null when there is none.
    const Param *Item(int position) const;
    int Count() const { return static_cast<int>(m_items.size()); }

private:
    void add(const Param &param);

    QList<Param> m_items;
    // Positions in m_items by case-folded name: folding per character is how names compare.
    QHash<QString, qsizetype> m_positions;
};

} // namespace UpdateVarKV
