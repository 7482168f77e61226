#include "main/services/PreElaborazionePrestazioni.h"
#include "main/common/ModuleErrors.h"
#include "main/services/PrestazioniLavoro.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/Interaction.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

namespace {

const QString kModulo = QStringLiteral("ModuloMain");

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

QString tabella(const char *name)
{
    return databases().TableName(QString::fromLatin1(name));
}

// The counter of the changes of the working services; empty for a firm's database that the
// structure's alignment has not yet brought it to, where every query groups.
QString contatore()
{
    try {
        return tabella("ContatorePrestazioni");
    } catch (const KvError &error) {
        if (error.number() != ErrorNumbers::InvalidCall)
            throw;
        return QString();
    }
}

// The counter counts only while every trigger that counts is there: a command file that
// rebuilds a table (new table, copy, drop, rename) drops the triggers on it.
bool contatoreAttivo(const QString &counter)
{
    const QString schema = counter.section(QLatin1Char('.'), 0, 0);
    auto rows = BoundStatement::open(databases().mainConnection(),
                                     QStringLiteral("SELECT count(*) AS Contano FROM %1.sqlite_schema WHERE type = 'trigger' AND lower(name) IN "
                                                    "('trg_prestazioni_inserimento', 'trg_prestazioni_modifica', 'trg_prestazioni_eliminazione', "
                                                    "'trg_dettaglioprestazioni_inserimento', 'trg_dettaglioprestazioni_modifica', "
                                                    "'trg_dettaglioprestazioni_eliminazione')")
                                         .arg(schema),
                                     {});
    return !rows->eof() && rows->value(QStringLiteral("Contano")).toInt() == 6;
}

// One of the two selections of the candidates: the person is the client when no one
// acts for it, else the person it acts for.
QString selezione(const char *tizio, const char *condizione)
{
    return QStringLiteral("SELECT DP.%1 AS IDTizio, P.IDPrestazione, S.Denominazione, P.Descrizione, P.DataRegistrazione, "
                          "P.ImportoEuro, P.Frazione FROM %2 AS P LEFT JOIN %3 AS DP ON DP.IDPrestazione = P.IDPrestazione "
                          "LEFT JOIN %4 AS S ON S.IDSoggetto = DP.%1 "
                          "WHERE P.ImportoEuro > 0 AND P.ImportoEuro < %5 AND DP.IDSoggetto %6 AND P.ModificatoUtente = 0 "
                          // Services of several persons are never grouped by themselves.
                          "AND P.IDPrestazione NOT IN (SELECT IDPrestazione FROM DettaglioPrestazioni "
                          "GROUP BY IDPrestazione HAVING Count(IDPrestazione) > 1) ")
        .arg(QString::fromLatin1(tizio), tabella("PRESTAZIONI"), tabella("DETTAGLIOPRESTAZIONI"), tabella("Soggetto"))
        .arg(ModuloMain::SogliaFrazionate)
        .arg(QString::fromLatin1(condizione));
}

} // namespace

