#include "main/reports/sosSegnalazioni_C.h"

#include "main/common/ModuleErrors.h"
#include "main/services/PrestazioniLavoro.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/TransactionManager.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"

sosSegnalazioni_C::sosSegnalazioni_C(QObject *parent) : QObject(parent), m_parameters(std::make_shared<ParameterCollection>())
{
    m_parameters->Add(QStringLiteral("id_sos"));
}

const QStringList &sosSegnalazioni_C::TabelleFiglie()
{
    static const QStringList tables = {
        QStringLiteral("sosSoggetto"), QStringLiteral("sosSoggetti_Soggetti"), QStringLiteral("sosOperazione"),
        QStringLiteral("sosOperazione_Soggetto"), QStringLiteral("sosRapporto"), QStringLiteral("sosRapporto_Soggetto"),
        QStringLiteral("sosNota"), QStringLiteral("sosfenomeno"), QStringLiteral("sosPROVVEDIMENTO"),
        QStringLiteral("sosOPERAZIONE_RAPPORTO"), QStringLiteral("sosDATI_STORICI_RAPPORTO"), QStringLiteral("sosSEGNALAZIONE_COLLEGATA")};
    return tables;
}

QString sosSegnalazioni_C::sqlCommand() const
{
    return Query();
}

QString sosSegnalazioni_C::Query()
{
    // Progressives are texts: ordered as numbers, an odd one counts as 0. The number is a
    // column of its own, so that the index on year and number gives the order a page at a
    // time; CROSS JOIN keeps the reports the outer loop (the primary subject's condition
    // makes the join an inner one anyway).
    return QStringLiteral(
        "SELECT sosSEGNALAZIONE.ID, sosSEGNALAZIONE.IDSOS_ANNO, sosSEGNALAZIONE.IDSOS_PROG AS IDSOS_PROG,"
        " CAST(sosSEGNALAZIONE.IDSOS_PROG AS INTEGER) AS NumeroSos, SoggettiSos_q.CODICE_FISCALE,"
        " SoggettiSos_q.Denominazione, SoggettiSos_q.PF_IND_DENOM, sosSEGNALAZIONE.TIPO_SOS, sosSEGNALAZIONE.PROT_SOSTITUITA"
        " FROM sosSEGNALAZIONE CROSS JOIN SoggettiSos_q ON sosSEGNALAZIONE.ID = SoggettiSos_q.id_sosSegnalazione"
        " where soggettisos_q.soggettoprimario=1 order by IDSOS_ANNO, NumeroSos");
}

void sosSegnalazioni_C::InitMember()
{
    try {
        m_fields.Clear();
        PrestazioniLavoro::AggiungiCampi(m_fields, {{"ID", "", -1, DataField::WholeNumber, 0},
                                                    {"idsos_prog", "Prog.", 800, DataField::Text, 2},
                                                    {"idsos_anno", "Anno", 600, DataField::Text, 2},
                                                    {"codice_fiscale", "Codice fiscale", 2000, DataField::Text, 0},
                                                    {"denominazione", "Denominazione", 2000, DataField::Text, 0},
                                                    {"pf_ind_denom", "Indirizzo", 2000, DataField::Text, 0},
                                                    {"tipo_sos", "Tipo", 1200, DataField::Text, 1},
                                                    {"PROT_SOSTITUITA", "Protocollo", 2300, DataField::Text, 0}});
        MostraTipo(m_fields.item(QStringLiteral("tipo_sos")));
        PrestazioniLavoro::LeggiPerPagina(m_extended, QStringLiteral("ID"));
    } catch (const KvError &error) {
        ModuleErrors::collect(error, QStringLiteral("sosSegnalazioni_C"), QStringLiteral("IGridClass_InitMember"));
    }
}

void sosSegnalazioni_C::MostraTipo(DataField &field)
{
    ValueList kinds;
    kinds.Add(QStringLiteral("O"), QStringLiteral("Originaria"));
    kinds.Add(QStringLiteral("S"), QStringLiteral("Sostitutiva"));
    field.setValueList(kinds);
    field.setTranslateValues(true);
}

bool sosSegnalazioni_C::DeleteCommand()
{
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    TransactionManager &transactions = manager.regarchTransactions();
    transactions.BeginTrans();
    try {
        const qint64 id = m_parameters->item(QStringLiteral("id_sos")).value().toLongLong();
        manager.regarchConnection().Execute(
            QStringLiteral("delete from %1 where id=%2").arg(manager.TableName(QStringLiteral("sosSegnalazione"), -1, 0)).arg(id));
        for (const QString &table : TabelleFiglie())
            manager.regarchConnection().Execute(
                QStringLiteral("delete from %1 where id_sossegnalazione=%2").arg(manager.TableName(table, -1, 0)).arg(id));
        transactions.CommitTrans();
        return true;
    } catch (const KvError &) {
        transactions.RollbackTrans();
        throw;
    }
}
