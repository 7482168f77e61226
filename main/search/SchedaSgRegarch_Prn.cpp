#include "main/search/SchedaSgRegarch_Prn.h"
#include "main/clients/ElencoIdSoggetti.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/data/AdoConnection.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/report/ReportControl.h"
#include "shared/system/Utility.h"

namespace SoggettiRegarch {

void formatta(ReportControl &report, int index, bool scheda)
{
    ReportSection &section = report.section(index);
    if (section.name().compare(QLatin1String("Header"), Qt::CaseInsensitive) == 0) {
        if (scheda)
            section.field(QStringLiteral("TitleLbl1")).setText(QStringLiteral("ANAGRAFICA SOGGETTI"));
    } else if (section.name().compare(QLatin1String("Detail"), Qt::CaseInsensitive) == 0) {
        if (section.field(QStringLiteral("idSesso")).value().toString() == QLatin1String(" "))
            section.field(QStringLiteral("Sesso")).setValue(QStringLiteral(" "));
        QString testo;
        switch (section.field(QStringLiteral("idstato")).value().toInt()) {
        case 0: testo = QStringLiteral("Stato: In essere"); break;
        case 1:
        case 4: testo = QStringLiteral("Stato: Modificato in essere"); break;
        case 2: testo = QStringLiteral("Stato: Annullato"); break;
        case 3: testo = QStringLiteral("Stato: Modificato"); break;
        }
        section.field(QStringLiteral("stato")).setValue(testo);
    }
}

} // namespace SoggettiRegarch

SchedaSgRegarch_Prn::SchedaSgRegarch_Prn(QWidget *parent) : QWidget(parent), VSR(new ReportControl(this))
{
    setObjectName(QStringLiteral("SchedaSgRegarch_Prn"));
    VSR->setObjectName(QStringLiteral("VSR"));
    connect(VSR, &ReportControl::OnFormat, this, [this](int section) { SoggettiRegarch::formatta(*VSR, section, true); });
}

void SchedaSgRegarch_Prn::Init()
{
    m_parameters = std::make_shared<ParameterCollection>();
    m_parameters->Add(QStringLiteral("IDSoggetto"));
}

QObject *SchedaSgRegarch_Prn::reportObject()
{
    return VSR;
}

bool SchedaSgRegarch_Prn::OpenReport()
{
    try {
        // Only whole numbers reach the IN list; no subject prints nothing.
        const QList<qint64> ids = ElencoIdSoggetti::leggi(m_parameters->item(QStringLiteral("IDSoggetto")).value().toString());
        if (ids.isEmpty())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun soggetto da stampare."));
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        const QString soggetti = manager.TableName(QStringLiteral("regarchSoggetti"));
        // The firm's own row, by its code: the subjects' idStudio is always blanks.
        const QString studio = CommonApplication::instance().environment().settings()->item(QStringLiteral("IDStudio")).value().toString().trimmed();
        const QString sql =
            QStringLiteral("SELECT regarchSoggetti.idStudio, regarchSoggetti.idProfessionista, regarchSoggetti.cap, "
                           "regarchSoggetti.idIdentificazione, regarchSoggetti.idCodice, regarchSoggetti.DataIdentificazione, "
                           "regarchSoggetti.Denominazione, regarchSoggetti.PaeseEstero, regarchSoggetti.AttivitaLavorativa, "
                           "CAST(regarchSoggetti.idCodice AS INTEGER) AS COD, regarchSoggetti.Comune, regarchSoggetti.Provincia, "
                           "regarchSoggetti.Indirizzo, regarchSoggetti.CodiceFiscale, regarchSoggetti.DataNascita, "
                           "regarchSoggetti.ComuneNascita, regarchSoggetti.idDocumento, regarchSoggetti.NumeroDocumento, "
                           "regarchSoggetti.DataDocumento, regarchSoggetti.AutoritaRilascioDocumento, regarchSoggetti.idSesso, "
                           "regarchSoggetti.idStato, regarchSoggetti.DataRettifica, regarchSoggetti.idSoggetto, "
                           "regarchSoggetti.idRettificato, regarchlckIdentificazione.descrizione, regarchStudio.Cognome, "
                           "regarchStudio.Nome, regarchlckDocumento.descrizione AS descrizioneDocumento "
                           "FROM ((%1 regarchSoggetti LEFT JOIN %2 regarchlckIdentificazione "
                           "ON regarchSoggetti.idIdentificazione = regarchlckIdentificazione.Codice) "
                           "LEFT JOIN %3 regarchStudio ON regarchStudio.idCodice = '%4') "
                           "LEFT JOIN %5 regarchlckDocumento ON regarchSoggetti.idDocumento = regarchlckDocumento.Codice "
                           "WHERE regarchSoggetti.idSoggetto IN (%6) ORDER BY regarchSoggetti.idSoggetto")
                .arg(soggetti, manager.TableName(QStringLiteral("regarchlckIdentificazione")),
                     manager.TableName(QStringLiteral("regarchStudio")), QString::number(studio.toLongLong()),
                     manager.TableName(QStringLiteral("regarchlckDocumento")), ElencoIdSoggetti::perSql(ids));
        VSR->Load(CommonApplication::instance().environment().layoutFolder() + QStringLiteral("clienti_codice.xml"),
                  QStringLiteral("RegarchSoggetti"));
        VSR->dataSource().setConnectionString(manager.regarchConnection().adoConnection().connectionString());
        VSR->dataSource().setRecordSource(sql);
        VSR->setDocumentName(ElencoIdSoggetti::nomeSchede(soggetti, QStringLiteral("idSoggetto"), ids));
        return true;
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".SchedaSgRegarch_Prn.IFormPrintable_OpenReport"),
                                         ErrorEntry::Failure, true, 0);
        return false;
    }
}
