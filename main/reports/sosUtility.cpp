#include "main/reports/sosUtility.h"

#include "main/common/ModuleErrors.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/TransactionManager.h"
#include "platform/errors/KvError.h"

namespace {

const QString kModule = QStringLiteral("sosUtility");

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

QString table(const QString &name)
{
    return databases().TableName(name, -1, 0);
}

// A progressive read as a whole number; anything else ends the renumbering.
qint64 progressivo(const KvValue &value)
{
    if (value.isNull() || value.isEmpty())
        return 0;
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        throw KvError(13, QStringLiteral("Tipo non corrispondente"));
    return number;
}

} // namespace

bool sosUtility::EliminaLegamiOrfani(qint64 idSegnalazione)
{
    try {
        const QString id = QString::number(idSegnalazione);
        struct Legame { const char *table; const char *end1; const char *master1; const char *col1;
                        const char *end2; const char *master2; const char *col2; };
        const Legame legami[] = {
            {"sosSOGGETTI_SOGGETTI", "PROG_SOGG_PRIM", "sosSOGGETTO", "PROG_SOGGETTO", "PROG_SOGG_SEC", "sosSOGGETTO", "PROG_SOGGETTO"},
            {"sosRAPPORTO_SOGGETTO", "PROG_RAPPORTO", "sosRAPPORTO", "PROG_RAPPORTO", "PROG_SOGGETTO", "sosSOGGETTO", "PROG_SOGGETTO"},
            {"sosOPERAZIONE_SOGGETTO", "PROG_OPERAZIONE", "sosOPERAZIONE", "PROG_OPERAZIONE", "PROG_SOGGETTO", "sosSOGGETTO", "PROG_SOGGETTO"},
        };
        for (const Legame &l : legami) {
            const QString link = table(QString::fromLatin1(l.table));
            // Each end against the list of its report's rows, read once: a join per link row would
            // walk all the report's rows for each (the tables are indexed by report only).
            m_statements.append(
                QStringLiteral("DELETE FROM %1 WHERE ID_sosSegnalazione = %8"
                               " AND (%4 IS NULL OR %4 NOT IN (SELECT %3 FROM %2 WHERE ID_sosSegnalazione = %8 AND %3 IS NOT NULL)"
                               " OR %7 IS NULL OR %7 NOT IN (SELECT %6 FROM %5 WHERE ID_sosSegnalazione = %8 AND %6 IS NOT NULL))")
                    .arg(link, table(QString::fromLatin1(l.master1)), QString::fromLatin1(l.col1), QString::fromLatin1(l.end1),
                         table(QString::fromLatin1(l.master2)), QString::fromLatin1(l.col2), QString::fromLatin1(l.end2), id));
        }
        return true;
    } catch (const KvError &error) {
        ModuleErrors::collect(error, kModule, QStringLiteral("EliminaLegamiOrfani"));
        return false;
    }
}

sosUtility::Mappa sosUtility::leggiMaster(const QString &name, const QString &column, const QString &order,
                                          qint64 idSegnalazione)
{
    Mappa mappa;
    auto rs = databases().mainConnection().OpenRecordset(
        QStringLiteral("SELECT ID, %1 FROM %2 WHERE ID_sosSegnalazione = %3 ORDER BY %4")
            .arg(column, table(name), QString::number(idSegnalazione), order),
        2, 0, 100, 0, 0, 0);
    while (!rs->eof()) {
        mappa.append({rs->value(QStringLiteral("ID")).toLongLong(), progressivo(rs->value(column)), mappa.size() + 1});
        rs->MoveNext();
    }
    rs->Close();
    return mappa;
}

sosUtility::Numeri sosUtility::nuoviProgressivi(const Mappa &master)
{
    // Where two rows shared an old progressive, the first in order gives its new one.
    Numeri numeri;
    numeri.reserve(master.size());
    for (const Voce &voce : master)
        if (!numeri.contains(voce.vecchio))
            numeri.insert(voce.vecchio, voce.nuovo);
    return numeri;
}

bool sosUtility::RiscostruisciProgressivi(qint64 idSegnalazione)
{
    // The numbers are read under the write lock that rewrites them: another workstation
    // may add to the report meanwhile.
    TransactionManager &transactions = databases().regarchTransactions();
    transactions.BeginTrans();
    bool rinumerata = false;
    try {
        rinumerata = rinumera(idSegnalazione);
    } catch (...) {
        transactions.RollbackTrans();
        throw;
    }
    if (rinumerata)
        transactions.CommitTrans();
    else
        transactions.RollbackTrans();
    return rinumerata;
}

