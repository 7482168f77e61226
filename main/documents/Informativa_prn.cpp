#include "main/documents/Informativa_prn.h"
#include "main/controls/QXTextBox.h"
#include "main/controls/Richiesta_F.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"
#include "platform/os/Windows1252.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportField.h"
#include "platform/report/ReportSection.h"
#include "shared/system/Utility.h"
#include "platform/os/SavedFile.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLocale>

const QString Informativa_prn::TestoPredefinito = QStringLiteral(
    "I dati verranno trattati al fine di adempiere agli obblighi previsti dal Decreto Legislativo 21 novembre 2007, n. 231 "
    "in materia di riciclaggio dei proventi di attività illecite.");

namespace {

QString fileInformativa()
{
    return CommonApplication::instance().environment().programFolder() + QStringLiteral("informativa.ini");
}

} // namespace

Informativa_prn::Informativa_prn(QWidget *parent) : QWidget(parent), VSR(new ReportControl(this))
{
    setObjectName(QStringLiteral("Informativa_prn"));
    VSR->setObjectName(QStringLiteral("VSR"));
    connect(VSR, &ReportControl::OnFormat, this, &Informativa_prn::VSR_OnFormat);
    connect(VSR, &ReportControl::OnPrint, this, &Informativa_prn::VSR_OnPrint);
}

void Informativa_prn::Init()
{
    m_parameters = std::make_shared<ParameterCollection>();
    m_parameters->Add(QStringLiteral("IDsoggetto"));
}

QObject *Informativa_prn::reportObject()
{
    return VSR;
}

bool Informativa_prn::richiediData()
{
    try {
        Richiesta_F dialog;
        dialog.etichetta->setText(QStringLiteral("Data di stampa dell'informativa:"));
        dialog.Data_T->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        dialog.exec();
        dataStampa = dialog.Data_T->text();
        return !dataStampa.isEmpty();
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".Informativa_prn.richiediData"), ErrorEntry::Failure, true, 0);
        return false;
    }
}

bool Informativa_prn::OpenReport()
{
    if (!richiediData())
        return false;
    VSR->Load(CommonApplication::instance().environment().layoutFolder() + QStringLiteral("Informativa.xml"), QStringLiteral("Informativa"));
    // The fields below the text move from where they were designed, for every client alike.
    m_designTops.clear();
    for (const char *field : {"lb2", "DomicilioIndirizzoCtl1", "DataField2", "ragsoc1", "lb3"})
        m_designTops.insert(QString::fromLatin1(field), VSR->field(QString::fromLatin1(field)).top());
    VSR->dataSource().setConnectionString(CommonApplication::instance().databaseManager().mainConnection().adoConnection().connectionString());
    // The client's id as a whole number: nothing else reaches the filter.
    VSR->dataSource().setFilter(QStringLiteral("idSoggetto = %1").arg(m_parameters->item(QStringLiteral("IDSoggetto")).value().toLongLong()));
    return true;
}

QString Informativa_prn::TestoInformativa()
{
    QFile file(fileInformativa());
    if (file.open(QIODevice::ReadOnly))
        return Windows1252::decode(file.readAll()).trimmed();
    if (!SavedFile::write(fileInformativa(), Windows1252::encode(TestoPredefinito + QStringLiteral("\r\n")))) {
        // The notice still prints its default text; the file is told as not written.
        ErrorReporter::instance().Report(ErrorNumbers::FileNotFound, 0,
                                         QStringLiteral("Impossibile scrivere il file del testo dell'informativa: ") + fileInformativa(),
                                         Utility::ProgramName() + QStringLiteral(".Informativa_prn.TestoInformativa"),
                                         ErrorEntry::Warning, true, 0);
        return TestoPredefinito;
    }
    return TestoPredefinito + QStringLiteral("\r\n");
}

void Informativa_prn::VSR_OnFormat(int section)
{
    if (VSR->section(section).name() == QLatin1String("Corpo"))
        VSR->field(QStringLiteral("lbltrattamento")).setText(TestoInformativa());
}

void Informativa_prn::VSR_OnPrint(int section)
{
    const QString name = VSR->section(section).name();
    if (name == QLatin1String("Corpo")) {
        ReportField &text = VSR->field(QStringLiteral("lbltrattamento"));
        const int needed = text.contentHeight();
        text.setHeight(needed);
        if (needed > 580)
            for (const char *field : {"lb2", "DomicilioIndirizzoCtl1", "DataField2", "ragsoc1", "lb3"}) {
                ReportField &moved = VSR->field(QString::fromLatin1(field));
                moved.setTop(m_designTops.value(QString::fromLatin1(field)) + needed - 800);
            }
        const bool sedi = !VSR->field(QStringLiteral("SediTrattamento")).value().toString().trimmed().isEmpty();
        VSR->field(QStringLiteral("DomicilioIndirizzoCtl1")).setVisible(sedi);
        VSR->field(QStringLiteral("DomicilioIndirizzoCtl2")).setVisible(!sedi);
    } else if (name == QLatin1String("Group 0 Footer")) {
        const QString expression = QStringLiteral("DomicilioComune & \" lì %1\"").arg(dataStampa);
        VSR->field(QStringLiteral("datafield6")).setText(expression);
        VSR->field(QStringLiteral("datafield8")).setText(expression);
    }
}
