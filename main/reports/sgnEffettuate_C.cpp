#include "main/reports/sgnEffettuate_C.h"
#include "main/common/FormHelpers.h"
#include "main/services/PrestazioniLavoro.h"
#include "main/common/Progressivi.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/TableRecord.h"
#include "platform/common/TransactionManager.h"
#include "platform/controls/Interaction.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"
#include "platform/os/KeyedCollection.h"
#include "shared/system/Utility.h"

namespace {

DatabaseManager &manager()
{
    return CommonApplication::instance().databaseManager();
}

QString tabella(const char *name)
{
    return manager().TableName(QString::fromLatin1(name));
}

const QString kSorgenteVerifica = QStringLiteral(".sgnEffettuate_C.fnVerificaIntegritàReferenziale");

} // namespace

sgnEffettuate_C::sgnEffettuate_C(QObject *parent) : QObject(parent), m_parameters(std::make_shared<ParameterCollection>())
{
    m_parameters->Add(QStringLiteral("StatoForm"));
    m_parameters->Add(QStringLiteral("cltID"));
}

void sgnEffettuate_C::report(const KvError &error, const QString &procedure, bool flag)
{
    if (error.number() == ErrorNumbers::AlreadyReported && error.description().isEmpty())
        return;
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".sgnEffettuate_C.") + procedure,
                                     ErrorEntry::Failure, flag, 0);
}

QString sgnEffettuate_C::formName() const
{
    ErrorReporter::instance().Clear();
    return QStringLiteral("Modifica segnalazioni sospette");
}

QString sgnEffettuate_C::sqlCommand() const
{
    return QStringLiteral("SELECT IDSegnalazioni, qaNumeroIdentificativo, qaDataSegnalazione, qaDataInvio, DataSpedizione, "
                          "qcDescrizioneSospetto FROM %1")
        .arg(tabella("sgnSegnalazioni"));
}

void sgnEffettuate_C::InitMember()
{
    try {
        m_fields.Clear();
        PrestazioniLavoro::AggiungiCampi(m_fields, {{"IDSegnalazioni", nullptr, -1, DataField::WholeNumber, 0},
                                                    {"qaNumeroIdentificativo", "Numero", 1000, DataField::WholeNumber, DataField::Right},
                                                    {"qaDataSegnalazione", "Segnalazione", 1300, DataField::Date, DataField::Centre},
                                                    {"qaDataInvio", "Spedizione", 1300, DataField::Date, DataField::Centre},
                                                    {"qcDescrizioneSospetto", "Sospetto", 6000, DataField::Text, 0},
                                                    {"DataSpedizione", "Invio", 1300, DataField::Date, DataField::Centre}});
        m_fields.item(QStringLiteral("IDSegnalazioni")).setKey(true);
        PrestazioniLavoro::LeggiPerPagina(m_extended, QStringLiteral("IDSegnalazioni"));
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_InitMember"), true);
        throw;
    }
}

bool sgnEffettuate_C::DeleteCommand()
{
    try {
        Interaction &ui = Interaction::instance();
        auto clt = m_parameters->item(QStringLiteral("cltID")).object<KeyedCollection>();
        // The report that a "Sì" deletes is named when it is the row on show.
        QString nome;
        if (clt && clt->Count() > 0 && m_fields.item(QStringLiteral("IDSegnalazioni")).value().toInt() == clt->Item(1).toInt()) {
            nome = ModuloMain::fnNomeNumerato(QStringLiteral("segnalazione"), m_fields.item(QStringLiteral("qaNumeroIdentificativo")).value(),
                                              m_fields.item(QStringLiteral("qaDataSegnalazione")).value());
        }
        if (ui.msgBox(ModuloMain::fnDomandaEliminazione(nome), static_cast<int>(Interaction::YesNo) + Interaction::Exclamation)
            != Interaction::Yes)
            return false;
        if (!clt || clt->Count() == 0)
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun record selezionato"));
        m_idSegnalazione = clt->Item(1).toInt();
        int anno = 0;
        if (!fnVerificaIntegritaReferenziale(anno))
            return false;
        return fnEliminazioneDati(anno);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_DeleteCommand"), true);
        return false;
    }
}

