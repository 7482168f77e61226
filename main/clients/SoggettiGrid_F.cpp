#include "main/clients/SoggettiGrid_F.h"
#include "main/clients/TipoSoggetto_f.h"
#include "main/controls/HoverControl.h"
#include "platform/common/DataFields.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"
#include "platform/navigator/PrintBase.h"
#include "shared/system/Utility.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>

namespace {

const QString kFormaFisica = QStringLiteral("AnagraficaPF_F");

// Asks the navigator for a print object by name, fills its parameters and runs it.
// A name that has no print object yet has been told to the operator by the navigator.
void stampa(const QString &name, const QList<std::pair<QString, KvValue>> &parameters)
{
    Navigator *navigator = Navigator::current();
    if (!navigator)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Nessun navigatore attivo."));
    PrintRequest request = navigator->PrintObject(name);
    if (!request.isValid())
        return;
    for (const auto &[key, value] : parameters)
        request.parameters()->item(key).setValue(value);
    request.Run();
}

} // namespace

SoggettiGrid_F::SoggettiGrid_F(QWidget *parent) : frmGenericGrid(parent)
{
    setObjectName(QStringLiteral("SoggettiGrid_F"));
    BtnElimina->setCaption(QStringLiteral("Elimina"));

    // Only ever a pop-up menu.
    Stampe_M = new QMenu(QStringLiteral("Stampe"), this);
    Stampe_M->setObjectName(QStringLiteral("Stampe_M"));
    Stampa_M = Stampe_M->addAction(QStringLiteral("Soggetto selezionato"), this, &SoggettiGrid_F::Stampa_M_Click);
    Stampa_M->setObjectName(QStringLiteral("Stampa_M"));
    StampaTutti_M = Stampe_M->addAction(QStringLiteral("Tutti i soggetti visualizzati"), this, &SoggettiGrid_F::StampaTutti_M_Click);
    StampaTutti_M->setObjectName(QStringLiteral("StampaTutti_M"));
    sep1 = Stampe_M->addSeparator();
    sep1->setObjectName(QStringLiteral("sep1"));
    sep1->setVisible(false);
    Stampa_NC = Stampe_M->addAction(QStringLiteral("Solo non consolidati"), this, &SoggettiGrid_F::Stampa_NC_Click);
    Stampa_NC->setObjectName(QStringLiteral("Stampa_NC"));

    LblHeaders->setText(QStringLiteral("Identificazione cliente"));
    setWindowTitle(LblHeaders->text());
}

QString SoggettiGrid_F::sorgente(const char *procedure)
{
    return Utility::ProgramName() + QStringLiteral(".SoggettiGrid_F.") + QString::fromLatin1(procedure);
}

void SoggettiGrid_F::Init()
{
    frmGenericGrid::Init();
    setWindowTitle(LblHeaders->text());
    // The whole current row is highlighted.
    gridGeneric->setMarqueeStyle(2);
}

void SoggettiGrid_F::LoadToolbar()
{
    try {
        Navigator *navigator = Navigator::current();
        const QString toolbar = navigator->currentToolbar();
        navigator->AddToolbarButton(toolbar, 1, QStringLiteral("stampainformativa"), QStringLiteral("stampainformativa"),
                                    QStringLiteral("Informativa"), 15);
        navigator->ShowToolbar(toolbar, false);
    } catch (const KvError &error) {
        riporta(error, sorgente("IRequestToolbar_LoadToolbar"), true);
    }
}

void SoggettiGrid_F::PressButton(const QString &, const QString &keyButtonToolbar)
{
    try {
        if (keyButtonToolbar == QLatin1String("stampainformativa"))
            stampa(QStringLiteral("informativa_Prn"), {{QStringLiteral("IDSoggetto"), valoreCorrente(QStringLiteral("idSoggetto"))}});
        else if (keyButtonToolbar == QLatin1String("stampa"))
            Interaction::instance().popupMenu(Stampe_M, QCursor::pos());
    } catch (const KvError &error) {
        riporta(error, sorgente("IPressToolbarButton_PressButton"), true);
    }
}

