#include "main/reports/sgnEffettuateGrid_F.h"
#include "main/controls/HoverControl.h"
#include "platform/controls/DataGrid.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/PrintBase.h"
#include "platform/os/KeyedCollection.h"
#include "shared/system/Utility.h"

#include <QLabel>

sgnEffettuateGrid_F::sgnEffettuateGrid_F(QWidget *parent) : frmGenericGrid(parent)
{
    setObjectName(QStringLiteral("sgnEffettuateGrid_F"));
    BtnElimina->setCaption(QStringLiteral("Elimina"));
    LblHeaders->setText(QStringLiteral("Segnalazioni effettuate"));
}

QString sgnEffettuateGrid_F::sorgente(const char *procedure)
{
    return Utility::ProgramName() + QStringLiteral(".SegnalazioniEffettuateGrid_F.") + QLatin1String(procedure);
}

void sgnEffettuateGrid_F::Init()
{
    try {
        ErrorReporter::instance().Clear();
        const QString flags = m_base->gridClass()->buttonsVisible();
        // The first flag names no button of this window.
        BtnNuovo->setVisible(false);
        BtnModifica->setVisible(flags.mid(1, 1) == QLatin1String("S"));
        BtnElimina->setVisible(flags.mid(2, 1) == QLatin1String("S"));
        m_base->setDefaultAction(QStringLiteral("Update"));
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         QStringLiteral("SegnalazioniEffettuateGrid.IFormGridable_Init"), ErrorEntry::Failure,
                                         true, 0);
    }
}

void sgnEffettuateGrid_F::sbImpostaParametri(int stato)
{
    ErrorReporter::instance().Clear();
    const KvValue id = valoreCorrente(QStringLiteral("IDSegnalazioni"));
    if (!id.hasValue())
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun record selezionato"));
    auto clt = std::make_shared<KeyedCollection>();
    clt->Add(KvValue(id.toLongLong()));
    auto parametri = m_base->gridClass()->parametersClass();
    parametri->item(QStringLiteral("cltID")).setObject(clt);
    parametri->item(QStringLiteral("StatoForm")).setValue(stato);
}

void sgnEffettuateGrid_F::sbGestioneVariazione(int stato)
{
    sbImpostaParametri(stato);
    if (!m_base->ModifyRecord())
        throw KvError(ErrorNumbers::AlreadyReported, QString());
}

void sgnEffettuateGrid_F::BtnModifica_Click()
{
    esegui(sorgente("BtnModifica_Click"), [this] { sbGestioneVariazione(3); });
}

void sgnEffettuateGrid_F::Update()
{
    esegui(sorgente("Update"), [this] { sbGestioneVariazione(3); });
}

void sgnEffettuateGrid_F::BtnElimina_Click()
{
    esegui(sorgente("BtnElimina_Click"), [this] {
        sbImpostaParametri(2);
        m_base->DeleteRecord();
    });
}

void sgnEffettuateGrid_F::PressButton(const QString &, const QString &keyButtonToolbar)
{
    esegui(sorgente("IPressToolbarButton_PressButton"), [this, keyButtonToolbar] {
        ErrorReporter::instance().Clear();
        if (keyButtonToolbar.toUpper() != QLatin1String("STAMPA") || m_base->selectedCount() < 1)
            return;
        PrintRequest request = Navigator::current()->PrintObject(QStringLiteral("Segnalazioni_Prn"));
        if (!request.isValid())
            return;
        request.parameters()->item(QStringLiteral("IDSegnalazioni")).setValue(valoreCorrente(QStringLiteral("IDSegnalazioni")));
        request.parameters()->item(QStringLiteral("DataSegnalazione")).setValue(valoreCorrente(QStringLiteral("qaDataSegnalazione")));
        request.Run();
    });
}
