#include "main/services/PrestazioneGrid_F.h"
#include "archive_engine/Regarch.h"
#include "main/controls/HoverControl.h"
#include "main/controls/PannelloPrestazione.h"
#include "main/services/PreElaborazionePrestazioni.h"
#include "main/users/VerificaPIN.h"
#include "platform/common/DataFields.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"
#include "platform/navigator/PrintBase.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>

namespace {

const QString kConsolida = QStringLiteral("Consolida");

void stampa(const QString &name, const QString &parameter, const KvValue &value)
{
    Navigator *navigator = Navigator::current();
    if (!navigator)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Nessun navigatore attivo."));
    PrintRequest request = navigator->PrintObject(name);
    if (!request.isValid())
        return;
    request.parameters()->item(parameter).setValue(value);
    request.Run();
}

} // namespace

const QString PrestazioneGrid_F::Titolo = QStringLiteral("Elenco prestazioni");

PrestazioneGrid_F::PrestazioneGrid_F(QWidget *parent) : GrigliaPrestazioni_F(parent)
{
    setObjectName(QStringLiteral("PrestazioneGrid_F"));
    BtnElimina->setCaption(QStringLiteral("Elimina"));
    Stampe_M = new QMenu(QStringLiteral("Stampe"), this);
    Stampe_M->setObjectName(QStringLiteral("Stampe_M"));
    Stampa_M0 = Stampe_M->addAction(QStringLiteral("Stampa"), this, [this] { Stampa_M_Click(0); });
    Stampa_M0->setObjectName(QStringLiteral("Stampa_M0"));
    Stampa_M1 = Stampe_M->addAction(QStringLiteral("Stampa non consolidate"), this, [this] { Stampa_M_Click(1); });
    Stampa_M1->setObjectName(QStringLiteral("Stampa_M1"));
    LblHeaders->setText(QStringLiteral("Registrazione prestazione"));
    setWindowTitle(Titolo);
}

QString PrestazioneGrid_F::AvvisoFrazionata()
{
    const char *const righe[] = {
        "Attenzione! La prestazione selezionata potrebbe essere frazionata e collegata ad altre prestazioni.",
        " Per consolidare assieme tutte le altre prestazioni collegate fare click su ANNULLA e ",
        " selezionare il menu LAVORI DI SERVIZIO > GESTIONE FRAZIONATE/COLLEGATE. ",
        " Collegare e selezionare GESTIONE REGARCH > CONSOLIDA ARCHIVIO UNICO.",
        " Facendo click su 'Ok'  verrà consolidata solo la prestazione selezionata. ",
    };
    QString testo;
    for (const char *riga : righe)
        testo += QString::fromUtf8(riga) + QStringLiteral("\r\n");
    return testo + QLatin1Char(' ');
}

void PrestazioneGrid_F::Init()
{
    try {
        frmGenericGrid::Init();
        // The list is named as the menu names it, not as the service form it opens.
        setWindowTitle(Titolo);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormGridable_Init"), true);
        throw;
    }
}

void PrestazioneGrid_F::LoadToolbar()
{
    try {
        Navigator *navigator = Navigator::current();
        navigator->AddToolbarButton(Navigator::GridToolbar, 1, kConsolida, QStringLiteral("consolida"), kConsolida, 1);
        navigator->ShowToolbar(Navigator::GridToolbar, false);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IRequestToolbar_LoadToolbar"), true);
    }
}

void PrestazioneGrid_F::PressButton(const QString &, const QString &keyButtonToolbar)
{
    try {
        if (keyButtonToolbar == kConsolida)
            Consolida();
        else if (keyButtonToolbar == QLatin1String("stampa"))
            Interaction::instance().popupMenu(Stampe_M, QCursor::pos());
    } catch (const KvError &error) {
        report(error, QStringLiteral("IPressToolbarButton_PressButton"), true);
    }
}

