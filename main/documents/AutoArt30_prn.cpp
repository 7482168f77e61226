#include "main/documents/AutoArt30_prn.h"
#include "main/common/LookUpBuilders.h"
#include "main/controls/QXTextBox.h"
#include "main/documents/StampaRTF_C.h"
#include "platform/common/DataFields.h"
#include "platform/common/LookUp.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"

#include <QLabel>

AutoArt30_prn::AutoArt30_prn(QWidget *parent)
    : LetteraPrn(QStringLiteral("AutoArt30_prn"), QStringLiteral("Stampa autocertificazione art.30"), 10700, 2600, parent)
{
    QXDaCliente = casella("QXDaCliente", "lblDaCliente", QStringLiteral("Cliente"), QRectF(600, 1260, 9255, 285));
    lblDaCliente = findChild<QLabel *>(QStringLiteral("lblDaCliente"));
    NessunCliente = new CheckBox(QStringLiteral("Stampa libera (da compilare)"), this);
    NessunCliente->setObjectName(QStringLiteral("NessunCliente"));
    Twips::setGeometry(NessunCliente, QRectF(600, 1800, 4000, 285));
    finishLayout();
    try {
        m_LookUpCliente = ModuloMain::fnCreateLookUpPersonaFisica(QXDaCliente, lblDaCliente, QStringLiteral("Cliente"));
        if (m_LookUpCliente)
            m_LookUpCliente->setOption1(false);
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("Form_Load"));
    }
    connect(NessunCliente, &CheckBox::Click, this, &AutoArt30_prn::NessunCliente_Click);
}

void AutoArt30_prn::NessunCliente_Click()
{
    sbStatoControlli(NessunCliente->isChecked(), {NessunCliente});
}

bool AutoArt30_prn::fnControlloDati()
{
    if (!QXDaCliente->text().isEmpty())
        return true;
    messaggio(QStringLiteral("E' necessario selezionare il cliente"));
    return false;
}

void AutoArt30_prn::ImpostaFiltri(ParameterCollection &p)
{
    const bool chosen = !QXDaCliente->text().isEmpty() && m_LookUpCliente;
    p.Add(QStringLiteral("idsoggetto")).setValue(chosen ? m_LookUpCliente->columns().item(QStringLiteral("idSoggetto")).value().toLongLong() : 0);
    p.Add(QStringLiteral("Denominazione")).setValue(chosen ? QXDaCliente->text() : QString(28, QLatin1Char(' ')));
}

bool AutoArt30_prn::OpenReport()
{
    try {
        if (NessunCliente->isChecked()) {
            StampaRTF_C generator;
            generator.StampaCartaLibera(QStringLiteral("AUTOCERTIFICAZIONE_ART30"), true);
        } else if (!fnDatiStudioCaricati()) {
            riportaDatiStudio(QStringLiteral("IFormPrintable_OpenReport"));
        } else if (fnControlloDati()) {
            StampaRTF_C generator;
            ImpostaFiltri(*generator.Parameters());
            generator.Stampa(QStringLiteral("AUTOCERTIFICAZIONE_ART30"), true, false);
        }
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("IFormPrintable_OpenReport"));
    }
    return false;
}

void AutoArt30_prn::PressButton(const QString &, const QString &keyButtonToolbar)
{
    ErrorReporter::instance().Clear();
    try {
        if (!fnControlloDati())
            return;
        StampaRTF_C generator;
        ImpostaFiltri(*generator.Parameters());
        if (keyButtonToolbar.toUpper() == QLatin1String("SALVA1"))
            generator.Stampa(QStringLiteral("AUTOCERTIFICAZIONE_ART30"), false, false);
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("IPressToolbarButton_PressButton"));
    }
}
