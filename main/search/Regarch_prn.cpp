#include "main/search/Regarch_prn.h"
#include "main/search/Caselle.h"
#include "main/common/FormLayout.h"
#include "main/common/LookUpBuilders.h"
#include "main/common/Shape.h"
#include "main/controls/FormTitle.h"
#include "main/controls/QXTextBox.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/LookUp.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/Twips.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/report/ReportControl.h"
#include "shared/system/Utility.h"

#include <QDate>
#include <QGroupBox>
#include <QLabel>

using Caselle::casella;
using Caselle::numero;
using Caselle::quoted;

namespace {

const char *const kModi[] = {"StampaRegarch", "StampaCronologiche", "StampaEliminateVariate", "StampaCliente"};
const double kClienteAltezza = 1695;

// A "from" and "to" pair of boxes in a framed range.
QGroupBox *intervallo(QWidget *parent, const QString &name, const QString &title, const QString &da, const QString &a,
                      const QString &boxName, int format, QXTextBox *(&boxes)[2], const QRectF &place)
{
    auto *frame = new QGroupBox(title, parent);
    frame->setObjectName(name);
    Twips::setGeometry(frame, place);
    const double width = (place.width() - 450) / 2;
    Caselle::etichetta(frame, name + QStringLiteral("_Da"), da, 150, 270, width);
    Caselle::etichetta(frame, name + QStringLiteral("_A"), a, 300 + width, 270, width);
    boxes[0] = casella(frame, boxName + QStringLiteral("(0)"), format, 0, 150, 510, width);
    boxes[1] = casella(frame, boxName + QStringLiteral("(1)"), format, 0, 300 + width, 510, width);
    boxes[0]->setAccessibleName(title.trimmed() + QLatin1Char(' ') + da.toLower());
    boxes[1]->setAccessibleName(title.trimmed() + QLatin1Char(' ') + a.toLower());
    return frame;
}

} // namespace

