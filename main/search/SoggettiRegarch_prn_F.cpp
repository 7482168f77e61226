#include "main/search/SoggettiRegarch_prn_F.h"
#include "main/common/FormLayout.h"
#include "main/common/LookUpBuilders.h"
#include "main/common/Shape.h"
#include "main/controls/FormTitle.h"
#include "main/controls/QXTextBox.h"
#include "main/search/Caselle.h"
#include "main/search/SchedaSgRegarch_Prn.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/LookUp.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/data/AdoConnection.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/report/ReportControl.h"
#include "shared/system/Utility.h"

#include <QGroupBox>
#include <QLabel>

using Caselle::casella;
using Caselle::etichetta;

SoggettiRegarch_prn_F::SoggettiRegarch_prn_F(QWidget *parent) : QWidget(parent), VSR(new ReportControl(this))
{
    setObjectName(QStringLiteral("SoggettiRegarch_prn_F"));
    setWindowTitle(QStringLiteral("Stampa elenco soggetti"));
    VSR->setObjectName(QStringLiteral("VSR"));
    QLabel *LblHeaders = makeFormTitle(this, 11040).LblHeaders;

    QFrame *cliente = makeFormSection(this, QStringLiteral("Cliente_F"), 1, QStringLiteral("Cliente "), QRectF(150, 700, 10740, 1695));
    etichetta(cliente, QStringLiteral("lbldacodice"), QStringLiteral("Da codice"), 150, 300, 1500);
    etichetta(cliente, QStringLiteral("lblacodice"), QStringLiteral("A codice"), 1800, 300, 1500);
    QXdacodice = casella(cliente, QStringLiteral("QXdacodice"), ITextBox::Text, 0, 150, 540, 1500);
    QXacodice = casella(cliente, QStringLiteral("QXacodice"), ITextBox::Text, 0, 1800, 540, 1500);
    QLabel *da = etichetta(cliente, QStringLiteral("lbldadenominazione"), QStringLiteral("Da Denominazione"), 150, 900, 5000);
    QLabel *a = etichetta(cliente, QStringLiteral("lbladenominazione"), QStringLiteral("A  Denominazione"), 5400, 900, 5000);
    qxdadenominazione = casella(cliente, QStringLiteral("qxdadenominazione"), ITextBox::Text, 0, 150, 1140, 5000);
    qxadenominazione = casella(cliente, QStringLiteral("qxadenominazione"), ITextBox::Text, 0, 5400, 1140, 5000);

    auto *data = new QGroupBox(QStringLiteral("Data modifica"), this);
    data->setObjectName(QStringLiteral("fradata"));
    Twips::setGeometry(data, QRectF(150, 2500, 5300, 900));
    etichetta(data, QStringLiteral("lbldal"), QStringLiteral("Dal"), 150, 270, 2400);
    etichetta(data, QStringLiteral("lblal"), QStringLiteral("Al"), 2700, 270, 2400);
    qxdata[0] = casella(data, QStringLiteral("qxdata(0)"), ITextBox::Date, 0, 150, 510, 2400);
    qxdata[1] = casella(data, QStringLiteral("qxdata(1)"), ITextBox::Date, 0, 2700, 510, 2400);
    qxdata[0]->setAccessibleName(QStringLiteral("Data modifica dal"));
    qxdata[1]->setAccessibleName(QStringLiteral("Data modifica al"));

    auto *stato = new QGroupBox(QStringLiteral("Stato"), this);
    stato->setObjectName(QStringLiteral("frastato"));
    Twips::setGeometry(stato, QRectF(5600, 2500, 5290, 900));
    chkinessere = new CheckBox(QStringLiteral("In essere"), stato);
    chkmodificate = new CheckBox(QStringLiteral("Modificate"), stato);
    chkannullate = new CheckBox(QStringLiteral("Annullate"), stato);
    double left = 150;
    for (CheckBox *box : {chkinessere, chkmodificate, chkannullate}) {
        box->setObjectName(box == chkinessere ? QStringLiteral("chkinessere") : box == chkmodificate ? QStringLiteral("chkmodificate") : QStringLiteral("chkannullate"));
        Twips::setGeometry(box, QRectF(left, 400, 1600, 255));
        box->setValue(true);
        left += 1700;
    }

    auto *ordine = new QGroupBox(QStringLiteral(" Ordine di stampa"), this);
    ordine->setObjectName(QStringLiteral("fraOrdine"));
    Twips::setGeometry(ordine, QRectF(150, 3500, 10740, 600));
    Optcliente = new OptionButton(QStringLiteral("Codice cliente/Data modifica"), ordine);
    Optdenominazione = new OptionButton(QStringLiteral("Denominazione/Data modifica"), ordine);
    OptData = new OptionButton(QStringLiteral("Data modifica/Codice cliente"), ordine);
    left = 150;
    for (OptionButton *option : {Optcliente, Optdenominazione, OptData}) {
        option->setObjectName(option == Optcliente ? QStringLiteral("Optcliente") : option == Optdenominazione ? QStringLiteral("Optdenominazione") : QStringLiteral("OptData"));
        Twips::setGeometry(option, QRectF(left, 270, 3400, 255));
        left += 3550;
    }
    Optcliente->setValue(true);

    Twips::setGeometry(this, QRectF(0, 0, 11040, 4250));
    ActiveResize1 = new ResizeControl(this);
    ActiveResize1->setObjectName(QStringLiteral("ActiveResize1"));
    connect(VSR, &ReportControl::OnFormat, this, [this](int section) { SoggettiRegarch::formatta(*VSR, section, false); });

    try {
        LblHeaders->setText(QStringLiteral("Filtro di stampa"));
        Utility::LayoutFormDataEntry(this);
        Utility::LayoutFormSeparatorCaption(this, findChild<Shape *>(QStringLiteral("shSep1")), findChild<QLabel *>(QStringLiteral("shCap1")));
        m_daDenominazione = ModuloMain::fnCreateLookUpCodiceSoggetto(qxdadenominazione, da, QStringLiteral("DenominazioneCliente"), false);
        m_aDenominazione = ModuloMain::fnCreateLookUpCodiceSoggetto(qxadenominazione, a, QStringLiteral("DenominazioneCliente"), false);
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".SoggettiRegarch_prn_F.Form_Load"), ErrorEntry::Failure, false, 0);
        ErrorReporter::instance().ShowErrors();
    }
}

