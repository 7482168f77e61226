#pragma once

#include "tools/updatevarkv/Aggiornamento.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace UpdateVarKV {

// The versions of the update folder in ascending order.
class Aggiornamenti
{
public:
    // Reads every version folder of the root whose name does not sort after
    // ultimaCartella (the last folder listed); False with LastErrorMessage on failure.
    bool Init(const QString &PercorsoRoot, const QString &ultimaCartella);
    // The names of the root's version folders ("01.02.00": two digits, a point, two digits,
    // a point, two digits) in ascending order; the other folders' names go to ignorate.
    static QStringList Versioni(const QString &PercorsoRoot, QStringList *ignorate = nullptr);

    int Count() const { return static_cast<int>(m_items.size()); }
    // 1-based; null when there is none.
    const Aggiornamento *Item(int position) const;
    const Aggiornamento *Item(const QString &versione) const;
    QList<Aggiornamento>::const_iterator begin() const { return m_items.cbegin(); }
    QList<Aggiornamento>::const_iterator end() const { return m_items.cend(); }

    QString UltimaVersione;
    QString LastErrorMessage;

private:
    QList<Aggiornamento> m_items;
};

} // namespace UpdateVarKV
