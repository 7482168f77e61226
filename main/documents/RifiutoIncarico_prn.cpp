#include "main/documents/RifiutoIncarico_prn.h"
#include "main/common/LookUpBuilders.h"
#include "main/controls/QXTextBox.h"
#include "main/documents/StampaRTF_C.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DataFields.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/LookUp.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"

#include <QLabel>

namespace {

QString tabella()
{
    return CommonApplication::instance().databaseManager().TableName(QStringLiteral("selezioneutente"), -1, 0);
}

DatabaseConnection &principale()
{
    return CommonApplication::instance().databaseManager().mainConnection();
}

} // namespace

RifiutoIncarico_prn::RifiutoIncarico_prn(QWidget *parent)
    : LetteraPrn(QStringLiteral("RifiutoIncarico_prn"), QStringLiteral("Stampa rifiuto della prestazione"), 10700, 3500, parent)
{
    NessunCliente = new CheckBox(QStringLiteral("Stampa libera (da compilare)"), this);
    NessunCliente->setObjectName(QStringLiteral("NessunCliente"));
    Twips::setGeometry(NessunCliente, QRectF(480, 1020, 4000, 285));
    qxDenominazione = casella("qxDenominazione", "lbldenominazione", QStringLiteral("Soggetto"), QRectF(480, 1740, 8685, 285));
    lbldenominazione = findChild<QLabel *>(QStringLiteral("lbldenominazione"));
    QXPrestazioneRichiesta = casella("QXPrestazioneRichiesta", "lblPrestazioneRichiesta", QStringLiteral("Prestazione richiesta"),
                                     QRectF(480, 2400, 8685, 285));
    lblPrestazioneRichiesta = findChild<QLabel *>(QStringLiteral("lblPrestazioneRichiesta"));
    qxDenominazione->setEnabled(false);
    QXPrestazioneRichiesta->setEnabled(false);
    finishLayout();
    try {
        m_LookUpSoggetto = ModuloMain::fnCreateLookUpPersonaFisica(qxDenominazione, lbldenominazione, QStringLiteral("Soggetto"));
        if (m_LookUpSoggetto) {
            m_LookUpSoggetto->setOption1(false);
            connect(m_LookUpSoggetto.get(), &LookUp::Validated, this, &RifiutoIncarico_prn::CaricamentoSelezione);
        }
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("Form_Load"));
    }
    connect(NessunCliente, &CheckBox::Click, this, &RifiutoIncarico_prn::NessunCliente_Click);
}

qint64 RifiutoIncarico_prn::idSoggetto() const
{
    return m_LookUpSoggetto ? m_LookUpSoggetto->columns().item(QStringLiteral("idSoggetto")).value().toLongLong() : 0;
}

void RifiutoIncarico_prn::LoadToolbar()
{
    LetteraPrn::LoadToolbar();
    // Free print each time the form comes back, which disables the disk button just added.
    if (NessunCliente->isChecked())
        NessunCliente_Click();
    else
        NessunCliente->setChecked(true);
}

void RifiutoIncarico_prn::NessunCliente_Click()
{
    const bool ticked = NessunCliente->isChecked();
    if (Navigator *navigator = Navigator::current()) {
        if (ticked)
            navigator->DisableButton(Navigator::PrintToolbar, QStringLiteral("salva1"));
        else
            navigator->EnableButton(Navigator::PrintToolbar, QStringLiteral("salva1"));
    }
    if (ticked) {
        if (m_LookUpSoggetto)
            m_LookUpSoggetto->Clear();
        qxDenominazione->setText(QString());
    }
    for (QWidget *control : std::initializer_list<QWidget *>{qxDenominazione, lbldenominazione, lblPrestazioneRichiesta, QXPrestazioneRichiesta})
        control->setEnabled(!ticked);
}

void RifiutoIncarico_prn::CaricamentoSelezione()
{
    try {
        QXPrestazioneRichiesta->setText(QString());
        auto rs = BoundStatement::open(principale(),
                                       QStringLiteral("SELECT descrizione FROM %1 WHERE idsoggetto = ? AND id_descrizione = -3").arg(tabella()),
                                       {idSoggetto()});
        if (!rs->eof())
            QXPrestazioneRichiesta->setText(rs->value(QStringLiteral("descrizione")).toString());
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("CaricamentoSelezione"));
    }
}

bool RifiutoIncarico_prn::fnControlloSoggetto()
{
    if (NessunCliente->isChecked() || !qxDenominazione->text().isEmpty())
        return true;
    messaggio(QStringLiteral("E' necessario selezionare il soggetto"));
    return false;
}

void RifiutoIncarico_prn::MemorizzaSelezione()
{
    if (NessunCliente->isChecked())
        return;
    try {
        BoundStatement::execute(principale(), QStringLiteral("DELETE FROM %1 WHERE idsoggetto = ? AND id_descrizione = -3").arg(tabella()),
                                {idSoggetto()});
        if (!QXPrestazioneRichiesta->text().isEmpty())
            BoundStatement::execute(principale(),
                                    QStringLiteral("INSERT INTO %1 (idsoggetto, id_descrizione, descrizione) VALUES (?, -3, ?)").arg(tabella()),
                                    {idSoggetto(), QXPrestazioneRichiesta->text()});
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("MemorizzaSelezione"));
    }
}

void RifiutoIncarico_prn::ImpostaFiltri(ParameterCollection &p)
{
    Parameter &soggetto = p.Add(QStringLiteral("Soggetto"));
    Parameter &prestazione = p.Add(QStringLiteral("PrestazioneRichiesta"));
    if (NessunCliente->isChecked()) {
        p.Add(QStringLiteral("NonIndicareSoggetto")).setValue(QStringLiteral("1"));
    } else {
        p.Add(QStringLiteral("NonIndicareSoggetto")).setValue(QStringLiteral("0"));
        if (!qxDenominazione->text().isEmpty()) {
            soggetto.setValue(qxDenominazione->text());
            // The letter goes to the subject chosen, not to every subject of that name.
            p.Add(QStringLiteral("IDSoggetto")).setValue(idSoggetto());
        }
        if (!QXPrestazioneRichiesta->text().isEmpty()) {
            prestazione.setValue(QXPrestazioneRichiesta->text());
            return;
        }
    }
    prestazione.setValue(QString(82, QLatin1Char('_')));
}

bool RifiutoIncarico_prn::OpenReport()
{
    try {
        if (!fnDatiStudioCaricati()) {
            riportaDatiStudio(QStringLiteral("IFormPrintable_OpenReport"));
        } else if (fnControlloSoggetto()) {
            MemorizzaSelezione();
            StampaRTF_C generator;
            ImpostaFiltri(*generator.Parameters());
            generator.Stampa(QStringLiteral("RIFIUTOINCARICO"), true, false);
        }
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("IFormPrintable_OpenReport"));
    }
    return false;
}

void RifiutoIncarico_prn::PressButton(const QString &, const QString &keyButtonToolbar)
{
    ErrorReporter::instance().Clear();
    try {
        if (!fnControlloSoggetto())
            return;
        StampaRTF_C generator;
        ImpostaFiltri(*generator.Parameters());
        if (keyButtonToolbar.toUpper() == QLatin1String("SALVA1")) {
            MemorizzaSelezione();
            generator.Stampa(QStringLiteral("RIFIUTOINCARICO"), false, false);
        }
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("IPressToolbarButton_PressButton"));
    }
}