Regarch_prn::Regarch_prn(QWidget *parent) : QWidget(parent), vsr(new ReportControl(this))
{
    setObjectName(QStringLiteral("Regarch_prn"));
    setWindowTitle(QStringLiteral("Stampa Registro Unico Informatico"));
    try {
        m_parameters = std::make_shared<ParameterCollection>();
        for (const char *key : kModi)
            m_parameters->Add(QString::fromLatin1(key)).setValue(false);
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".Regarch_prn.Class_Initialize"),
                                         ErrorEntry::Failure, true, 0);
    }
    vsr->setObjectName(QStringLiteral("vsr"));
    LblHeaders = makeFormTitle(this, 11040).LblHeaders;

    Cliente_F = makeFormSection(this, QStringLiteral("Cliente_F"), 1, QStringLiteral("Cliente "), QRectF(150, 700, 10740, kClienteAltezza));
    Caselle::etichetta(Cliente_F, QStringLiteral("lbldacodice"), QStringLiteral("Da codice"), 150, 300, 1500);
    Caselle::etichetta(Cliente_F, QStringLiteral("lblacodice"), QStringLiteral("A codice"), 1800, 300, 1500);
    QXdacodice = casella(Cliente_F, QStringLiteral("QXdacodice"), ITextBox::Text, 0, 150, 540, 1500);
    QXacodice = casella(Cliente_F, QStringLiteral("QXacodice"), ITextBox::Text, 0, 1800, 540, 1500);
    Caselle::etichetta(Cliente_F, QStringLiteral("lbldadenominazione"), QStringLiteral("Da Denominazione"), 150, 900, 5000);
    Caselle::etichetta(Cliente_F, QStringLiteral("lbladenominazione"), QStringLiteral("A  Denominazione"), 5400, 900, 5000);
    qxdadenominazione = casella(Cliente_F, QStringLiteral("qxdadenominazione"), ITextBox::Text, 0, 150, 1140, 5000);
    qxadenominazione = casella(Cliente_F, QStringLiteral("qxadenominazione"), ITextBox::Text, 0, 5400, 1140, 5000);

    const double y = 700 + kClienteAltezza;
    fraanno = intervallo(this, QStringLiteral("fraanno"), QStringLiteral(" Anno "), QStringLiteral("Dal"), QStringLiteral("Al"),
                         QStringLiteral("txtanno"), ITextBox::Integer, txtanno, QRectF(150, y, 3300, 900));
    franumreg = intervallo(this, QStringLiteral("franumreg"), QStringLiteral(" Numero registrazione "), QStringLiteral("Da"),
                           QStringLiteral("A"), QStringLiteral("txtnreg"), ITextBox::Integer, txtnreg, QRectF(3600, y, 3500, 900));
    fradatareg = intervallo(this, QStringLiteral("fradatareg"), QStringLiteral(" Data Registrazione "), QStringLiteral("Da"),
                            QStringLiteral("A"), QStringLiteral("qxdata"), ITextBox::Date, qxdata, QRectF(7250, y, 3640, 900));
    for (int i = 0; i < 2; ++i)
        txtanno[i]->setMaxLength(4);

    chkmodificate = new CheckBox(QStringLiteral("Stampa anche registrazioni Annullate"), this);
    chkmodificate->setObjectName(QStringLiteral("chkmodificate"));
    Twips::setGeometry(chkmodificate, QRectF(150, y + 1000, 5000, 255));
    Chkannullate = new CheckBox(QStringLiteral("Stampa solo  Variate/Annullate"), this);
    Chkannullate->setObjectName(QStringLiteral("Chkannullate"));
    Twips::setGeometry(Chkannullate, QRectF(150, y + 1000, 5000, 255));
    Chkannullate->hide();
    auto *ordine = new QGroupBox(QStringLiteral(" Ordine di stampa"), this);
    ordine->setObjectName(QStringLiteral("fraOrdine"));
    Twips::setGeometry(ordine, QRectF(150, y + 1350, 10740, 600));
    Optpernumero = new OptionButton(QStringLiteral("Numero/data Registrazione"), ordine);
    Optpernumero->setObjectName(QStringLiteral("Optpernumero"));
    Twips::setGeometry(Optpernumero, QRectF(150, 270, 3300, 255));
    Optrdcliente = new OptionButton(QStringLiteral("Cliente /Numero registrazione"), ordine);
    Optrdcliente->setObjectName(QStringLiteral("Optrdcliente"));
    Twips::setGeometry(Optrdcliente, QRectF(3600, 270, 3500, 255));
    OptData = new OptionButton(QStringLiteral("Data registrazione"), ordine);
    OptData->setObjectName(QStringLiteral("OptData"));
    Twips::setGeometry(OptData, QRectF(7250, 270, 3300, 255));
    for (OptionButton *option : {Optpernumero, Optrdcliente, OptData})
        option->setAutoExclusive(false);
    connect(Optpernumero, &OptionButton::Click, this, [this] { Optrdcliente->setValue(false); });
    connect(Optrdcliente, &OptionButton::Click, this, [this] { Optpernumero->setValue(false); });

    for (QXTextBox *anno : txtanno)
        connect(anno, &QXTextBox::LostFocus, this, [this] {
            fradatareg->setEnabled(txtanno[0]->text().isEmpty() || txtanno[1]->text().isEmpty());
        });
    connect(vsr, &ReportControl::OnFormat, this, &Regarch_prn::vsr_OnFormat);
    Twips::setGeometry(this, QRectF(0, 0, 11040, y + 2100));
}

Regarch_prn::~Regarch_prn() = default;

bool Regarch_prn::mode(const char *key) const
{
    return m_parameters->item(QString::fromLatin1(key)).value().toBool();
}

