#include "main/documents/IncaricoResponsabile_Prn.h"
#include "main/common/LookUpBuilders.h"
#include "main/controls/QXTextBox.h"
#include "main/documents/StampaRTF_C.h"
#include "platform/common/LookUp.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"

#include <QFrame>
#include <QLabel>

IncaricoResponsabile_Prn::IncaricoResponsabile_Prn(QWidget *parent)
    : LetteraPrn(QStringLiteral("IncaricoResponsabile_Prn"), QStringLiteral("Stampa lettera di nomina incaricati"), 10700, 3300, parent)
{
    setWindowTitle(QStringLiteral("Stampa elenco soggetti"));
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Twips::setGeometry(Frame1, QRectF(660, 900, 9400, 1800));
    auto *caption = new QLabel(QStringLiteral("Incaricato"), Frame1);
    caption->setObjectName(QStringLiteral("lblFrame1"));
    Twips::setGeometry(caption, QRectF(120, 30, 3000, 255));
    qxdadenominazione = casella("qxdadenominazione", "lbldadenominazione", QStringLiteral("Da incaricato"), QRectF(315, 600, 8685, 285), Frame1);
    lbldadenominazione = Frame1->findChild<QLabel *>(QStringLiteral("lbldadenominazione"));
    qxadenominazione = casella("qxadenominazione", "lbladenominazione", QStringLiteral("A incaricato"), QRectF(315, 1200, 8685, 285), Frame1);
    lbladenominazione = Frame1->findChild<QLabel *>(QStringLiteral("lbladenominazione"));
    finishLayout();
    try {
        m_LookUpDa = ModuloMain::fnCreateLookUpIncaricati(qxdadenominazione, lbldadenominazione, QStringLiteral("Incaricati"), false);
        m_LookUpA = ModuloMain::fnCreateLookUpIncaricati(qxadenominazione, lbladenominazione, QStringLiteral("Incaricati"), false);
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("Form_Load"));
    }
}

bool IncaricoResponsabile_Prn::fnControlloDati()
{
    if (!qxdadenominazione->text().isEmpty() || !qxadenominazione->text().isEmpty())
        return true;
    messaggio(QStringLiteral("E' necessario selezionare almeno un incaricato"));
    return false;
}

void IncaricoResponsabile_Prn::ImpostaFiltri(ParameterCollection &p)
{
    p.Add(QStringLiteral("DaDenominazione"))
        .setValue(qxdadenominazione->text().isEmpty() ? QString(28, QLatin1Char(' ')) : qxdadenominazione->text());
    p.Add(QStringLiteral("ADenominazione"))
        .setValue(qxadenominazione->text().isEmpty() ? QString(28, QLatin1Char('z')) : qxadenominazione->text());
}

bool IncaricoResponsabile_Prn::OpenReport()
{
    try {
        if (fnControlloDati()) {
            StampaRTF_C generator;
            ImpostaFiltri(*generator.Parameters());
            generator.Stampa(QStringLiteral("INCARICO_RESPONSABILE"), true, false);
        }
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("IFormPrintable_OpenReport"));
    }
    return false;
}

void IncaricoResponsabile_Prn::PressButton(const QString &, const QString &keyButtonToolbar)
{
    ErrorReporter::instance().Clear();
    try {
        if (!fnControlloDati())
            return;
        StampaRTF_C generator;
        ImpostaFiltri(*generator.Parameters());
        if (keyButtonToolbar.toUpper() == QLatin1String("SALVA1"))
            generator.Stampa(QStringLiteral("INCARICO_RESPONSABILE"), false, false);
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("IPressToolbarButton_PressButton"));
    }
}