bool sosUtility::rinumera(qint64 idSegnalazione)
{
    EliminaLegamiOrfani(idSegnalazione);
    QList<std::tuple<Mappa, QString, QString>> liste;
    try {
        const Mappa soggetti = leggiMaster(QStringLiteral("sosSOGGETTO"), QStringLiteral("PROG_SOGGETTO"),
                                           QStringLiteral("SoggettoPrimario DESC , PROG_SOGGETTO"), idSegnalazione);
        const Mappa rapporti = leggiMaster(QStringLiteral("sosRAPPORTO"), QStringLiteral("PROG_RAPPORTO"),
                                           QStringLiteral("PROG_RAPPORTO"), idSegnalazione);
        const Mappa operazioni = leggiMaster(QStringLiteral("sosOPERAZIONE"), QStringLiteral("PROG_OPERAZIONE"),
                                             QStringLiteral("PROG_OPERAZIONE"), idSegnalazione);
        // Link lists: each end looked up in the master list of its kind, from the rows as they are now;
        // the look-up is by hash, since a report may hold thousands of rows and of links.
        const Numeri numeriSoggetti = nuoviProgressivi(soggetti), numeriRapporti = nuoviProgressivi(rapporti),
                     numeriOperazioni = nuoviProgressivi(operazioni);
        auto legami = [&](const QString &name, const QString &col1, const Numeri &master1, const QString &col2,
                          const Numeri &master2) {
            Mappa prima, seconda;
            auto rs = databases().mainConnection().OpenRecordset(
                QStringLiteral("SELECT ID, %1, %2 FROM %3 WHERE ID_sosSegnalazione = %4")
                    .arg(col1, col2, table(name), QString::number(idSegnalazione)),
                2, 0, 100, 0, 0, 0);
            while (!rs->eof()) {
                const qint64 id = rs->value(QStringLiteral("ID")).toLongLong();
                const qint64 p1 = progressivo(rs->value(col1));
                const qint64 p2 = progressivo(rs->value(col2));
                prima.append({id, p1, master1.value(p1, 0)});
                seconda.append({id, p2, master2.value(p2, 0)});
                rs->MoveNext();
            }
            rs->Close();
            liste.append({prima, name, col1});
            liste.append({seconda, name, col2});
        };
        liste.append({soggetti, QStringLiteral("sosSOGGETTO"), QStringLiteral("PROG_SOGGETTO")});
        liste.append({rapporti, QStringLiteral("sosRAPPORTO"), QStringLiteral("PROG_RAPPORTO")});
        liste.append({operazioni, QStringLiteral("sosOPERAZIONE"), QStringLiteral("PROG_OPERAZIONE")});
        legami(QStringLiteral("sosOPERAZIONE_SOGGETTO"), QStringLiteral("PROG_SOGGETTO"), numeriSoggetti,
               QStringLiteral("PROG_OPERAZIONE"), numeriOperazioni);
        legami(QStringLiteral("sosSOGGETTI_SOGGETTI"), QStringLiteral("PROG_SOGG_PRIM"), numeriSoggetti,
               QStringLiteral("PROG_SOGG_SEC"), numeriSoggetti);
        legami(QStringLiteral("sosRAPPORTO_SOGGETTO"), QStringLiteral("PROG_SOGGETTO"), numeriSoggetti,
               QStringLiteral("PROG_RAPPORTO"), numeriRapporti);
    } catch (const KvError &error) {
        ModuleErrors::collect(error, kModule, QStringLiteral("RiscostruisciProgressivi"));
        return false;
    }
    for (const auto &[mappa, name, column] : std::as_const(liste))
        CreaDml(mappa, name, column, idSegnalazione);
    return ExecuteDml();
}

bool sosUtility::CreaDml(const Mappa &mappa, const QString &name, const QString &column, qint64 idSegnalazione)
{
    try {
        const QString target = table(name);
        for (const Voce &voce : mappa)
            m_statements.append(QStringLiteral("UPDATE %1 SET %2=%3 WHERE ID=%4 AND ID_sosSegnalazione=%5")
                                    .arg(target, column, QString::number(voce.nuovo), QString::number(voce.id),
                                         QString::number(idSegnalazione)));
        return true;
    } catch (const KvError &error) {
        ModuleErrors::collect(error, kModule, QStringLiteral("CreaDml"));
        return false;
    }
}

bool sosUtility::ExecuteDml()
{
    TransactionManager &transactions = databases().regarchTransactions();
    bool begun = false;
    try {
        transactions.BeginTrans();
        begun = true;
        const qsizetype count = m_statements.size();
        for (qsizetype i = 0; i < count; ++i)
            databases().regarchConnection().Execute(m_statements.at(i), 0, 0);
        transactions.CommitTrans();
        return true;
    } catch (const KvError &error) {
        if (begun)
            transactions.RollbackTrans();
        ModuleErrors::collect(error, kModule, QStringLiteral("ExecuteDml"));
        return false;
    }
}
