#include "main/reports/grdSegnalazioniXBRL_F.h"

#include "main/common/Shape.h"
#include "main/controls/HoverControl.h"
#include "main/reports/XBRLDocument.h"
#include "main/reports/grdStampaSegnalazioni_F.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/Navigator.h"
#include "platform/os/FileSystemObject.h"
#include "shared/system/Utility.h"

#include <QDir>
#include <QLabel>

grdSegnalazioniXBRL_F::grdSegnalazioniXBRL_F(QWidget *parent) : grdSegnalazioniXBRL_F(parent, false) {}

grdSegnalazioniXBRL_F::grdSegnalazioniXBRL_F(QWidget *parent, bool stampa) : frmGenericGrid(parent), m_stampa(stampa)
{
    setObjectName(stampa ? QStringLiteral("grdStampaSegnalazioni_F") : QStringLiteral("grdSegnalazioniXBRL_F"));
    BtnModifica->setVisible(false);
    BtnElimina->setVisible(false);
    BtnNuovo->setCaption(stampa ? QStringLiteral("Stampa") : QStringLiteral("Esporta segnalazione"));
    Twips::setGeometry(BtnNuovo, stampa ? QRectF(4935, 0, 1365, 795) : QRectF(9600, 0, 1650, 795));
    if (!stampa) {
        Shape1 = new Shape(Bottoniera);
        Shape1->setObjectName(QStringLiteral("Shape1"));
        Shape1->setFillColor(0x00C0FFFF);
        Shape1->setBorderColor(0x000000);
        Twips::setGeometry(Shape1, QRectF(90, 0, 9255, 855));
        Label1 = new QLabel(Bottoniera);
        Label1->setObjectName(QStringLiteral("Label1"));
        Label1->setWordWrap(true);
        QFont font(QStringLiteral("Verdana"));
        font.setPointSizeF(7);
        Label1->setFont(font);
        Label1->setText(QStringLiteral(
            "L'esportazione provvede a creare un file con le anagrafiche ed i dati inseriti nella segnalazione.\n"
            "Questo file dovrà essere caricato nel portale della Banca d'Italia (https://portale-uif.example).\n"
            "Il carimento nel portale provvederà a verificare e trasformare il file in una segnalazione a tutti gli effetti, pronta per essere trasmessa.\n"));
        Twips::setGeometry(Label1, QRectF(165, 30, 9225, 795));
    }
}

void grdSegnalazioniXBRL_F::Init()
{
    try {
        ErrorReporter::instance().Clear();
        frmGenericGrid::Init();
        BtnModifica->setVisible(false);
        BtnElimina->setVisible(false);
        LblHeaders->setText(m_stampa ? QStringLiteral("Stampa segnalazione") : QStringLiteral("Esportazione segnalazione"));
        setWindowTitle(LblHeaders->text());
        m_base->setDefaultAction(m_stampa ? QStringLiteral("Stampa") : QStringLiteral("Genera"));
    } catch (const KvError &error) {
        riporta(error, QString::fromLatin1(metaObject()->className()) + QStringLiteral(".IFormGridable_Init"), true);
    }
}

void grdSegnalazioniXBRL_F::LoadToolbar()
{
    try {
        ErrorReporter::instance().Clear();
        Navigator *navigator = Navigator::current();
        navigator->ShowToolbar(navigator->currentToolbar(), false);
        navigator->HideToolbarButton(QStringLiteral("TG:"), QStringLiteral("stampa"));
    } catch (const KvError &error) {
        riporta(error, QString::fromLatin1(metaObject()->className()) + QStringLiteral(".IRequestToolbar_LoadToolbar"), true);
    }
}

void grdSegnalazioniXBRL_F::BtnNuovo_Click()
{
    if (valoreCorrente(QStringLiteral("ID")).isNull()) {
        Interaction::instance().msgBox(QStringLiteral("Non ci sono elementi selezionati."), Interaction::Exclamation,
                                       QStringLiteral("Attenzione!!"));
        return;
    }
    if (m_stampa)
        static_cast<grdStampaSegnalazioni_F *>(this)->Stampa();
    else
        Genera();
}

void grdSegnalazioniXBRL_F::Genera()
{
    generazione(XBRLDocument::Istanza | XBRLDocument::Foglio | XBRLDocument::Pagina, QStringLiteral("grdSegnalazioniXBRL_F.Genera"));
}

void grdSegnalazioniXBRL_F::generazione(int flags, const QString &procedure)
{
    // A click while a generation runs (the PDF is being made) starts nothing.
    if (XBRLDocument::Generating())
        return;
    try {
        const SettingsEnvironment &environment = CommonApplication::instance().environment();
        XBRLDocument document;
        document.UBMatrixBatchPath = FileSystemObject::BuildPath(environment.programFolder(), QDir::toNativeSeparators(QStringLiteral("UBMatrix/lib/InvokeXbrlProcessor.bat")));
        document.UBMatrixFolder = FileSystemObject::BuildPath(environment.programFolder(), QDir::toNativeSeparators(QStringLiteral("UBMatrix/lib")));
        document.TemplatesPath = FileSystemObject::BuildPath(environment.layoutFolder(), QStringLiteral("TASSONOMIA_SOS_20110316"));
        const KvValue id = valoreCorrente(QStringLiteral("ID"));
        if (id.isNull())
            throw KvError(91, QStringLiteral("Nessuna segnalazione selezionata."));
        if (!document.LoadFromDB(id.toLongLong())) {
            // The reasons collected on the way, unless the operator chose to stop.
            if (!document.Declined())
                ErrorReporter::instance().ShowErrors();
            return;
        }
        Interaction::instance().doEvents();
        document.Genera(flags);
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error, Utility::ProgramName() + QLatin1Char('.') + procedure, ErrorEntry::Failure, false);
        ErrorReporter::instance().ShowErrors();
    }
}
