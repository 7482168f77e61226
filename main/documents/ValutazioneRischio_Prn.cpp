#include "main/documents/ValutazioneRischio_Prn.h"
#include "main/common/FormHelpers.h"
#include "main/common/FormLayout.h"
#include "main/common/LookUpBuilders.h"
#include "main/common/Shape.h"
#include "main/controls/HoverControl.h"
#include "main/controls/QXTextBox.h"
#include "main/documents/LetteraPrn.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/LookUp.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/os/FileSystemObject.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportField.h"
#include "platform/report/ReportSection.h"
#include "shared/system/Utility.h"

#include <QFrame>
#include <QLabel>
#include <QStyle>

namespace {

void riporta(const KvError &error, const char *procedure, bool collect = true)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".ValutazioneRischio_Prn.") + QString::fromLatin1(procedure),
                                     ErrorEntry::Failure, collect, 0);
}

} // namespace

ValutazioneRischio_Prn::ValutazioneRischio_Prn(QWidget *parent) : QWidget(parent), vsr(new ReportControl(this))
{
    setObjectName(QStringLiteral("ValutazioneRischio_Prn"));
    Twips::setGeometry(this, QRectF(0, 0, 10700, 4300));
    title = makeFormTitle(this, 10700);
    title.LblHeaders->setText(QStringLiteral("Stampa valutazione rischio cliente"));
    setWindowTitle(title.LblHeaders->text());
    vsr->setObjectName(QStringLiteral("vsr"));
    Cliente_F = new QFrame(this);
    Cliente_F->setObjectName(QStringLiteral("Cliente_F"));
    Cliente_F->setFrameShape(QFrame::StyledPanel);
    Twips::setGeometry(Cliente_F, QRectF(660, 800, 9400, 1800));
    auto *caption = new QLabel(QStringLiteral("Cliente "), Cliente_F);
    caption->setObjectName(QStringLiteral("lblCliente_F"));
    Twips::setGeometry(caption, QRectF(120, 30, 3000, 255));
    const auto box = [this](const char *name, const char *labelName, const QString &text, double top, QLabel *&label) {
        label = new QLabel(text, Cliente_F);
        label->setObjectName(QString::fromLatin1(labelName));
        Twips::setGeometry(label, QRectF(315, top - 270, 8685, 255));
        auto *qx = new QXTextBox(Cliente_F);
        qx->setObjectName(QString::fromLatin1(name));
        Twips::setGeometry(qx, QRectF(315, top, 8685, 285));
        return qx;
    };
    sddadenominazione = box("sddadenominazione", "lbldadenominazione", QStringLiteral("Da Denominazione"), 600, lbldadenominazione);
    sdadenominazione = box("sdadenominazione", "lbladenominazione", QStringLiteral("A  Denominazione"), 1200, lbladenominazione);
    Label2 = new QLabel(QStringLiteral("Consultare la miniguida per ottenere ulteriori informazioni sulla compilazione e su come "
                                       "interpretare il risultato della valutazione del rischio del cliente."),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setAutoFillBackground(true);
    QPalette yellow = Label2->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 192));
    Label2->setPalette(yellow);
    Twips::setGeometry(Label2, QRectF(1300, 2800, 8760, 700));
    HoverControl1 = new HoverControl(this);
    HoverControl1->setObjectName(QStringLiteral("HoverControl1"));
    HoverControl1->setCaption(QString());
    HoverControl1->setImage(style()->standardIcon(QStyle::SP_DialogHelpButton).pixmap(24, 24));
    HoverControl1->setToolTip(QStringLiteral("verifica_della_clientela.pdf"));
    Twips::setGeometry(HoverControl1, QRectF(660, 2850, 500, 500));
    connect(HoverControl1, &HoverControl::Click, this, &ValutazioneRischio_Prn::HoverControl1_Click);
    connect(vsr, &ReportControl::OnPrint, this, &ValutazioneRischio_Prn::vsr_OnPrint);
    ActiveResize = new ResizeControl(this);
    ActiveResize->setObjectName(QStringLiteral("ActiveResize"));
    try {
        Utility::LayoutFormGrid(this);
        m_LookUpDa = ModuloMain::fnCreateLookUpCodiceSoggettoAO(sddadenominazione, lbldadenominazione,
                                                                QStringLiteral("DenominazioneCliente"), false, false);
        m_LookUpA = ModuloMain::fnCreateLookUpCodiceSoggettoAO(sdadenominazione, lbladenominazione,
                                                               QStringLiteral("DenominazioneCliente"), false, false);
    } catch (const KvError &error) {
        riporta(error, "Form_Load");
    }
}

QObject *ValutazioneRischio_Prn::reportObject()
{
    return vsr;
}

QObject *ValutazioneRischio_Prn::resizer()
{
    return ActiveResize;
}

