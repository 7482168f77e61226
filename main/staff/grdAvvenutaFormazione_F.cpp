#include "main/staff/grdAvvenutaFormazione_F.h"
#include "main/common/FormLayout.h"
#include "main/controls/HoverControl.h"
#include "main/staff/StampaFormazione_C.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>

namespace {

void segnala(const KvError &error, const QString &procedure, bool flag)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".grdAvvenutaFormazione_F.") + procedure,
                                     ErrorEntry::Failure, flag, 0);
    if (!flag)
        ErrorReporter::instance().ShowErrors();
}

} // namespace

grdAvvenutaFormazione_F::grdAvvenutaFormazione_F(QWidget *parent) : frmGenericGrid(parent)
{
    setObjectName(QStringLiteral("grdAvvenutaFormazione_F"));
    mnuStampa = new QMenu(QStringLiteral("mnuStampa"), this);
    mnuStampa->setObjectName(QStringLiteral("mnuStampa"));
    mnuAnteprima = mnuStampa->addAction(QStringLiteral("Anteprima a video"), this, &grdAvvenutaFormazione_F::mnuAnteprima_Click);
    mnuAnteprima->setObjectName(QStringLiteral("mnuAnteprima"));
    mnuSuDisco = mnuStampa->addAction(QStringLiteral("Creazione dei documenti su disco"), this, &grdAvvenutaFormazione_F::mnuSuDisco_Click);
    mnuSuDisco->setObjectName(QStringLiteral("mnuSuDisco"));
    try {
        LblHeaders->setText(QStringLiteral("Stampa dichiarazione avvenuta formazione"));
        Utility::LayoutFormGrid(this);
    } catch (const KvError &error) {
        segnala(error, QStringLiteral("Form_Load"), false);
    }
}

void grdAvvenutaFormazione_F::Init()
{
    try {
        frmGenericGrid::Init();
        LblHeaders->setText(QStringLiteral("Stampa dichiarazione avvenuta formazione"));
        for (HoverControl *button : {BtnNuovo, BtnModifica, BtnElimina})
            button->setVisible(false);
        m_base->setDefaultAction(QStringLiteral("Stampa"));
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         QStringLiteral("grdAvvenutaFormazione_F.IFormGridable_Init"), ErrorEntry::Failure, true, 0);
    }
}

void grdAvvenutaFormazione_F::PressButton(const QString &, const QString &keyButtonToolbar)
{
    try {
        ErrorReporter::instance().Clear();
        if (keyButtonToolbar.toUpper() != QLatin1String("STAMPA") || m_base->recordCount() == 0)
            return;
        if (gridGeneric->row() < 0) {
            Interaction::instance().msgBox(QStringLiteral("Non ci sono elementi selezionati."),
                                           static_cast<int>(Interaction::OkOnly) | Interaction::Exclamation,
                                           QStringLiteral("Attenzione!!"));
            return;
        }
        Interaction::instance().popupMenu(mnuStampa, QCursor::pos());
    } catch (const KvError &error) {
        segnala(error, QStringLiteral("IPressToolbarButton_PressButton"), true);
    }
}

void grdAvvenutaFormazione_F::stampa(bool anteprima, const QString &procedure)
{
    try {
        ErrorReporter::instance().Clear();
        const qint32 id = static_cast<qint32>(valoreCorrente(QStringLiteral("idFormazione")).toLongLong());
        StampaFormazione_C().Stampa(id, anteprima);
        // A failure inside the run is shown here, where the operator asked for it.
        if (ErrorReporter::instance().errorCount() > 0)
            ErrorReporter::instance().ShowErrors();
    } catch (const KvError &error) {
        segnala(error, procedure, false);
    }
}

void grdAvvenutaFormazione_F::mnuAnteprima_Click()
{
    stampa(true, QStringLiteral("mnuAnteprima_Click"));
}

void grdAvvenutaFormazione_F::mnuSuDisco_Click()
{
    stampa(false, QStringLiteral("mnuSuDisco_Click"));
}
