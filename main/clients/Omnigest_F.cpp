#include "main/clients/Omnigest_F.h"
#include "main/clients/Omnigest_C.h"
#include "main/clients/RichiestaOmnigest_F.h"
#include "main/common/FormHelpers.h"
#include "main/controls/Avanzamento.h"
#include "main/controls/HoverControl.h"
#include "main/controls/QXTextBox.h"
#include "main/users/VerificaPIN.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/components/IOmnigestLink.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/Interaction.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>

namespace {

const QString kDifferenze = QStringLiteral("OmnigestDiff");

// The hourglass for as long as a command works.
class Clessidra
{
public:
    Clessidra() { Interaction::instance().setMousePointer(Interaction::Hourglass); }
    ~Clessidra() { Interaction::instance().setMousePointer(Interaction::DefaultPointer); }
};

} // namespace

Omnigest_F::Omnigest_F(QWidget *parent) : frmGenericGrid(parent)
{
    setObjectName(QStringLiteral("Omnigest_F"));
    BtnElimina->setCaption(QStringLiteral("Cestina"));

    // Only ever pop-up menus.
    Procedure_M = new QMenu(QStringLiteral("Procedure"), this);
    Procedure_M->setObjectName(QStringLiteral("Procedure_M"));
    Filtri_M = new QMenu(QStringLiteral("Filtri"), this);
    Filtri_M->setObjectName(QStringLiteral("Filtri_M"));
    const QString filtri[] = {QStringLiteral("Rigo filtro"), QStringLiteral("Cestinati")};
    for (int i = 0; i < 2; ++i) {
        QAction *item = Filtri_M->addAction(filtri[i], this, [this, i] { Filtro_M_Click(i); });
        item->setObjectName(QStringLiteral("Filtro_M%1").arg(i));
        Filtro_M << item;
    }
    esegui(sorgente("Form_Load"), [this] {
        const QStringList codici = Omnigest_C::CodiciProcedura();
        for (int i = 0; i < 7; ++i) {
            QAction *item = Procedure_M->addAction(codici.at(i), this, [this, i] { Procedura_M_Click(i); });
            item->setObjectName(QStringLiteral("Procedura_M%1").arg(i));
            Procedura_M << item;
        }
    });

    LblHeaders->setText(QStringLiteral("Collegamento Software Omnigest"));
    setWindowTitle(LblHeaders->text());
}

Omnigest_F::~Omnigest_F() = default;

QString Omnigest_F::sorgente(const char *procedure)
{
    return Utility::ProgramName() + QStringLiteral(".Omnigest_F.") + QString::fromLatin1(procedure);
}

IOmnigestLink &Omnigest_F::OmnigestLink()
{
    if (!m_link)
        m_link = IOmnigestLink::create();
    return *m_link;
}

void Omnigest_F::Init()
{
    frmGenericGrid::Init();
    setWindowTitle(LblHeaders->text());
    BtnElimina->setCaption(QStringLiteral("Cestina"));
    gridGeneric->setMarqueeStyle(2);
}

void Omnigest_F::LoadToolbar()
{
    try {
        Navigator *navigator = Navigator::current();
        const QString toolbar = navigator->currentToolbar();
        navigator->AddToolbarButton(toolbar, 1, QStringLiteral("Importa"), QStringLiteral("imp_omnigest"), QStringLiteral("Importa"), 1);
        navigator->AddToolbarButton(toolbar, 1, QStringLiteral("Sincronizza"), QStringLiteral("sinc_omnigest"),
                                    QStringLiteral("Sincronizza"), 1);
        navigator->AddToolbarButton(toolbar, 1, QStringLiteral("VerificaStato"), QStringLiteral("verificaStato"),
                                    QStringLiteral("Verifica stato"), 1);
        navigator->AddToolbarButton(toolbar, 1, QStringLiteral("Consolida"), QStringLiteral("consolida"), QStringLiteral("Consolida"), 1);
        navigator->ShowToolbar(toolbar, false);
    } catch (const KvError &error) {
        riporta(error, sorgente("IRequestToolbar_LoadToolbar"), true);
    }
}

qint32 Omnigest_F::idCorrente(const QString &fieldName) const
{
    const KvValue id = valoreCorrente(fieldName);
    bool numero = false;
    const qint32 idSoggetto = id.toString().trimmed().toInt(&numero);
    if (!numero)
        throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Tipo non corrispondente: ") + id.toString());
    return idSoggetto;
}

void Omnigest_F::PressButton(const QString &, const QString &keyButtonToolbar)
{
    try {
        bool rileggi = true;
        if (keyButtonToolbar == QLatin1String("filtro"))
            Interaction::instance().popupMenu(Filtri_M, QCursor::pos());
        else if (keyButtonToolbar == QLatin1String("Importa"))
            Interaction::instance().popupMenu(Procedure_M, QCursor::pos());
        else if (keyButtonToolbar == QLatin1String("Sincronizza"))
            rileggi = sincronizza();
        else if (keyButtonToolbar == QLatin1String("VerificaStato"))
            verificaStato();
        else if (keyButtonToolbar == QLatin1String("Consolida"))
            rileggi = consolida();
        if (rileggi)
            m_base->Requery(QString());
    } catch (const KvError &error) {
        // An abandoned consolidation says nothing.
        if (error.number() != ErrorNumbers::Abandoned)
            riporta(error, sorgente("IPressToolbarButton_PressButton"), true);
    }
    Interaction::instance().setMousePointer(Interaction::DefaultPointer);
}