void Regarch_prn::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    try {
        LblHeaders->setText(QStringLiteral("Filtro di stampa"));
        Utility::LayoutFormDataEntry(this);
        Utility::LayoutFormSeparatorCaption(this, findChild<Shape *>(QStringLiteral("shSep1")), findChild<QLabel *>(QStringLiteral("shCap1")));
        chkmodificate->setValue(false);
        Chkannullate->setValue(false);
        Chkannullate->hide();
        OptionButton *scelta = Optpernumero;
        bool cliente = false;
        if (mode("StampaRegarch")) {
            m_layout = QStringLiteral("REGISTRORegarch.XML");
        } else if (mode("StampaCronologiche")) {
            m_layout = QStringLiteral("REGISTRORegarch_CRONO.XML");
            scelta = OptData;
        } else if (mode("StampaEliminateVariate")) {
            m_layout = QStringLiteral("REGISTRORegarch.XML");
            chkmodificate->hide();
            Chkannullate->show();
            Chkannullate->setValue(true);
        } else if (mode("StampaCliente")) {
            m_layout = QStringLiteral("REGISTRORegarch_CLI.xml");
            scelta = Optrdcliente;
            cliente = true;
        }
        for (OptionButton *option : {Optpernumero, Optrdcliente, OptData}) {
            option->setValue(option == scelta);
            option->setEnabled(option == scelta);
        }
        if (!cliente) {
            Cliente_F->hide();
            for (QWidget *below : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                if (below != Cliente_F && below->y() >= Cliente_F->y() + Cliente_F->height() - 1)
                    below->move(below->x(), below->y() - Twips::toPixelsY(kClienteAltezza));
            setFixedHeight(height() - Twips::toPixelsY(kClienteAltezza));
        } else {
            m_daDenominazione = ModuloMain::fnCreateLookUpCodiceSoggetto(qxdadenominazione, findChild<QLabel *>(QStringLiteral("lbldadenominazione")),
                                                                         QStringLiteral("DenominazioneCliente"), false);
            m_aDenominazione = ModuloMain::fnCreateLookUpCodiceSoggetto(qxadenominazione, findChild<QLabel *>(QStringLiteral("lbladenominazione")),
                                                                        QStringLiteral("DenominazioneCliente"), false);
        }
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".Regarch_prn.Form_Load"), ErrorEntry::Failure, false, 0);
        ErrorReporter::instance().ShowErrors();
    }
}

void Regarch_prn::LoadToolbar()
{
    Form_Load();
    if (Navigator *navigator = Navigator::current())
        navigator->ShowToolbar(Navigator::PrintToolbar, false);
}

QObject *Regarch_prn::reportObject()
{
    return vsr;
}

QString Regarch_prn::datastring(const QString &date)
{
    return Caselle::datastring(date);
}

QString Regarch_prn::strfiltro()
{
    QStringList condizioni;
    QString testo = QStringLiteral("SELEZIONE :");
    const auto range = [&](const QString &column, const QString &from, const QString &to, const QString &fromLiteral,
                           const QString &toLiteral, const QString &fromText, const QString &toText) {
        if (from.isEmpty())
            return;
        testo += fromText;
        if (!to.isEmpty())
            testo += toText;
        condizioni << Caselle::compreso(column, from, to, fromLiteral, toLiteral);
    };
    range(QStringLiteral("codcli"), QXdacodice->text(), QXacodice->text(), QString::number(numero(QXdacodice->text())),
          QString::number(numero(QXacodice->text())), QStringLiteral(" dal codice ") + QXdacodice->text(),
          QStringLiteral(" al ") + QStringLiteral(" ") + QString::number(numero(QXacodice->text())));
    range(QStringLiteral("DEMONIMAZIONE_CLI"), qxdadenominazione->text(), qxadenominazione->text(), quoted(qxdadenominazione->text()),
          quoted(qxadenominazione->text()), QStringLiteral(" da ") + qxdadenominazione->text(),
          QStringLiteral(" a ") + qxadenominazione->text());
    range(QStringLiteral("anno"), txtanno[0]->text(), txtanno[1]->text(), quoted(txtanno[0]->text()), quoted(txtanno[1]->text()),
          QStringLiteral(" Dal ") + txtanno[0]->text(), QStringLiteral(" al ") + QStringLiteral(" ") + txtanno[1]->text());
    range(QStringLiteral("idProgressivo"), txtnreg[0]->text(), txtnreg[1]->text(), quoted(txtnreg[0]->text()),
          quoted(txtnreg[1]->text()), QStringLiteral(" - da n. Reg. ") + txtnreg[0]->text(),
          QStringLiteral(" a n. Reg. ") + txtnreg[1]->text());
    range(QStringLiteral("data"), qxdata[0]->text(), qxdata[1]->text(), quoted(datastring(qxdata[0]->textMaskered())),
          quoted(datastring(qxdata[1]->textMaskered())), QStringLiteral(" - dal ") + qxdata[0]->textMaskered(),
          QStringLiteral(" al ") + qxdata[1]->textMaskered());
    if (Chkannullate->isChecked()) {
        condizioni << QStringLiteral("(idstato = 2 or idstato = 3)");
        testo += QStringLiteral(" - Stampa registrazioni Variate/Annullate");
    } else if (chkmodificate->isChecked()) {
        testo += QStringLiteral(" - Stampa anche registrazioni Annullate");
    } else {
        condizioni << QStringLiteral("idstato <> 2");
    }
    if (testo == QLatin1String("SELEZIONE :"))
        testo = QStringLiteral("SELEZIONE : Tutte le registrazioni");
    if (mode("StampaRegarch"))
        testo += QStringLiteral(" - Ordinata  per numero e data registrazione");
    else if (mode("StampaCronologiche"))
        testo += QStringLiteral(" - Ordinata per data registrazione");
    else if (mode("StampaEliminateVariate"))
        testo += QStringLiteral(", variate/eliminate - Ordinata  per numero e data registrazione");
    else if (mode("StampaCliente"))
        testo += QStringLiteral(" - Ordinata  per Cliente e data registrazione");
    m_selezione = testo;
    return condizioni.join(QStringLiteral(" and "));
}

