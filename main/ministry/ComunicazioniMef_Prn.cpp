#include "main/ministry/ComunicazioniMef_Prn.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/data/AdoConnection.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportField.h"
#include "platform/report/ReportSection.h"
#include "shared/system/Utility.h"

#include <QDir>
#include <cmath>

namespace {

constexpr qint64 kInizioDlgs231 = 20080430;

int arrotonda(double twips)
{
    return static_cast<int>(std::nearbyint(twips));
}

} // namespace

ComunicazioniMef_Prn::ComunicazioniMef_Prn(QWidget *parent) : QWidget(parent), VSR(new ReportControl(this))
{
    setObjectName(QStringLiteral("ComunicazioniMef_Prn"));
    VSR->setObjectName(QStringLiteral("VSR"));
    connect(VSR, &ReportControl::OnFormat, this, &ComunicazioniMef_Prn::VSR_OnFormat);
}

void ComunicazioniMef_Prn::Init()
{
    m_parameters = std::make_shared<ParameterCollection>();
    m_parameters->Add(QStringLiteral("IDComunicazione"));
    m_parameters->Add(QStringLiteral("DataSegnalazione"));
}

QObject *ComunicazioniMef_Prn::reportObject()
{
    return VSR;
}

bool ComunicazioniMef_Prn::OpenReport()
{
    try {
        const KvValue data = m_parameters->item(QStringLiteral("DataSegnalazione")).value();
        bool nuova = true;
        if (!data.isNull()) {
            const QString testo = data.isEmpty() ? QStringLiteral("0") : data.toString().trimmed();
            bool numero = false;
            const qint64 valore = testo.toLongLong(&numero);
            if (!numero)
                throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("La data della comunicazione non è valida: ") + testo);
            nuova = valore >= kInizioDlgs231;
        }
        // Only a whole number reaches the filter.
        bool intero = false;
        const qint64 id = m_parameters->item(QStringLiteral("IDcomunicazione")).value().toString().trimmed().toLongLong(&intero);
        if (!intero)
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("La comunicazione da stampare non è indicata."));
        const QString file = QDir(CommonApplication::instance().environment().layoutFolder())
                                 .filePath(nuova ? QStringLiteral("segnalazioneMEF2007.XML") : QStringLiteral("segnalazioneMEF.XML"));
        VSR->Load(file, QStringLiteral("SegnalazioneMEF"));
        VSR->dataSource().setConnectionString(
            CommonApplication::instance().databaseManager().regarchConnection().adoConnection().connectionString());
        VSR->dataSource().setFilter(QStringLiteral("idcomunicazione = '%1'").arg(id));
        return true;
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".ComunicazioniMef_Prn.IFormPrintable_OpenReport"),
                                         ErrorEntry::Failure, true, 0);
        return false;
    }
}

void ComunicazioniMef_Prn::VSR_OnFormat(int section)
{
    ReportSection &sezione = VSR->section(section);
    if (sezione.name().compare(QLatin1String("Group 1 Header"), Qt::CaseInsensitive) != 0)
        return;
    const auto campo = [&sezione](const char *name) -> ReportField & { return sezione.field(QString::fromLatin1(name)); };
    if (campo("DataField11").value().toString() == QLatin1String(" "))
        campo("DataField12").setVisible(false);
    ReportField &lineao1 = campo("lineao1");
    ReportField &riquadroc = campo("riquadroc");
    lineao1.setHeight(300);
    riquadroc.setHeight(555);
    ReportField &prestazione = campo("Prestazione");
    prestazione.setHeight(prestazione.contentHeight());
    const int t = prestazione.top();
    const int h = prestazione.contentHeight();
    campo("lineat1").setTop(t + h + 50);
    ReportField &labelviolazione = campo("labelviolazione");
    labelviolazione.setTop(t + h + 60);
    ReportField &violazione = campo("violazione");
    violazione.setTop(t + h + 60 + labelviolazione.contentHeight());
    violazione.setHeight(violazione.contentHeight());
    const int c = violazione.top();
    const int v = arrotonda(violazione.contentHeight() + 60);
    ReportField &labelallegati = campo("labelallegati");
    labelallegati.setTop(c + v + 60);
    campo("lineat2").setTop(labelallegati.top() - 10);
    ReportField &allegati = campo("Allegati");
    allegati.setTop(c + v + 60 + labelallegati.contentHeight());
    allegati.setHeight(allegati.contentHeight());
    const int a = arrotonda(allegati.contentHeight() + 60);
    // The registrations' heading grows with their list and pushes the blocks below it: the
    // frame holds it too.
    ReportField &labelprestazione = campo("labelprestazione");
    const int registrazioni = std::max(0, labelprestazione.contentHeight() - labelprestazione.height());
    lineao1.setHeight(h + lineao1.contentHeight() + v + a + 650 + registrazioni);
    riquadroc.setHeight(lineao1.contentHeight() + 265);
    // The section holds the grown frame.
    sezione.setHeight(std::max(sezione.height(), riquadroc.top() + riquadroc.height() + 120));
}