void ValutazioneRischio_Prn::LoadToolbar()
{
    if (Navigator *navigator = Navigator::current())
        navigator->ShowToolbar(Navigator::PrintToolbar, false);
}

void ValutazioneRischio_Prn::HoverControl1_Click()
{
    ErrorReporter::instance().Clear();
    const QString guide = CommonApplication::instance().environment().programFolder() + QStringLiteral("verifica_della_clientela.pdf");
    QString errorText;
    Utility::MyShellExecute(nullptr, QStringLiteral("OPEN"), guide, QString(), QString(), 1, errorText);
    // A guide that cannot be opened is told, with the shell's reason.
    if (!errorText.isEmpty()) {
        ErrorReporter::instance().Report(-1, 0, errorText + QStringLiteral(": ") + guide,
                                         Utility::ProgramName() + QStringLiteral(".ValutazioneRischio_Prn.HoverControl1_Click"),
                                         ErrorEntry::Failure, false, 0);
        ErrorReporter::instance().ShowErrors();
    }
}

QString ValutazioneRischio_Prn::recordSource(const QString &from, const QString &to)
{
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    const QString soggetto = manager.TableName(QStringLiteral("soggetto"), -1, 0);
    const QString studio = manager.TableName(QStringLiteral("studio"), -1, 0);
    QStringList bounds;
    if (!from.trimmed().isEmpty())
        bounds << QStringLiteral(" descrizione>='") + ModuloCommon::s2sql(from) + QLatin1Char('\'');
    if (!to.trimmed().isEmpty())
        bounds << QStringLiteral(" descrizione<='") + ModuloCommon::s2sql(to) + QLatin1Char('\'');
    return QStringList{
        QStringLiteral("select * from("),
        QStringLiteral("select idsoggetto,codicefiscale as cf,cognome||' '||nome as descrizione,indirizzoresidenza||' - '||"
                       "comuneresidenza||' ('||siglaprovinciaresidenza||')' as indirizzo"),
        QStringLiteral("from ") + soggetto + QStringLiteral(" where tiposoggetto=1"),
        QStringLiteral("union"),
        QStringLiteral("select idsoggetto,codicefiscale as cf,denominazione as descrizione,indirizzodomiciliosedelegale||' - '||"
                       "comunesedelegale||' ('||siglaprovinciasedelegale||')' as indirizzo"),
        QStringLiteral("from ") + soggetto + QStringLiteral(" where tiposoggetto=2),") + studio,
        bounds.isEmpty() ? QString() : QStringLiteral("where") + bounds.join(QStringLiteral(" and")),
        QStringLiteral("order by descrizione")}
        .join(QStringLiteral("\r\n"));
}

bool ValutazioneRischio_Prn::OpenReport()
{
    try {
        // Bounds of blanks only name no client.
        if (sddadenominazione->text().trimmed().isEmpty() && sdadenominazione->text().trimmed().isEmpty()) {
            Interaction::instance().msgBox(QStringLiteral("E' necessario selezionare il cliente"), Interaction::Exclamation);
            return false;
        }
        const QString motivo = LetteraPrn::fnMotivoDatiStudio();
        if (!motivo.isEmpty()) {
            ErrorReporter::instance().Report(-1, 0, motivo,
                                             Utility::ProgramName() + QStringLiteral(".ValutazioneRischio_Prn.IFormPrintable_OpenReport"),
                                             ErrorEntry::Failure, true, 0);
            return false;
        }
        vsr->Load(CommonApplication::instance().environment().layoutFolder() + QStringLiteral("valutazionerischio.xml"),
                  QStringLiteral("valutazionerischio"));
        vsr->dataSource().setConnectionString(
            CommonApplication::instance().databaseManager().regarchConnection().adoConnection().connectionString());
        vsr->dataSource().setRecordSource(recordSource(sddadenominazione->text(), sdadenominazione->text()));
        // A range without assessments would print an empty page.
        if (!vsr->HasRecords()) {
            Interaction::instance().msgBox(QStringLiteral("Nessun dato da stampare"), Interaction::Information);
            return false;
        }
        return true;
    } catch (const KvError &error) {
        riporta(error, "IFormPrintable_OpenReport");
        return false;
    }
}

void ValutazioneRischio_Prn::vsr_OnPrint(int section)
{
    const QString name = vsr->section(section).name();
    // Each rendering numbers every client's three pages from 1.
    if (name == QLatin1String("Intestazione report"))
        m_pagina = 0;
    if (name != QLatin1String("Page Footer"))
        return;
    m_pagina = m_pagina % 3 + 1;
    vsr->field(QStringLiteral("Pagine")).setText(QStringLiteral("\"Pagina %1 di 3\"").arg(m_pagina));
}