QString Regarch_prn::nomeDocumento() const
{
    // The years asked for; without them, the year of printing.
    const QString dal = txtanno[0]->text().trimmed(), al = txtanno[1]->text().trimmed();
    QString anni = dal.isEmpty() ? QString::number(QDate::currentDate().year()) : dal;
    if (!dal.isEmpty() && !al.isEmpty() && al != dal)
        anni += QLatin1Char('-') + al;
    return QStringLiteral("Registro ") + anni;
}

bool Regarch_prn::OpenReport()
{
    try {
        Form_Load();
        if (!Caselle::dateStampabili(this, Utility::ProgramName() + QStringLiteral(".Regarch_prn.IFormPrintable_OpenReport")))
            return false;
        const QString filtro = strfiltro();
        m_studio = dati_studio();
        vsr->Load(CommonApplication::instance().environment().layoutFolder() + m_layout,
                  QStringLiteral("Stampa Registro Unico Informatico"));
        vsr->dataSource().setConnectionString(
            CommonApplication::instance().databaseManager().regarchConnection().adoConnection().connectionString());
        vsr->dataSource().setFilter(filtro);
        vsr->setDocumentName(nomeDocumento());
        return true;
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".Regarch_prn.IFormPrintable_OpenReport"),
                                         ErrorEntry::Failure, true, 0);
        return false;
    }
}

QString Regarch_prn::dati_studio()
{
    QString testo;
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        auto rows = manager.regarchConnection().OpenRecordset(QStringLiteral("SELECT * FROM ") + manager.TableName(QStringLiteral("regarchstudio")),
                                                              2, 0, 100, 0, 0, 0);
        for (; !rows->eof(); rows->MoveNext())
            testo = rows->value(QStringLiteral("idstudio")).toString() + QStringLiteral(" - ") + rows->value(QStringLiteral("cognome")).toString()
                    + QStringLiteral("  ") + rows->value(QStringLiteral("nome")).toString() + QStringLiteral("\r\n")
                    + rows->value(QStringLiteral("partitaiva")).toString();
    } catch (const KvError &) {
        // The header is what was read so far.
    }
    return testo;
}

void Regarch_prn::perConto(const QString &section)
{
    const KvValue soggetto = vsr->section(QStringLiteral("corpo")).field(QStringLiteral("DENOMINAZIONE_SOGGETTI")).value();
    if (!soggetto.hasValue())
        return;
    ReportField &label = vsr->section(section).field(QStringLiteral("lblperconto"));
    label.setVisible(true);
    label.setText(soggetto.toString().isEmpty() ? QStringLiteral("In conto proprio") : QStringLiteral("Per conto di:"));
}

void Regarch_prn::stato(const QString &section)
{
    ReportSection &s = vsr->section(section);
    const int idstato = s.field(QStringLiteral("idstato")).value().toInt();
    s.field(QStringLiteral("lblstato")).setText(idstato == 3 ? QStringLiteral("M") : idstato == 2 ? QStringLiteral("A") : QStringLiteral(" "));
}

void Regarch_prn::vsr_OnFormat(int section)
{
    const QString name = vsr->section(section).name();
    const auto is = [&name](const char *other) { return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0; };
    if (is("IntestazioneReport")) {
        vsr->section(section).field(QStringLiteral("lblselezione")).setText(m_selezione);
        vsr->section(section).field(QStringLiteral("lblstudio")).setText(m_studio);
    } else if (is("Group 3 Header")) {
        if (mode("StampaCronologiche"))
            perConto(name);
    } else if (is("Group 5 Header")) {
        if (mode("StampaCliente")) {
            stato(name);
            perConto(name);
        }
    } else if (is("IntestazioneGruppo0")) {
        if (mode("StampaCliente"))
            perConto(name);
        else
            stato(name);
    }
}
