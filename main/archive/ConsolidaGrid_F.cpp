#include "main/archive/ConsolidaGrid_F.h"
#include "archive_engine/Regarch.h"
#include "main/common/AnomalieSoggetto.h"
#include "main/controls/HoverControl.h"
#include "main/services/PrestazioniLavoro.h"
#include "main/users/VerificaPIN.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/Interaction.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"
#include "platform/navigator/PrintBase.h"
#include "platform/navigator/Navigator.h"

#include <QLabel>
#include <QMap>
#include <QSet>
#include <algorithm>

const QString ConsolidaGrid_F::NessunaSelezione = QStringLiteral("Selezionare almeno una prestazione");

namespace {

void segnala(const KvError &error, const char *procedure)
{
    if (error.number() != ErrorNumbers::AlreadyReported)
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".ConsolidaGrid_F.") + QString::fromLatin1(procedure),
                                         ErrorEntry::Failure, true, 0);
}


// The progress window of a run, closed on every way out.
class Avanzamento
{
public:
    explicit Avanzamento(int invii) : m_invii(invii) { mostra(0); }
    ~Avanzamento() { Interaction::instance().progressEnded(); }
    Avanzamento(const Avanzamento &) = delete;
    Avanzamento &operator=(const Avanzamento &) = delete;

    void mostra(int fatti)
    {
        Interaction::instance().showProgress(
            QStringLiteral("Registrazione nell'archivio unico in corso: invii completati %1 su %2.").arg(fatti).arg(m_invii), fatti,
            m_invii);
    }

private:
    int m_invii;
};

// Numbers in order, runs of consecutive ones as ranges: "12–14, 16".
QString intervalli(QList<int> numeri)
{
    std::sort(numeri.begin(), numeri.end());
    QStringList parti;
    for (qsizetype i = 0; i < numeri.size();) {
        qsizetype fine = i;
        while (fine + 1 < numeri.size() && numeri[fine + 1] == numeri[fine] + 1)
            ++fine;
        parti << (fine == i ? QString::number(numeri[i])
                            : QStringLiteral("%1\u2013%2").arg(numeri[i]).arg(numeri[fine]));
        i = fine + 1;
    }
    return parti.join(QStringLiteral(", "));
}

qint64 ultimaRigaArchivio()
{
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    auto rows = manager.regarchConnection().OpenRecordset(
        QStringLiteral("SELECT MAX(idPrestazione) AS Ultima FROM %1").arg(manager.TableName(QStringLiteral("regarchPrestazioni"))));
    return rows->eof() ? 0 : rows->value(QStringLiteral("Ultima")).toLongLong();
}

// What a run registered after the archive row given: how many services, under which
// numbers of which year; "" when it registered none. Only the run's own services count:
// another workstation may register its own meanwhile.
QString riepilogo(qint64 dopo, const QSet<qint64> &inviate)
{
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    QSet<qint64> prestazioni;
    QMap<QString, QSet<int>> numeriPerAnno;
    for (auto rows = BoundStatement::open(manager.regarchConnection(),
                                          QStringLiteral("SELECT DISTINCT idProgressivo, AnnoProgressivo, Multipla FROM %1"
                                                         " WHERE idPrestazione > ? AND idStato = 0")
                                              .arg(manager.TableName(QStringLiteral("regarchPrestazioni"))),
                                          {dopo});
         !rows->eof(); rows->MoveNext()) {
        const qint64 prestazione = rows->value(QStringLiteral("Multipla")).toLongLong();
        if (!inviate.contains(prestazione))
            continue;
        prestazioni.insert(prestazione);
        const QString numero = rows->value(QStringLiteral("idProgressivo")).toString();
        const int progressivo = numero.right(6).toInt();
        // A group crossing the 31st of December is numbered in the year its number was drawn in.
        numeriPerAnno[rows->value(QStringLiteral("AnnoProgressivo")).toString()].insert(progressivo);
    }
    if (prestazioni.isEmpty())
        return QString();
    QStringList anni;
    qsizetype registrazioni = 0;
    for (auto it = numeriPerAnno.cbegin(); it != numeriPerAnno.cend(); ++it) {
        anni << QStringLiteral("n. %1 del %2").arg(intervalli(it.value().values()), it.key());
        registrazioni += it.value().size();
    }
    const qsizetype quante = prestazioni.size();
    return (quante == 1 ? QStringLiteral("Consolidata 1 prestazione") : QStringLiteral("Consolidate %1 prestazioni").arg(quante))
           + (registrazioni == 1 ? QStringLiteral(": registrazione ") : QStringLiteral(": registrazioni ")) + anni.join(QStringLiteral(", "))
           + QLatin1Char('.');
}