namespace ModuloMain {

void updatecid(const QList<qint64> &ids, qint64 firstId)
{
    if (ids.size() < 2)
        return;
    try {
        PrestazioniLavoro::Aggiorna(QStringLiteral("Frazione = ?"), {KvValue(-firstId)}, ids);
    } catch (const KvError &error) {
        ModuleErrors::collect(error, kModulo, QStringLiteral("updatecid"));
        throw;
    }
}

void RimarcaGruppiOrfani()
{
    const QString prestazioni = tabella("PRESTAZIONI");
    DatabaseConnection &connection = databases().mainConnection();
    // The marks first, the writes after: each write changes the groups it would read.
    QList<std::pair<qint64, qint64>> orfani;
    for (auto rows = BoundStatement::open(connection,
                                          QStringLiteral("SELECT G.Frazione, Min(G.IDPrestazione) AS Primo FROM %1 AS G "
                                                         "WHERE G.ModificatoUtente = 1 AND G.Frazione < 0 AND NOT EXISTS "
                                                         "(SELECT 1 FROM %1 AS F WHERE F.IDPrestazione = -G.Frazione "
                                                         "AND F.Frazione = G.Frazione) GROUP BY G.Frazione")
                                              .arg(prestazioni),
                                          {});
         !rows->eof(); rows->MoveNext())
        orfani.append({rows->value(QStringLiteral("Frazione")).toLongLong(), rows->value(QStringLiteral("Primo")).toLongLong()});
    for (const auto &[frazione, primo] : orfani)
        BoundStatement::execute(connection,
                                QStringLiteral("UPDATE %1 SET Frazione = ? WHERE ModificatoUtente = 1 AND Frazione = ?").arg(prestazioni),
                                {KvValue(-primo), KvValue(frazione)});
}

bool PreElaborazionePrestazioni()
{
    DatabaseManager &manager = databases();
    const PrestazioniLavoro::Clessidra clessidra;
    manager.mainTransactions().Refresh();
    manager.regarchTransactions().Refresh();
    // The reset and the new groups are one change: another workstation never sees the
    // groups half rebuilt, and a failure leaves the marks as they were.
    manager.mainTransactions().BeginTrans();
    try {
        BoundStatement::execute(manager.mainConnection(),
                                QStringLiteral("UPDATE %1 SET Frazione = 0 WHERE ModificatoUtente = 0").arg(tabella("PRESTAZIONI")), {});
        RimarcaGruppiOrfani();
        auto rows = BoundStatement::open(
            manager.mainConnection(),
            selezione("IDCliente", "= 0") + QStringLiteral("UNION ") + selezione("IDSoggetto", "<> 0")
                + QStringLiteral("ORDER BY P.Frazione, IDTizio, P.Descrizione, P.DataRegistrazione"),
            {});
        QList<qint64> run;
        qint64 firstId = 0;
        QString tizio, descrizione;
        for (; !rows->eof(); rows->MoveNext()) {
            const qint64 id = rows->value(QStringLiteral("IDPrestazione")).toLongLong();
            const QString questoTizio = rows->value(QStringLiteral("IDTizio")).toString().trimmed();
            const KvValue testo = rows->value(QStringLiteral("Descrizione"));
            // Exact keys: letter case and blanks count.
            const QString questaDescrizione = testo.isNull() ? QString() : testo.toString();
            if (run.isEmpty() || questoTizio != tizio || questaDescrizione != descrizione) {
                updatecid(run, firstId);
                run.clear();
                firstId = id;
                tizio = questoTizio;
                descrizione = questaDescrizione;
            }
            run << id;
        }
        updatecid(run, firstId);
        // The changes counted so far, this grouping's own among them, are grouped.
        if (const QString counter = contatore(); !counter.isEmpty()
            && BoundStatement::execute(manager.mainConnection(), QStringLiteral("UPDATE %1 SET Raggruppamento = Modifiche").arg(counter), {}) == 0)
            BoundStatement::execute(manager.mainConnection(),
                                    QStringLiteral("INSERT INTO %1 (IDContatore, Modifiche, Raggruppamento) VALUES (1, 0, 0)").arg(counter), {});
        manager.mainTransactions().CommitTrans();
        return true;
    } catch (const KvError &error) {
        if (manager.mainTransactions().inTransaction())
            manager.mainTransactions().RollbackTrans();
        ModuleErrors::collect(error, kModulo, QStringLiteral("PreElaborazionePrestazioni"));
        throw;
    }
}

bool PreElaborazioneSeModificate()
{
    const QString counter = contatore();
    if (!counter.isEmpty() && contatoreAttivo(counter)) {
        auto rows = BoundStatement::open(databases().mainConnection(),
                                         QStringLiteral("SELECT Modifiche = Raggruppamento AS Raggruppate FROM %1").arg(counter), {});
        if (!rows->eof() && rows->value(QStringLiteral("Raggruppate")).toBool())
            return true;
    }
    return PreElaborazionePrestazioni();
}

} // namespace ModuloMain
