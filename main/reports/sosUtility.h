#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Puts one suspicious-transaction report back into order before it is exported: link rows
// whose ends are gone are deleted, subjects are numbered 1..n with the primary subject first,
// relationships and operations 1..n in their present order, and every link follows its rows.
// One object serves one renumbering.
class sosUtility
{
public:
    // True when the report was read and every statement ran and was committed; a rolled-back
    // renumbering leaves the report as it was and answers False.
    bool RiscostruisciProgressivi(qint64 idSegnalazione);
    bool EliminaLegamiOrfani(qint64 idSegnalazione);

private:
    struct Voce
    {
        qint64 id = 0;
        qint64 vecchio = 0;
        qint64 nuovo = 0;
    };
    using Mappa = QList<Voce>;
    // Old progressive -> new one.
    using Numeri = QHash<qint64, qint64>;

    static Numeri nuoviProgressivi(const Mappa &master);
    // The renumbering itself, inside the transaction of RiscostruisciProgressivi.
    bool rinumera(qint64 idSegnalazione);
    bool CreaDml(const Mappa &mappa, const QString &table, const QString &column, qint64 idSegnalazione);
    bool ExecuteDml();
    Mappa leggiMaster(const QString &table, const QString &column, const QString &order, qint64 idSegnalazione);

    QStringList m_statements;
};
