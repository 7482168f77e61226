#include "main/reports/Segnalazioni_Prn.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportSection.h"
#include "shared/system/Utility.h"

#include <algorithm>
#include <cmath>

namespace {

// Each sub-report shows the persons of the record printed.
const QString kLegame = QStringLiteral("\"IDsegnalazione = \" & idsegnalazioni");
// The layouts' distances in section C, in twips: from the reason's label to the reason,
// from the reason's bottom to the persons' line below it, from that line to the outer
// frame's bottom, and between the two frames.
const int kSottoEtichetta = 280;
const int kSottoTesto = 60;
const int kMargineRiquadro = 60;
const int kTraRiquadri = 40;

void report(const KvError &error, const QString &procedure)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".Segnalazioni_Prn.") + procedure,
                                     ErrorEntry::Failure, true, 0);
}

} // namespace

Segnalazioni_Prn::Segnalazioni_Prn(QWidget *parent)
    : QWidget(parent), vsr1(new ReportControl(this)), VSR2(new ReportControl(this)), VSR3(new ReportControl(this)),
      vsr4(new ReportControl(this))
{
    setObjectName(QStringLiteral("Segnalazioni_Prn"));
    vsr1->setObjectName(QStringLiteral("vsr1"));
    VSR2->setObjectName(QStringLiteral("VSR2"));
    VSR3->setObjectName(QStringLiteral("VSR3"));
    vsr4->setObjectName(QStringLiteral("vsr4"));
    connect(vsr1, &ReportControl::OnFormat, this, &Segnalazioni_Prn::vsr1_OnFormat);
    connect(VSR3, &ReportControl::OnFormat, this, &Segnalazioni_Prn::VSR3_OnFormat);
}

void Segnalazioni_Prn::Init()
{
    m_parameters = std::make_shared<ParameterCollection>();
    m_parameters->Add(QStringLiteral("IDsegnalazioni"));
    m_parameters->Add(QStringLiteral("DataSegnalazione"));
}

QObject *Segnalazioni_Prn::reportObject()
{
    return vsr1;
}

QString Segnalazioni_Prn::fileLayout(const QString &dataSegnalazione)
{
    bool numero = false;
    const qint64 data = dataSegnalazione.trimmed().toLongLong(&numero);
    if (!numero)
        throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Data della segnalazione non valida: ") + dataSegnalazione);
    return data < 20080430 ? QStringLiteral("segnalazione.XML") : QStringLiteral("segnalazione2007.XML");
}

bool Segnalazioni_Prn::OpenReport()
{
    try {
        bool numero = false;
        const qint64 id = m_parameters->item(QStringLiteral("IDsegnalazioni")).value().toString().trimmed().toLongLong(&numero);
        if (!numero)
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun record selezionato"));
        const QString file = CommonApplication::instance().environment().layoutFolder()
                             + fileLayout(m_parameters->item(QStringLiteral("DataSegnalazione")).value().toString());
        vsr1->Load(file, QStringLiteral("Segnalazione"));
        const QList<QPair<ReportControl *, QString>> sottoReport{
            {VSR2, QStringLiteral("SEG_FISICHE")}, {VSR3, QStringLiteral("SEG_GIURIDICHE")}, {vsr4, QStringLiteral("SEG_GIURIDICHE_F")}};
        for (const auto &[control, nome] : sottoReport) {
            control->Load(file, nome);
            ReportField &campo = vsr1->field(nome);
            campo.setSubreport(control);
            campo.setText(kLegame);
        }
        const QString connessione =
            CommonApplication::instance().databaseManager().regarchConnection().adoConnection().connectionString();
        for (ReportControl *control : {vsr1, VSR2, VSR3, vsr4})
            control->dataSource().setConnectionString(connessione);
        // The id is written as the number it was read as.
        vsr1->dataSource().setFilter(QStringLiteral("idsegnalazioni = ") + QString::number(id));
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormPrintable_OpenReport"));
        return false;
    }
}

void Segnalazioni_Prn::vsr1_OnFormat(int section)
{
    if (vsr1->section(section).name().compare(QLatin1String("IntestazioneGruppo0"), Qt::CaseInsensitive) != 0)
        return;
    ReportField &operazione = vsr1->field(QStringLiteral("qcDescrizioneOperazione"));
    ReportField &sospetto = vsr1->field(QStringLiteral("qcDescrizioneSospetto"));
    ReportField &etichetta = vsr1->field(QStringLiteral("labeldsospetto"));
    ReportField &coinvolti = vsr1->field(QStringLiteral("scoinvolti"));
    ReportField &riquadro = vsr1->field(QStringLiteral("RIQUADROC"));
    ReportField &riquadroInterno = vsr1->field(QStringLiteral("RIQUADROC1"));
    const double t = operazione.top();
    const double h1 = operazione.contentHeight();
    // The report pushes every field below a growing one down by its growth.
    const double spintaOperazione = std::max(0.0, h1 - operazione.height());
    const double spintaSospetto = std::max(0.0, double(sospetto.contentHeight()) - sospetto.height());
    // The reason's label prints 300 below the operation's text, however long, the reason
    // below its label and the persons' line below the reason, at the layout's distances:
    // drawn at one top, label and reason would print over each other.
    const double etichettaTop = std::round(t + h1 + 300 - spintaOperazione);
    etichetta.setTop(etichettaTop);
    sospetto.setTop(etichettaTop + kSottoEtichetta);
    coinvolti.setTop(etichettaTop + kSottoEtichetta + sospetto.height() + kSottoTesto);
    // Both frames of section C hold all of it, down to the persons' line, as drawn.
    const double fine = coinvolti.top() + spintaOperazione + spintaSospetto + std::max(coinvolti.height(), coinvolti.contentHeight());
    riquadro.setHeight(std::round(fine + kMargineRiquadro - riquadro.top()));
    riquadroInterno.setHeight(std::round(fine + kMargineRiquadro - kTraRiquadri - riquadroInterno.top()));
}

void Segnalazioni_Prn::VSR3_OnFormat(int section)
{
    if (VSR3->section(section).name().compare(QLatin1String("Corpo"), Qt::CaseInsensitive) != 0)
        return;
    // Each record shows its own dates: an empty one is hidden, a filled one shown again.
    for (const char *nome : {"DataCostituzione", "dtqenascita"}) {
        ReportField &campo = VSR3->field(QString::fromLatin1(nome));
        campo.setVisible(campo.shownText().trimmed() != QLatin1String("//"));
    }
}
