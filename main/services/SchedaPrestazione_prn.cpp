#include "main/services/SchedaPrestazione_prn.h"
#include "main/clients/ElencoIdSoggetti.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/data/Format.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportField.h"
#include "platform/report/ReportSection.h"
#include "shared/system/Utility.h"

#include <QStringList>

namespace {

const char kColonne[] =
    " SELECT P.idPrestazione, P.idProgressivo, P.idProgressivo || IFNULL('/' || P.AnnoProgressivo, '') AS NumeroAnno, "
    "P.Descrizione as Prestazione, P.Data, P.Descrizione, P.Divisa, P.Importo, "
    "CLIENTI.idCodice AS codcli, CLIENTI.Denominazione AS denomincli, CLIENTI.idSesso AS sessocli, "
    "CLIENTI.ComuneNascita AS comunenascitacli, CLIENTI.DataNascita AS dtnascitacli, CLIENTI.CodiceFiscale AS codfisccli, "
    "CLIENTI.Comune AS comunecli, CLIENTI.Indirizzo AS indcli, regarchlckDocumento.Descrizione, CLIENTI.NumeroDocumento, "
    "CLIENTI.DataDocumento, CLIENTI.AttivitaLavorativa AS attlavorativacli, SOGGETTI.idCodice, SOGGETTI.Denominazione, "
    "SOGGETTI.idSesso, SOGGETTI.ComuneNascita, SOGGETTI.DataNascita, SOGGETTI.CodiceFiscale, SOGGETTI.Comune, "
    "SOGGETTI.Indirizzo, SOGGETTI.AttivitaLavorativa, SOGGETTI.Provincia, CLIENTI.AutoritaRilascioDocumento, "
    "P.CodiceLegame, sgnlckTipoLegame.Descrizione, P.idStato, P.Multipla";

bool vuoto(const KvValue &value)
{
    return value.isNull() || value.isEmpty() || value.toString().isEmpty();
}

} // namespace

SchedaPrestazione_prn::SchedaPrestazione_prn(QWidget *parent) : QWidget(parent), vsr(new ReportControl(this))
{
    setObjectName(QStringLiteral("SchedaPrestazione_prn"));
    vsr->setObjectName(QStringLiteral("vsr"));
    connect(vsr, &ReportControl::OnFormat, this, &SchedaPrestazione_prn::vsr_OnFormat);
    connect(vsr, &ReportControl::OnPrint, this, &SchedaPrestazione_prn::vsr_OnPrint);
}

void SchedaPrestazione_prn::Init()
{
    m_parameters = std::make_shared<ParameterCollection>();
    m_parameters->Add(QStringLiteral("IDProgressivo"));
}

QObject *SchedaPrestazione_prn::reportObject()
{
    return vsr;
}

QList<qint64> SchedaPrestazione_prn::LeggiId(const QString &testo)
{
    try {
        return ElencoIdSoggetti::leggi(testo);
    } catch (const KvError &) {
        throw KvError(ErrorNumbers::TypeMismatch,
                      QStringLiteral("«%1» non è un elenco di identificativi di prestazione.").arg(testo.trimmed()));
    }
}

bool SchedaPrestazione_prn::OpenReport()
{
    try {
        const QList<qint64> ids = LeggiId(m_parameters->item(QStringLiteral("IDProgressivo")).value().toString());
        if (ids.isEmpty())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun record selezionato"));
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        vsr->Load(CommonApplication::instance().environment().layoutFolder() + QStringLiteral("scheda_prestazione.xml"),
                  QStringLiteral("Scheda prestazione"));
        vsr->dataSource().setConnectionString(manager.regarchConnection().adoConnection().connectionString());

        const QString prestazioni = manager.TableName(QStringLiteral("regarchPrestazioni"));
        // Only numbers the program wrote itself reach the statements.
        QStringList numeri;
        QList<KvValue> valori;
        for (qint64 id : ids) {
            numeri << QString::number(id);
            valori << KvValue(id);
        }
        auto trovate = BoundStatement::open(manager.regarchConnection(),
                                            QStringLiteral("SELECT idPrestazione FROM %1 WHERE idPrestazione IN (%2)")
                                                .arg(prestazioni, QStringList(ids.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                                            valori);
        if (trovate->eof())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun record selezionato"));
        const QString elenco = numeri.join(QLatin1Char(','));
        vsr->dataSource().setRecordSource(
            QString::fromLatin1(kColonne) + QStringLiteral(" FROM ((((") + prestazioni + QStringLiteral(" P")
            + QStringLiteral(" LEFT JOIN regarchSoggetti CLIENTI  ON P.idCliente = CLIENTI.idCodice)"
                             " LEFT JOIN regarchSoggetti SOGGETTI ON P.idSoggetto = SOGGETTI.idCodice)"
                             " LEFT JOIN regarchlckDocumento      ON CLIENTI.idDocumento = regarchlckDocumento.Codice)"
                             " LEFT JOIN sgnlckTipoLegame     ON P.CodiceLegame = sgnlckTipoLegame.codice)"
                             " WHERE CLIENTI.idStato IN ('0', '1', '4') AND ( SOGGETTI.idStato IN ('0', '1', '4') OR "
                             "SOGGETTI.idStato IS NULL )")
            // Each listed row brings the other rows of its own service: same number, same Multipla.
            + QStringLiteral(" AND (P.IDPrestazione in (%1) OR EXISTS (SELECT 1 FROM %2 W WHERE W.idPrestazione IN (%1) "
                             "AND W.idProgressivo = P.idProgressivo AND W.Multipla = P.Multipla))")
                  .arg(elenco, prestazioni));
        return true;
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".SchedaPrestazione_prn.IFormPrintable_OpenReport"),
                                         ErrorEntry::Failure, true, 0);
        return false;
    }
}

void SchedaPrestazione_prn::vsr_OnFormat(int)
{
    ReportSection &soggetto = vsr->section(QStringLiteral("Group 4 Footer"));
    soggetto.setVisible(!vuoto(vsr->field(QStringLiteral("denominazione")).value()));
}

void SchedaPrestazione_prn::vsr_OnPrint(int section)
{
    const QString nome = vsr->section(section).name();
    if (nome == QLatin1String("Group 4 Footer")) {
        if (vsr->section(section).visible())
            vsr->field(QStringLiteral("SOGGETTI.AttivitaLavorativa")).setVisible(true);
        vsr->field(QStringLiteral("clienti.AttivitaLavorativa1")).setVisible(true);
    } else if (nome == QLatin1String("Gruppo2")) {
        const KvValue sesso = vsr->field(QStringLiteral("sessocli")).value();
        const QString testo = vuoto(sesso) ? QString() : sesso.toString().trimmed();
        vsr->field(QStringLiteral("CLIENTI.idSesso")).setVisible(testo.isEmpty() || testo == QLatin1String("1") || testo == QLatin1String("2"));
        ReportField &importo = vsr->field(QStringLiteral("importo"));
        const KvValue valore = importo.value();
        const bool positivo = valore.toDouble() > 0;
        // The amount is read as a number and shown in the amounts' picture.
        if (positivo)
            importo.setValue(Format::apply(valore.variant(), QStringLiteral("#,##0.00")));
        vsr->field(QStringLiteral("lblimporto")).setVisible(!positivo);
        vsr->field(QStringLiteral("importo")).setVisible(positivo);
        // A positive amount after an undetermined one gets its label back.
        vsr->field(QStringLiteral("etieuro")).setVisible(positivo);
    }
}