void SoggettiGrid_F::BtnNuovo_Click()
{
    esegui(sorgente("BtnNuovo_Click"), [this] {
        TipoSoggetto_f tipo(this);
        tipo.exec();
        if (tipo.LastAction == TipoSoggetto_f::Annulla)
            return;
        m_base->gridClass()->setFormAction(tipo.Selection == 1 ? kFormaFisica : QStringLiteral("AnagraficaPG_F"));
        tipo.close();
        if (!m_base->NewRecord())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
    });
}

void SoggettiGrid_F::modifica()
{
    const KvValue tipo = valoreCorrente(QStringLiteral("TipoSoggetto"));
    m_base->gridClass()->setFormAction(!tipo.isNull() && tipo.toInt() == 1 ? kFormaFisica : QStringLiteral("AnagraficaPg_F"));
    if (!m_base->ModifyRecord())
        throw KvError(ErrorNumbers::AlreadyReported, QString());
}

void SoggettiGrid_F::BtnModifica_Click()
{
    esegui(sorgente("BtnModifica_Click"), [this] { modifica(); });
}

void SoggettiGrid_F::Update()
{
    try {
        modifica();
    } catch (const KvError &error) {
        riporta(error, sorgente("Update"), true);
    }
}

void SoggettiGrid_F::BtnElimina_Click()
{
    esegui(sorgente("BtnElimina_Click"), [this] { eliminaRigaCorrente(); });
}

void SoggettiGrid_F::Stampa_M_Click()
{
    esegui(Utility::ProgramName() + QStringLiteral("SoggettiGrid_F.Stampa_M_Click"), [this] {
        DataFields *fields = m_base->gridClass()->fieldsClass();
        stampa(QStringLiteral("SchedaSoggetto_Prn"),
               {{QStringLiteral("IDSoggetto"), fields->item(QStringLiteral("IDSoggetto")).value()},
                {QStringLiteral("TipoSoggetto"), fields->item(QStringLiteral("tipoSoggetto")).value()}});
    });
}

void SoggettiGrid_F::StampaTutti_M_Click()
{
    esegui(sorgente("StampaTutti_M_Click"), [this] {
        QStringList filtri;
        for (int i = 0; i < gridGeneric->columnCount(); ++i) {
            const DataGridColumn column = gridGeneric->column(i);
            const QString testo = column.filterText();
            if (testo.trimmed().isEmpty())
                continue;
            const QString voce = column.caption() + QStringLiteral(" = '") + testo + QStringLiteral("'");
            if (filtri.contains(voce))
                throw KvError(ErrorNumbers::KeyAlreadyPresent,
                              QStringLiteral("Questa chiave è già associata ad un elemento dell'insieme."));
            filtri << voce;
        }
        QString descrizione = filtri.join(QStringLiteral(", "));
        if (!descrizione.isEmpty())
            descrizione = QStringLiteral("Filtro attivo: ") + descrizione.replace(QStringLiteral("\r\n"), QStringLiteral(" "));

        // Every row the grid shows, from the first: the current row is only where the
        // operator happens to stand.
        QStringList ids;
        const int column = m_base->ColumnIndex(QStringLiteral("idSoggetto"));
        QAbstractItemModel *rows = gridGeneric->model();
        while (rows->canFetchMore(QModelIndex()))
            rows->fetchMore(QModelIndex());
        for (int row = 0; row < rows->rowCount(); ++row) {
            const KvValue bookmark = gridGeneric->RowBookmark(row);
            if (bookmark.hasValue())
                ids << gridGeneric->column(column).cellValue(bookmark.toInt()).toString();
        }
        stampa(QStringLiteral("NonConsolidati_Prn"), {{QStringLiteral("Tipo"), QStringLiteral("SoggettiFiltrati")},
                                                      {QStringLiteral("TestoFiltro"), descrizione},
                                                      {QStringLiteral("Filtro"), ids.join(QLatin1Char(','))}});
    });
}

void SoggettiGrid_F::Stampa_NC_Click()
{
    esegui(sorgente("Stampa_NC_Click"), [] {
        ErrorReporter::instance().Clear();
        stampa(QStringLiteral("NonConsolidati_Prn"), {{QStringLiteral("Tipo"), QStringLiteral("Soggetti")}});
    });
}
