#include "main/services/FrazionateGrid_F.h"
#include "platform/navigator/Navigator.h"
#include "main/services/PreElaborazionePrestazioni.h"
#include "main/services/PrestazioniLavoro.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/Interaction.h"
#include "platform/data/Recordset.h"
#include "platform/errors/KvError.h"

#include <QLabel>
#include <QSet>

namespace {

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

} // namespace

FrazionateGrid_F::FrazionateGrid_F(QWidget *parent) : GrigliaSelezione_F(parent)
{
    setObjectName(QStringLiteral("FrazionateGrid_F"));
    LblHeaders->setText(QStringLiteral("Gestione frazionate"));
    setWindowTitle(LblHeaders->text());
}

QList<GrigliaSelezione_F::Pulsante> FrazionateGrid_F::pulsanti()
{
    return {{"collega", "collega_on", "Collega", [this] { Collega(); }},
            {"scollega", "collega_off", "Scollega", [this] { Scollega(); }},
            {"Ripristina", "collega_auto", "Ripristina", [this] { CollegaAuto(); }},
            {"seleziona_on", "seleziona_on", "Sel. tutti", [this] { SelezionaTutto(); }},
            {"seleziona_off", "seleziona_off", "Annulla sel.", [this] { DeselezionaTutto(); }}};
}

void FrazionateGrid_F::Rebinda()
{
    try {
        AzzeraSelezione();
        m_base->Requery(QString());
    } catch (const KvError &error) {
        report(error, QStringLiteral("Rebinda"), true);
        throw;
    }
}

void FrazionateGrid_F::scrivi(const std::function<void()> &aggiorna)
{
    DatabaseManager &manager = databases();
    manager.mainTransactions().BeginTrans();
    try {
        aggiorna();
        // The rest of a group whose marking service left it take a mark of their own.
        ModuloMain::RimarcaGruppiOrfani();
        manager.mainTransactions().CommitTrans();
    } catch (const KvError &) {
        if (manager.mainTransactions().inTransaction())
            manager.mainTransactions().RollbackTrans();
        throw;
    }
    Rebinda();
}

void FrazionateGrid_F::Collega()
{
    try {
        const PrestazioniLavoro::Clessidra clessidra;
        const QList<qint64> ids = Selezione();
        if (ids.isEmpty())
            return;
        if (ids.size() == 1) {
            Interaction::instance().msgBox(
                QStringLiteral("Attenzione e' necessario selezionare la prestazione con la quale si desidera effettuare il collegamento !"),
                Interaction::Information);
            return;
        }
        // A ticked member brings its whole group as stored under the write lock, also
        // members not in view: another workstation may have changed the groups meanwhile.
        QList<qint64> membri;
        scrivi([&] {
            membri.clear();
            const QString prestazioni = databases().TableName(QStringLiteral("Prestazioni"));
            for (qint64 id : ids) {
                auto row = BoundStatement::open(databases().mainConnection(),
                                                QStringLiteral("SELECT Frazione FROM %1 WHERE IDPrestazione = ?").arg(prestazioni), {id});
                const qint64 frazione = row->eof() ? 0 : row->value(QStringLiteral("Frazione")).toLongLong();
                if (frazione == 0) {
                    membri << id;
                    continue;
                }
                for (auto group = BoundStatement::open(databases().mainConnection(),
                                                       QStringLiteral("SELECT IDPrestazione FROM %1 WHERE Frazione = ? ORDER BY IDPrestazione")
                                                           .arg(prestazioni),
                                                       {frazione});
                     !group->eof(); group->MoveNext())
                    membri << group->value(QStringLiteral("IDPrestazione")).toLongLong();
            }
            // Two ticked members of one group bring it twice.
            QSet<qint64> presi;
            membri.removeIf([&presi](qint64 id) {
                const bool doppio = presi.contains(id);
                presi.insert(id);
                return doppio;
            });
            PrestazioniLavoro::Aggiorna(QStringLiteral("Frazione = ?, ModificatoUtente = 1"), {KvValue(-membri.first())}, membri);
        });
        if (Navigator *navigator = Navigator::current(); navigator && !membri.isEmpty()) {
            // What the group holds once linked, as stored.
            const int gruppo = BoundStatement::open(databases().mainConnection(),
                                                    QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Frazione = ?")
                                                        .arg(databases().TableName(QStringLiteral("Prestazioni"))),
                                                    {KvValue(-membri.first())})
                                   ->field(0).value().toInt();
            navigator->showStatus(QStringLiteral("Collegate %1 prestazioni nel gruppo %2.").arg(gruppo).arg(membri.first()));
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("Collega"), true);
        throw;
    }
}

void FrazionateGrid_F::sciogli(int modificatoUtente, const QString &procedure, const QString &una, const QString &piu)
{
    try {
        const PrestazioniLavoro::Clessidra clessidra;
        const QList<qint64> ids = Selezione();
        if (ids.isEmpty())
            return;
        scrivi([&] { PrestazioniLavoro::Aggiorna(QStringLiteral("Frazione = 0, ModificatoUtente = ?"), {KvValue(modificatoUtente)}, ids); });
        if (Navigator *navigator = Navigator::current())
            navigator->showStatus(ids.size() == 1 ? una : piu.arg(ids.size()));
    } catch (const KvError &error) {
        report(error, procedure, true);
        throw;
    }
}

void FrazionateGrid_F::Scollega()
{
    // Fixed by hand: the automatic grouping leaves them single.
    sciogli(1, QStringLiteral("Scollega"),
            QStringLiteral("Scollegata 1 prestazione: resta singola anche nei raggruppamenti automatici."),
            QStringLiteral("Scollegate %1 prestazioni: restano singole anche nei raggruppamenti automatici."));
}

void FrazionateGrid_F::CollegaAuto()
{
    sciogli(0, QStringLiteral("CollegaAuto"), QStringLiteral("1 prestazione torna al raggruppamento automatico."),
            QStringLiteral("%1 prestazioni tornano al raggruppamento automatico."));
}
