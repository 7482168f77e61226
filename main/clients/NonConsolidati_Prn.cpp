#include "main/clients/NonConsolidati_Prn.h"
#include "main/clients/ElencoIdSoggetti.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/report/ReportControl.h"
#include "shared/system/Utility.h"

namespace {

QString tipo(const ParameterCollection &parameters)
{
    return parameters.item(QStringLiteral("Tipo")).value().toString();
}

// Both client lists; the address is Null when either of its parts is.
QString soggetti(const QString &condizione)
{
    return QStringLiteral("SELECT idSoggetto, Denominazione, CodiceFiscale, IndirizzoResidenza || ' - ' || "
                          "ComuneResidenza AS Indirizzo FROM %1 WHERE %2")
        .arg(CommonApplication::instance().databaseManager().TableName(QStringLiteral("Soggetto"), -1, 0), condizione);
}

} // namespace

NonConsolidati_Prn::NonConsolidati_Prn(QWidget *parent) : QWidget(parent), VSR(new ReportControl(this))
{
    setObjectName(QStringLiteral("NonConsolidati_Prn"));
    VSR->setObjectName(QStringLiteral("VSR"));
    connect(VSR, &ReportControl::OnFormat, this, &NonConsolidati_Prn::VSR_OnFormat);
}

void NonConsolidati_Prn::Init()
{
    m_parameters = std::make_shared<ParameterCollection>();
    m_parameters->Add(QStringLiteral("Tipo"));
    m_parameters->Add(QStringLiteral("TestoFiltro"));
    m_parameters->Add(QStringLiteral("Filtro"));
}

QObject *NonConsolidati_Prn::reportObject()
{
    return VSR;
}

bool NonConsolidati_Prn::OpenReport()
{
    try {
        const QString elenco = tipo(*m_parameters);
        QString report;
        QString sql;
        if (elenco == QLatin1String("Soggetti")) {
            report = QStringLiteral("SoggettiNonConsolidati");
            sql = soggetti(QStringLiteral("(idSoggettoRegarch IS NULL OR idSoggettoRegarch <= 0) AND StatoSoggetto <> 5 "
                                          "ORDER BY Denominazione"));
        } else if (elenco == QLatin1String("Prestazioni")) {
            report = QStringLiteral("PrestazioniNonConsolidate");
            sql = QStringLiteral("SELECT NumeroRegistrazione, DataRegistrazione, ImportoEuro, Descrizione, "
                                 "ImportoIndeterminato FROM %1")
                      .arg(CommonApplication::instance().databaseManager().TableName(QStringLiteral("Prestazioni"), -1, 0));
        } else if (elenco == QLatin1String("SoggettiFiltrati")) {
            report = QStringLiteral("SoggettiNonConsolidati");
            const QList<qint64> ids = ElencoIdSoggetti::leggi(m_parameters->item(QStringLiteral("Filtro")).value().toString());
            sql = soggetti(QStringLiteral("idsoggetto IN (%1)").arg(ElencoIdSoggetti::perSql(ids)));
        } else {
            return true;
        }
        VSR->Load(CommonApplication::instance().environment().layoutFolder() + QStringLiteral("NonConsolidati.xml"), report);
        VSR->dataSource().setConnectionString(
            CommonApplication::instance().databaseManager().mainConnection().adoConnection().connectionString());
        VSR->dataSource().setRecordSource(sql);
        return true;
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".NonConsolidati_Prn.IFormPrintable_OpenReport"),
                                         ErrorEntry::Failure, true, 0);
        return false;
    }
}

void NonConsolidati_Prn::VSR_OnFormat(int section)
{
    const QString elenco = tipo(*m_parameters);
    const QString nome = VSR->section(section).name();
    if (elenco == QLatin1String("Prestazioni")) {
        if (nome.compare(QLatin1String("Detail"), Qt::CaseInsensitive) != 0)
            return;
        ReportField &data = VSR->field(QStringLiteral("DataCtl"));
        data.setValue(CommonApplication::instance().utility().DateToDisplay(data.value().toString()));
        if (VSR->field(QStringLiteral("ImportoIndCtl")).value().toString().trimmed() == QLatin1String("1"))
            VSR->field(QStringLiteral("ImportoCtl")).setValue(QStringLiteral("(Importo non determinabile)"));
    } else if (elenco == QLatin1String("SoggettiFiltrati")) {
        if (nome.compare(QLatin1String("Header"), Qt::CaseInsensitive) == 0) {
            VSR->field(QStringLiteral("TitleLbl")).setText(QStringLiteral("Elenco soggetti"));
        } else if (nome.compare(QLatin1String("Page Footer"), Qt::CaseInsensitive) == 0) {
            ReportField &filtro = VSR->field(QStringLiteral("Filtro"));
            filtro.setVisible(true);
            filtro.setText(m_parameters->item(QStringLiteral("TestoFiltro")).value().toString());
        }
    }
}
