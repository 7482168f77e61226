#include "main/clients/SchedaSoggetto_Prn.h"
#include "main/clients/ElencoIdSoggetti.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/report/ReportControl.h"
#include "shared/system/Utility.h"

namespace {

const char kColonneFisica[] =
    "SELECT s.CodiceFiscale, s.lnkNaturaGiuridica, s.Cognome, s.Nome, s.DataNascita, s.Sesso, s.ComuneNascita, "
    "s.SiglaProvinciaNascita, s.PaeseEsteroNascita, s.IndirizzoResidenza, s.CapResidenza, s.ComuneResidenza, "
    "s.ProvinciaResidenza, s.SiglaProvinciaResidenza, s.PaeseEsteroResidenza, s.AttivitaLavorativa, s.TipoSoggetto, "
    "s.TipoIdentificazione, s.DataIdentificazione, D.Descrizione AS Documento, s.NumeroDocumento, "
    "s.AutoritàRilascio AS ARilascio, s.DataRilascio, i.Descrizione AS Identificazione, s.PoliticamenteEsposta, "
    "s.CaricaPubblica";

// The representative's address is Null when any of its parts is.
const char kColonneGiuridica[] =
    "SELECT s.PartitaIva AS PartitaIva, s.Denominazione, n.SpecieGiuridica, n.Descrizione AS Sigla, "
    "s.IndirizzoDomicilioSedeLegale, s.ComuneSedeLegale, s.ProvinciaSedeLegale, s.SiglaProvinciaSedeLegale, "
    "s.PaeseEsteroSedeLegale, s.DataCostituzione, s.AttivitaLavorativa, r.TipoSoggetto, "
    "r.Denominazione AS legaleDenominazione, r.CodiceFiscale, "
    "r.IndirizzoResidenza || char(13, 10) || r.ComuneResidenza || ' - ' || r.ProvinciaResidenza || ' (' || "
    "r.SiglaProvinciaResidenza || ')' AS LegaleIndirizzo, r.AttivitaLavorativa AS LegaleAttivitaLavorativa, "
    "s.idSoggetto";

QString tabella(const char *nome)
{
    return CommonApplication::instance().databaseManager().TableName(QString::fromLatin1(nome), -1, 0);
}

bool personaFisica(const KvValue &tipo)
{
    bool numero = false;
    const double valore = tipo.toString().trimmed().toDouble(&numero);
    return numero && valore == 1;
}

} // namespace

SchedaSoggetto_Prn::SchedaSoggetto_Prn(QWidget *parent)
    : QWidget(parent), VSR(new ReportControl(this)), VSTitolari(new ReportControl(this))
{
    setObjectName(QStringLiteral("SchedaSoggetto_Prn"));
    VSR->setObjectName(QStringLiteral("VSR"));
    VSTitolari->setObjectName(QStringLiteral("VSTitolari"));
}

void SchedaSoggetto_Prn::Init()
{
    m_parameters = std::make_shared<ParameterCollection>();
    m_parameters->Add(QStringLiteral("IDSoggetto"));
    m_parameters->Add(QStringLiteral("TipoSoggetto"));
}

QObject *SchedaSoggetto_Prn::reportObject()
{
    return VSR;
}

bool SchedaSoggetto_Prn::OpenReport()
{
    try {
        const QList<qint64> ids = ElencoIdSoggetti::leggi(m_parameters->item(QStringLiteral("idsoggetto")).value().toString());
        if (ids.isEmpty())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun record selezionato"));
        const QString elenco = ElencoIdSoggetti::perSql(ids);
        const bool fisica = personaFisica(m_parameters->item(QStringLiteral("tiposoggetto")).value());
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        const QString file = CommonApplication::instance().environment().layoutFolder()
                             + (fisica ? QStringLiteral("schedaSoggettoF.xml") : QStringLiteral("schedaSoggettoG.xml"));

        VSR->Load(file, QStringLiteral("Anagrafica Soggetto"));
        if (!fisica)
            VSTitolari->Load(file, QStringLiteral("rptTitolariEffettivi"));

        const QString soggetto = tabella("Soggetto");
        const QString comune = QStringLiteral(" FROM %1 AS S LEFT JOIN %2 AS D ON D.idDocumento = s.lnktipodocumento "
                                              "LEFT JOIN %1 AS R ON R.IDsoggetto = s.IDRappresentanteLegale "
                                              "LEFT JOIN %3 AS I ON I.IDidentificazione = S.Tipoidentificazione "
                                              "LEFT JOIN %4 AS N ON N.IDNaturaGiuridica = S.lnkNaturaGiuridica "
                                              "WHERE s.IDSoggetto IN (%5)")
                                   .arg(soggetto, tabella("regarchlckDocumento"), tabella("regarchlckidentificazione"),
                                        tabella("lckNaturaGiuridica"), elenco);
        VSR->dataSource().setConnectionString(manager.tempConnection().adoConnection().connectionString());
        VSR->dataSource().setRecordSource(QString::fromUtf8(fisica ? kColonneFisica : kColonneGiuridica) + comune);
        VSR->setDocumentName(ElencoIdSoggetti::nomeSchede(soggetto, QStringLiteral("IDSoggetto"), ids));

        if (!fisica) {
            VSTitolari->dataSource().setRecordSource(
                QStringLiteral("SELECT tit.idSoggetto, s.Denominazione AS effettivoDenominazione, s.CodiceFiscale AS "
                               "effettivoCF FROM %1 AS Tit LEFT JOIN %2 AS S ON Tit.idSoggettoTitolareEffettivo = "
                               "S.idSoggetto WHERE Tit.idSoggetto IN (%3)")
                    .arg(tabella("TitolariEffettivi"), soggetto, elenco));
            ReportField &titolari = VSR->field(QStringLiteral("RptTitolariEffettivi"));
            titolari.setSubreport(VSTitolari);
            // Linked by each card's own id, so that a card of several clients gives each its owners.
            titolari.setText(QStringLiteral("\"idSoggetto = \" & idSoggetto"));
            VSTitolari->dataSource().setConnectionString(manager.regarchConnection().adoConnection().connectionString());
        }
        return true;
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral("SchedaSoggetto_Prn.IFormPrintable_OpenReport"),
                                         ErrorEntry::Failure, true, 0);
        return false;
    }
}