// The calls of a run, so that the archive numbers follow the registration dates: the ticked
// single services and groups by date, then id, a group dated by its earliest member and its
// members in the same order; each run of consecutive single services is one call, each
// group its own.
QList<std::pair<QList<int>, bool>> inviiInOrdine(const QList<qint64> &ids, const QHash<qint64, qint64> &frazioni)
{
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    const QString prestazioni = manager.TableName(QStringLiteral("Prestazioni"));
    struct Unita
    {
        QString data;
        qint64 id = 0;
        QList<int> prestazioni;
        bool gruppo = false;
    };
    QList<Unita> unita;
    QSet<qint64> viste;
    for (qint64 id : ids) {
        const qint64 frazione = frazioni.value(id);
        if (frazione != 0 && viste.contains(frazione))
            continue;
        Unita nuova;
        nuova.gruppo = frazione != 0;
        const QString sql = nuova.gruppo ? QStringLiteral("SELECT IDPrestazione, DataRegistrazione FROM %1 WHERE Frazione = ?"
                                                          " ORDER BY DataRegistrazione, IDPrestazione")
                                         : QStringLiteral("SELECT IDPrestazione, DataRegistrazione FROM %1 WHERE IDPrestazione = ?");
        for (auto rows = BoundStatement::open(manager.mainConnection(), sql.arg(prestazioni), {nuova.gruppo ? frazione : id}); !rows->eof();
             rows->MoveNext()) {
            if (nuova.prestazioni.isEmpty()) {
                nuova.data = rows->value(QStringLiteral("DataRegistrazione")).toString();
                nuova.id = rows->value(QStringLiteral("IDPrestazione")).toLongLong();
            }
            nuova.prestazioni << rows->value(QStringLiteral("IDPrestazione")).toInt();
        }
        if (nuova.gruppo)
            viste.insert(frazione);
        // A service another workstation has registered meanwhile is the engine's to tell.
        if (nuova.prestazioni.isEmpty())
            nuova.prestazioni << static_cast<int>(id);
        unita << nuova;
    }
    std::stable_sort(unita.begin(), unita.end(),
                     [](const Unita &a, const Unita &b) { return a.data != b.data ? a.data < b.data : a.id < b.id; });
    QList<std::pair<QList<int>, bool>> invii;
    for (const Unita &u : std::as_const(unita)) {
        if (!u.gruppo && !invii.isEmpty() && !invii.last().second)
            invii.last().first += u.prestazioni;
        else
            invii.append({u.prestazioni, u.gruppo});
    }
    return invii;
}

} // namespace

ConsolidaGrid_F::ConsolidaGrid_F(QWidget *parent) : GrigliaSelezione_F(parent)
{
    setObjectName(QStringLiteral("ConsolidaGrid_F"));
    LblHeaders->setText(QStringLiteral("Consolida archivio unico"));
    setWindowTitle(LblHeaders->text());
}

void ConsolidaGrid_F::Init()
{
    try {
        GrigliaSelezione_F::Init();
        // A new service is not entered here.
        BtnNuovo->setVisible(false);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormGridable_Init"), true);
        throw;
    }
}