bool sgnEffettuate_C::fnVerificaSegnalazioneSostitutive(int numero, int anno, int idStudio)
{
    // Substitutes bear the number of the report they replace, in its year and firm.
    auto rows = BoundStatement::open(manager().regarchConnection(),
                                     QStringLiteral("SELECT MAX(ProgressivoSostitutiva) AS Ultima FROM %1 WHERE "
                                                    "qaNumeroIdentificativo = ? AND Anno = ? AND idStudio = ?")
                                         .arg(tabella("sgnSegnalazioni")),
                                     {numero, anno, idStudio});
    const bool sostituita = !rows->eof() && rows->value(QStringLiteral("Ultima")).toInt() > 0;
    rows->Close();
    return sostituita;
}

bool sgnEffettuate_C::fnVerificaIntegritaReferenziale(int &anno)
{
    ErrorReporter &errori = ErrorReporter::instance();
    try {
        auto rows = BoundStatement::open(manager().regarchConnection(),
                                         QStringLiteral("SELECT qaInizialeSostitutiva, qaNumeroIdentificativo, Anno, Spedita, "
                                                        "idStudio FROM %1 WHERE idSegnalazioni = ?")
                                             .arg(tabella("sgnSegnalazioni")),
                                         {m_idSegnalazione});
        if (rows->eof())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun record presente"));
        anno = rows->value(QStringLiteral("Anno")).toInt();
        const bool iniziale = rows->value(QStringLiteral("qaInizialeSostitutiva")).toInt() == 0;
        const int numero = rows->value(QStringLiteral("qaNumeroIdentificativo")).toInt();
        const int idStudio = rows->value(QStringLiteral("idStudio")).toInt();
        const bool spedita = rows->value(QStringLiteral("Spedita")).toInt() == 1;
        rows->Close();
        errori.setQuiet(false);
        QStringList trovati;
        if (iniziale && fnVerificaSegnalazioneSostitutive(numero, anno, idStudio))
            trovati << QStringLiteral("La segnalazione specificata è stata sostituita da altre segnalazioni.");
        if (spedita)
            trovati << QStringLiteral("La segnalazione indicata è stata spedita.");
        for (const QString &messaggio : trovati)
            errori.Report(ErrorNumbers::UserMessage, 0, messaggio, Utility::ProgramName() + kSorgenteVerifica,
                          ErrorEntry::Warning, false, 0);
        bool prosegui = true;
        if (trovati.size() == 1) {
            errori.Clear();
            prosegui = Interaction::instance().msgBox(
                           trovati.first() + QStringLiteral("\r\nSi desidera proseguire comunque con l'eliminazione?"),
                           static_cast<int>(Interaction::YesNo) + Interaction::Exclamation + Interaction::DefaultButton2)
                       == Interaction::Yes;
        } else if (trovati.size() == 2) {
            prosegui = errori.Answer() == 1;
        }
        errori.setQuiet(true);
        return prosegui;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnVerificaIntegritàReferenziale"), false);
        errori.setQuiet(true);
        errori.ShowSaveErrors();
        return false;
    }
}

bool sgnEffettuate_C::fnEliminazioneDati(int anno)
{
    TransactionManager &transazioni = manager().regarchTransactions();
    bool aperta = false;
    try {
        transazioni.BeginTrans();
        aperta = true;
        const QList<QPair<const char *, const char *>> righe{{"sgnPrestazioniSegnalate", "idSegnalazione"},
                                                               {"sgnSegnalazioni", "idSegnalazioni"},
                                                               {"sgnQuadroD", "idSegnalazione"},
                                                               {"sgnQuadroE", "idSegnalazione"},
                                                               {"sgnQuadroF", "idSegnalazione"}};
        for (const auto &[table, colonna] : righe)
            BoundStatement::execute(manager().regarchConnection(),
                                    QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabella(table), QLatin1String(colonna)),
                                    {m_idSegnalazione});
        // The counter of the year goes back to the highest number the firm still uses, in any
        // year; the firm's reports are those of its IDStudio, as the save writes them.
        // Its 0 is also the number of a firm left without reports: a failure is told by its report.
        const int prima = ErrorReporter::instance().errorCount();
        if (ModuloMain::fnLockProgressivo(ModuloMain::fnRestituisciIDStudioRegarch(), anno, false) == 0
            && ErrorReporter::instance().errorCount() > prima)
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Non è stato possibile aggiornare il numeratore delle segnalazioni."));
        transazioni.CommitTrans();
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnEliminazioneDati"), false);
        if (aperta && transazioni.inTransaction())
            transazioni.RollbackTrans();
        ErrorReporter::instance().ShowSaveErrors();
        return false;
    }
}