void Omnigest_F::Procedura_M_Click(int index)
{
    esegui(sorgente("Procedura_M_Click"), [this, index] {
        Clessidra clessidra;
        OmnigestLink().ImpostaProcedura(index + 1);
        OmnigestLink().Importa();
    });
}

void Omnigest_F::Filtro_M_Click(int index)
{
    // "Rigo filtro" has no action of its own.
    if (index != 1)
        return;
    QString binned = m_base->gridClass()->sqlCommand();
    binned.replace(QStringLiteral("StatoSoggetto<>"), QStringLiteral("StatoSoggetto="), Qt::CaseInsensitive);
    m_base->Requery(binned);
}

bool Omnigest_F::sincronizza()
{
    if (m_base->selectedCount() == 0)
        return false;
    Clessidra clessidra;
    QList<int> rows = gridGeneric->selBookmarks();
    if (rows.isEmpty())
        rows << gridGeneric->bookmark().toInt();
    gridGeneric->MoveFirst();
    const int column = m_base->ColumnIndex(QStringLiteral("IDSoggetto"));
    for (int bookmark : rows) {
        bool numero = false;
        const KvValue id = gridGeneric->column(column).cellValue(bookmark);
        const qint32 idSoggetto = id.toString().trimmed().toInt(&numero);
        if (!numero)
            throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Tipo non corrispondente: ") + id.toString());
        OmnigestLink().Sincronizza(idSoggetto);
    }
    return true;
}

void Omnigest_F::verificaStato()
{
    Clessidra clessidra;
    try {
        const int first = qMax(0, gridGeneric->row());
        Avanzamento avanzamento(QStringLiteral("Verifica dello stato dei clienti in corso..."), qMax(0, m_base->recordCount() - first));
        int fatti = 0;
        while (!gridGeneric->eof() && gridGeneric->bookmark().hasValue()) {
            OmnigestLink().VerificaStato(idCorrente(QStringLiteral("idSoggetto")));
            avanzamento.setValore(++fatti);
            gridGeneric->MoveNext();
        }
        gridGeneric->MoveFirst();
        gridGeneric->Refresh();
    } catch (const KvError &error) {
        // The rows after the failing one are left; the list is read again all the same.
        riporta(error, sorgente("VerificaStato"), false);
    }
}

bool Omnigest_F::fnCodiceFiscaleModificabile()
{
    const std::shared_ptr<IOmnigestLink::Differences> differences = OmnigestLink().Sincronizza(idCorrente(QStringLiteral("idSoggetto")));
    return ModuloMain::fnCodiceFiscaleModificabile(differences.get(), valoreCorrente(QStringLiteral("idFiscale")).toString());
}

bool Omnigest_F::consolida()
{
    if (m_base->selectedCount() == 0)
        return false;
    if (!fnCodiceFiscaleModificabile()) {
        Interaction::instance().msgBox(QStringLiteral("Il soggetto risulta già consolidato con un codice fiscale diverso.")
                                           + QStringLiteral("\r\n\r\n")
                                           + QStringLiteral("Questa modifica può essere effettuata esclusivamente dalla gestione "
                                                            "Identificazione Cliente."),
                                       Interaction::Exclamation, QStringLiteral("Attenzione!!"));
        return false;
    }
    if (!Utility::VerificaPIN())
        return false;
    // The archive judges its own call by the errors collected during it.
    ErrorReporter::instance().Clear();
    const qint32 idSoggetto = idCorrente(QStringLiteral("idSoggetto"));
    if (m_descrizione.isEmpty())
        m_descrizione = OmnigestLink().DescrizioneConsolidamento(idSoggetto);
    QString data, descrizione;
    {
        RichiestaOmnigest_F richiesta(this);
        richiesta.Descrizione_T->setText(m_descrizione);
        richiesta.exec();
        data = richiesta.Data_T->text();
        descrizione = richiesta.Descrizione_T->text();
    }
    m_descrizione = descrizione;
    if (data.isEmpty() || descrizione.isEmpty())
        throw KvError(ErrorNumbers::Abandoned, QStringLiteral("Operazione annullata dall'utente."));
    Clessidra clessidra;
    OmnigestLink().Consolida(data, descrizione, idSoggetto);
    return true;
}

void Omnigest_F::modifica()
{
    IGridClass *grid = m_base->gridClass();
    const KvValue tipo = valoreCorrente(QStringLiteral("TipoSoggetto"));
    grid->setFormAction(!tipo.isNull() && tipo.toInt() == 1 ? QStringLiteral("AnagraficaPF_F") : QStringLiteral("AnagraficaPg_F"));
    Parameter &differenze = grid->parametersClass()->item(kDifferenze);
    differenze.setValue(KvValue::nothing());
    const KvValue stato = valoreCorrente(QStringLiteral("StatoSoggetto"));
    if (!stato.isNull() && stato.toInt() == 1)
        if (std::shared_ptr<IOmnigestLink::Differences> found = OmnigestLink().Sincronizza(idCorrente(QStringLiteral("idSoggetto"))))
            differenze.setObject(found);
    if (!m_base->ModifyRecord())
        throw KvError(ErrorNumbers::AlreadyReported, QString());
}

void Omnigest_F::BtnModifica_Click()
{
    esegui(sorgente("BtnModifica_Click"), [this] { modifica(); });
}

void Omnigest_F::Update()
{
    esegui(sorgente("Update"), [this] { modifica(); });
}

void Omnigest_F::BtnElimina_Click()
{
    esegui(sorgente("BtnElimina_Click"), [this] {
        eliminaRigaCorrente();
        m_base->Refresh();
    });
}