QList<GrigliaSelezione_F::Pulsante> ConsolidaGrid_F::pulsanti()
{
    return {{"seleziona_on", "seleziona_on", "Sel. tutti", [this] { SelezionaTutto(); }},
            {"seleziona_off", "seleziona_off", "Annulla sel.", [this] { DeselezionaTutto(); }},
            {"Verifica", "verifica", "Verifica", [this] { verificaPrestazioni(); }},
            {"Consolida", "consolida", "Consolida", [this] { Consolida(); }}};
}

QHash<qint64, qint64> ConsolidaGrid_F::frazioniElencate() const
{
    QHash<qint64, qint64> frazioni;
    // Every row of the grid's statement, also those not read yet.
    if (!m_base)
        return frazioni;
    m_base->forEachRow({QStringLiteral("IDPrestazione"), QStringLiteral("Frazione")}, [&](const QVector<KvValue> &row) {
        frazioni.insert(row.at(0).toLongLong(), row.at(1).toLongLong());
        return true;
    });
    return frazioni;
}

void ConsolidaGrid_F::SetCheckValue(int bookmark, bool value)
{
    try {
        const qint64 frazione = valore(QStringLiteral("Frazione"), bookmark).toLongLong();
        if (frazione == 0) {
            segna(bookmark, value);
            return;
        }
        // The listed members of the group alone, found by the list's order on the mark.
        QList<qint64> gruppo;
        if (const std::shared_ptr<PagedRows> righe = m_base->rows())
            righe->filtered(QStringLiteral("[Frazione] = ?"), {KvValue(frazione)})
                ->walk({QStringLiteral("IDPrestazione")}, [&](const QVector<KvValue> &row) {
                    gruppo << row.at(0).toLongLong();
                    return true;
                });
        segna(gruppo, value);
    } catch (const KvError &error) {
        report(error, QStringLiteral("SetCheckValue"), true);
        throw;
    }
}

QList<qint64> ConsolidaGrid_F::selezionate(const QHash<qint64, qint64> &frazioni) const
{
    QList<qint64> ids;
    // A tick outlives a requery only on a service that is still listed.
    for (qint64 id : Selezione())
        if (frazioni.contains(id))
            ids << id;
    if (ids.isEmpty())
        Interaction::instance().msgBox(NessunaSelezione, Interaction::Information);
    return ids;
}

void ConsolidaGrid_F::verificaPrestazioni()
{
    try {
        const QList<qint64> ids = selezionate(frazioniElencate());
        if (ids.isEmpty())
            return;
        // Only informs: the ticks stay, and the consolidation does not read the list.
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        manager.regarchConnection().Execute(QStringLiteral("delete from ") + manager.TableName(QStringLiteral("Errori")));
        for (qint64 id : ids)
            verificaPrestazione(static_cast<qint32>(id));
        stampaErrori();
    } catch (const KvError &error) {
        report(error, QStringLiteral("verificaPrestazioni"), true);
        throw;
    }
}

void ConsolidaGrid_F::verificaPrestazione(qint32 idPrestazione)
{
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        auto rows = BoundStatement::open(manager.regarchConnection(),
                                         QStringLiteral("SELECT IDSoggetto, IDCliente FROM %1 WHERE IDPrestazione = ?")
                                             .arg(manager.TableName(QStringLiteral("DettaglioPrestazioni"))),
                                         {KvValue(idPrestazione)});
        // Every person each time: nothing is de-duplicated.
        QList<qint32> persone;
        for (; !rows->eof(); rows->MoveNext())
            for (const char *colonna : {"IDSoggetto", "IDCliente"}) {
                const KvValue id = rows->value(QString::fromLatin1(colonna));
                if (!id.isNull() && id.toInt() != 0)
                    persone << id.toInt();
            }
        rows->Close();
        for (qint32 persona : persone)
            verificaCongruenza(persona);
    } catch (const KvError &error) {
        report(error, QStringLiteral("verificaPrestazione"), true);
        throw;
    }
}