SoggettiRegarch_prn_F::~SoggettiRegarch_prn_F() = default;

void SoggettiRegarch_prn_F::LoadToolbar()
{
    if (Navigator *navigator = Navigator::current())
        navigator->ShowToolbar(Navigator::PrintToolbar, false);
}

QObject *SoggettiRegarch_prn_F::resizer()
{
    return ActiveResize1;
}

QObject *SoggettiRegarch_prn_F::reportObject()
{
    return VSR;
}

QString SoggettiRegarch_prn_F::strfiltro() const
{
    using namespace Caselle;
    QStringList condizioni{
        compreso(QStringLiteral("cod"), QXdacodice->text(), QXacodice->text(), QString::number(numero(QXdacodice->text())),
                 QString::number(numero(QXacodice->text()))),
        compreso(QStringLiteral("denominazione"), qxdadenominazione->text(), qxadenominazione->text(),
                 quoted(qxdadenominazione->text()), quoted(qxadenominazione->text())),
        compreso(QStringLiteral("datarettifica"), qxdata[0]->text(), qxdata[1]->text(), quoted(datastring(qxdata[0]->textMaskered())),
                 quoted(datastring(qxdata[1]->textMaskered()))),
    };
    QStringList stati;
    if (!chkinessere->isChecked())
        stati << QStringLiteral("idstato <> 0  and idstato <> 1 and idstato <> 4");
    if (!chkmodificate->isChecked())
        stati << QStringLiteral("idstato <> 3");
    if (!chkannullate->isChecked())
        stati << QStringLiteral("idstato <> 2");
    condizioni << stati.join(QStringLiteral(" and "));
    condizioni.removeAll(QString());
    return condizioni.join(QStringLiteral(" and "));
}

bool SoggettiRegarch_prn_F::OpenReport()
{
    try {
        if (!Caselle::dateStampabili(this, Utility::ProgramName() + QStringLiteral(".SoggettiRegarch_prn_F.IFormPrintable_OpenReport")))
            return false;
        const QString filtro = strfiltro();
        m_layout = Optdenominazione->value() ? QStringLiteral("clienti_denominazione.xml")
                   : OptData->value()        ? QStringLiteral("clienti_datarettifica.xml")
                                             : QStringLiteral("clienti_codice.xml");
        VSR->Load(CommonApplication::instance().environment().layoutFolder() + m_layout, QStringLiteral("regarchsoggetti"));
        VSR->dataSource().setConnectionString(
            CommonApplication::instance().databaseManager().regarchConnection().adoConnection().connectionString());
        VSR->dataSource().setFilter(filtro);
        return true;
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".SoggettiRegarch_prn_F.IFormPrintable_OpenReport"),
                                         ErrorEntry::Failure, true, 0);
        return false;
    }
}