void PrestazioneGrid_F::Consolida()
{
    try {
        const int bookmark = rigaCorrente();
        // An archived row, also in the moment before Timer1 has disabled the button.
        if (valore(QStringLiteral("Consolidato"), bookmark).toInt() != 0)
            return;
        const double importo = valore(QStringLiteral("Importo"), bookmark).toDouble();
        if (importo > 0 && importo < ModuloMain::SogliaFrazionate
            && Interaction::instance().msgBox(AvvisoFrazionata(), Interaction::OkCancel) != Interaction::Ok)
            return;
        if (!Utility::VerificaPIN()) {
            ErrorReporter::instance().ShowErrors();
            return;
        }
        const qint32 id = static_cast<qint32>(valore(QStringLiteral("IDPrestazione"), bookmark).toLongLong());
        ErrorReporter::instance().Clear();
        std::unique_ptr<_RegarchManager_C> engine = Regarch::createManager();
        engine->SalvaRegistrazione(id);
        // A refused registration leaves the service where it was.
        if (engine->lastCallFailed()) {
            ErrorReporter::instance().ShowErrors();
            return;
        }
        m_base->Refresh();
    } catch (const KvError &error) {
        report(error, QStringLiteral("Consolida"), true);
        throw;
    }
}

void PrestazioneGrid_F::impostaModifica(bool archivio, const KvValue &idRegarch)
{
    const std::shared_ptr<ParameterCollection> parameters = m_base->gridClass()->parametersClass();
    parameters->item(QStringLiteral("ModificaEliminaRegarch")).setValue(archivio);
    if (archivio)
        parameters->item(QStringLiteral("IDPrestazioneRegarch")).setValue(idRegarch);
}

void PrestazioneGrid_F::BtnNuovo_Click()
{
    esegui(QStringLiteral("BtnNuovo_Click"), [this] {
        impostaModifica(false, KvValue());
        operazione(m_base->NewRecord());
    });
}

void PrestazioneGrid_F::modifica()
{
    const int bookmark = rigaCorrente();
    const KvValue consolidato = valore(QStringLiteral("Consolidato"), bookmark);
    if (consolidato.isNull() || consolidato.toInt() == 0) {
        impostaModifica(false, KvValue());
        operazione(m_base->ModifyRecord());
        return;
    }
    const KvValue idRegarch = valore(QStringLiteral("IDPrestazione"), bookmark);
    impostaModifica(true, idRegarch);
    ErrorReporter::instance().Clear();
    std::unique_ptr<_RegarchManager_C> engine = Regarch::createManager();
    const int copia = engine->RecuperaPrestazione(static_cast<qint32>(idRegarch.toLongLong()));
    // Without its copy the registration cannot be edited: no form opens.
    if (engine->lastCallFailed())
        throw KvError(ErrorNumbers::AlreadyReported, QString());
    IGridClass *gridClass = m_base->gridClass();
    m_base->fillFromCurrentRow();
    gridClass->fieldsClass()->item(QStringLiteral("IDPrestazione")).setValue(copia);
    Navigator::current()->RunDataEntryForm(1, gridClass);
}

void PrestazioneGrid_F::Timer1_Timer(int bookmark)
{
    KvValue consolidato;
    try {
        consolidato = valore(QStringLiteral("Consolidato"), bookmark);
    } catch (const KvError &) {
        mostraSeFallito(m_pannello->RiempiPannelloDaRegarch(-1));
        return;
    }
    const bool archivio = consolidato.toInt() == 1;
    Navigator *navigator = Navigator::current();
    if (navigator) {
        if (archivio)
            navigator->DisableButton(Navigator::GridToolbar, kConsolida);
        else
            navigator->EnableButton(Navigator::GridToolbar, kConsolida);
    }
    const int id = valore(QStringLiteral("IDPrestazione"), bookmark).toInt();
    mostraSeFallito(archivio ? m_pannello->RiempiPannelloDaRegarch(id) : m_pannello->RiempiPannelloDAKestrova(id));
    Stampa_M0->setEnabled(archivio);
}

void PrestazioneGrid_F::Stampa_M_Click(int index)
{
    esegui(QStringLiteral("Stampa_M_Click"), [this, index] {
        if (index == 0) {
            // The row current now: the card of an archived row, nothing for a working one.
            const int bookmark = rigaCorrente();
            if (valore(QStringLiteral("Consolidato"), bookmark).toInt() != 1)
                return;
            stampa(QStringLiteral("SchedaPrestazione_prn"), QStringLiteral("IDProgressivo"),
                   valore(QStringLiteral("IDPrestazione"), bookmark));
        } else if (index == 1) {
            ErrorReporter::instance().Clear();
            stampa(QStringLiteral("NonConsolidati_Prn"), QStringLiteral("Tipo"), QStringLiteral("Prestazioni"));
        }
    });
}