void ConsolidaGrid_F::verificaCongruenza(qint32 idSoggetto)
{
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        const QString insert = QStringLiteral("insert into %1 (IDSoggetto, IDErrore, Errore) values (?, ?, ?)")
                                   .arg(manager.TableName(QStringLiteral("errori")));
        for (const ModuloMain::AnomaliaSoggetto &finding : ModuloMain::fnAnomalieSoggetto(idSoggetto))
            BoundStatement::execute(manager.regarchConnection(), insert,
                                    {KvValue(idSoggetto), KvValue(finding.codice), KvValue(finding.messaggio)});
    } catch (const KvError &error) {
        segnala(error, "verificaCongruenza");
        throw;
    }
}

void ConsolidaGrid_F::stampaErrori()
{
    try {
        Navigator *navigator = Navigator::current();
        if (!navigator)
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Nessun navigatore attivo."));
        PrintRequest request = navigator->PrintObject(QStringLiteral("Errori_Prn"));
        if (!request.isValid())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        // A printout that did not open has told why itself: nothing found is a message,
        // a failure is in the collected errors the navigator shows.
        request.Run();
    } catch (const KvError &error) {
        segnala(error, "stampaErrori");
        throw;
    }
}

void ConsolidaGrid_F::Consolida()
{
    bool chiamato = false;
    try {
        const QHash<qint64, qint64> frazioni = frazioniElencate();
        const QList<qint64> ids = selezionate(frazioni);
        if (ids.isEmpty())
            return;

        // One ticked member sends its whole group, as the working register holds it.
        const QList<std::pair<QList<int>, bool>> invii = inviiInOrdine(ids, frazioni);

        if (!Utility::VerificaPIN())
            return;

        // No events run from here to the end: the modal progress window keeps a second
        // run from starting while this one goes on.
        const std::unique_ptr<_RegarchManager_C> engine = Regarch::createManager();
        // One date question for the whole run, before its first registration: the run's own
        // registrations are not compared with one another.
        ErrorReporter::instance().Clear();
        QList<int> tutte;
        for (const auto &invio : std::as_const(invii))
            tutte += invio.first;
        if (!engine->ConfermaDateConsolidamento(tutte)) {
            if (engine->lastCallFailed())
                ErrorReporter::instance().ShowErrors();
            return;
        }
        const qint64 ultima = ultimaRigaArchivio();
        bool fallito = false;
        {
            Avanzamento avanzamento(static_cast<int>(invii.size()));
            for (qsizetype i = 0; i < invii.size() && !fallito; ++i) {
                const PrestazioniLavoro::Clessidra clessidra;
                // Each call starts from an empty list: what it collects is its own.
                ErrorReporter::instance().Clear();
                chiamato = true;
                engine->SalvaRegistrazioni(invii[i].first, invii[i].second);
                fallito = engine->lastCallFailed();
                if (!fallito)
                    avanzamento.mostra(static_cast<int>(i + 1));
            }
        }
        // A failed or abandoned call ends the run; what it collected is shown before the
        // grid is read again (an abandonment shows nothing).
        if (fallito)
            ErrorReporter::instance().ShowErrors();
        // What went into the archive, also when a later call failed.
        QSet<qint64> inviate;
        for (const auto &invio : std::as_const(invii))
            for (const int id : invio.first)
                inviate.insert(id);
        if (const QString fatto = riepilogo(ultima, inviate); !fatto.isEmpty())
            if (Navigator *navigator = Navigator::current())
                navigator->showStatus(fatto);
        AzzeraSelezione();
        m_base->Requery(QString());
    } catch (const KvError &error) {
        report(error, QStringLiteral("Consolida"), true);
        // Services may have left the working register: no tick stays on a stale row.
        if (chiamato) {
            AzzeraSelezione();
            m_base->Requery(QString());
        }
        throw;
    }
}
