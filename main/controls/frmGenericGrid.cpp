#include "main/controls/frmGenericGrid.h"
#include "main/common/FormHelpers.h"
#include "main/controls/DataControl.h"
#include "main/controls/FormTitle.h"
#include "main/common/FormLayout.h"
#include "main/common/Shape.h"
#include "main/controls/HoverControl.h"
#include "platform/common/DataFields.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/GridBase.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"
#include "platform/navigator/ResizeHelper.h"
#include "shared/system/Utility.h"

#include <QFrame>
#include <QLabel>
#include <QStyle>

namespace {

// The regulations list: its rows name documents of the regulations folder.
const QString Normativa = QStringLiteral("Normativa");

// A document name as the regulations list gives it: a plain file name of that folder.
bool insideFolder(const QString &fileName)
{
    const QString name = fileName.trimmed();
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

frmGenericGrid::frmGenericGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmGenericGrid"));
    Twips::setGeometry(this, QRectF(0, 0, 11100, 7875));

    const FormTitle title = makeFormTitle(this, 11100);
    titolo = title.titolo;
    shSepTitolo = title.shSepTitolo;
    shTitolo = title.shTitolo;
    LblHeaders = title.LblHeaders;

    gridGeneric = new DataGrid(this);
    gridGeneric->setObjectName(QStringLiteral("gridGeneric"));
    Twips::setGeometry(gridGeneric, QRectF(0, 855, 10035, 6165));

    Bottoniera = new QFrame(this);
    Bottoniera->setObjectName(QStringLiteral("Bottoniera"));
    Bottoniera->setProperty("Tag", QStringLiteral("Ex_All"));
    Twips::setGeometry(Bottoniera, QRectF(0, 7875 - 855, 11100, 855));
    BtnNuovo = makeBarButton(Bottoniera, "BtnNuovo", QStringLiteral("Nuovo"), 1875, QStyle::SP_FileIcon);
    BtnModifica = makeBarButton(Bottoniera, "BtnModifica", QStringLiteral("Modifica"), 4920, QStyle::SP_FileDialogDetailedView);
    BtnElimina = makeBarButton(Bottoniera, "BtnElimina", QStringLiteral("Annulla"), 7875, QStyle::SP_TrashIcon);
    connect(BtnNuovo, &HoverControl::Click, this, &frmGenericGrid::BtnNuovo_Click);
    connect(BtnModifica, &HoverControl::Click, this, &frmGenericGrid::BtnModifica_Click);
    connect(BtnElimina, &HoverControl::Click, this, &frmGenericGrid::BtnElimina_Click);

    Utility::LayoutFormGrid(this);
    ActiveResize1 = new ResizeControl(this);
    ActiveResize1->setObjectName(QStringLiteral("ActiveResize1"));
}

frmGenericGrid::~frmGenericGrid()
{
    if (m_base)
        m_base->FormClosing();
}

void frmGenericGrid::report(const KvError &error, const QString &procedure, bool flag) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".frmGenericGrid.") + procedure,
                                     ErrorEntry::Failure, flag, 0);
}

KvValue frmGenericGrid::valoreCorrente(const QString &fieldName) const
{
    const int column = m_base->ColumnIndex(fieldName);
    if (column < 0 || column >= gridGeneric->columnCount() || !gridGeneric->bookmark().hasValue())
        return KvValue::null();
    return gridGeneric->column(column).value();
}

void frmGenericGrid::riporta(const KvError &error, const QString &source, bool flag)
{
    if (error.number() != ErrorNumbers::AlreadyReported)
        ErrorReporter::instance().Report(error.number(), 0, error.description(), source, ErrorEntry::Failure, flag, 0);
}

void frmGenericGrid::esegui(const QString &source, const std::function<void()> &action)
{
    try {
        action();
    } catch (const KvError &error) {
        riporta(error, source, false);
        ErrorReporter::instance().ShowErrors();
    }
}

void frmGenericGrid::eliminaRigaCorrente()
{
    if (m_base->selectedCount() == 0)
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun record selezionato"));
    ErrorReporter::instance().Clear();
    const KvValue id = valoreCorrente(QStringLiteral("idSoggetto"));
    bool numero = false;
    const qint32 idSoggetto = id.toString().trimmed().toInt(&numero);
    if (!numero)
        throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Tipo non corrispondente: ") + id.toString());
    m_base->gridClass()->parametersClass()->item(QStringLiteral("idSoggetto")).setValue(idSoggetto);
    if (!m_base->DeleteRecord())
        throw KvError(ErrorNumbers::AlreadyReported, QString());
}

QWidget *frmGenericGrid::controlGrid()
{
    return gridGeneric;
}

void frmGenericGrid::Init()
{
    try {
        IGridClass *gridClass = m_base->gridClass();
        LblHeaders->setText(gridClass->formName());
        const QString flags = gridClass->buttonsVisible();
        BtnNuovo->setVisible(flags.mid(0, 1) == QLatin1String("S"));
        BtnModifica->setVisible(flags.mid(1, 1) == QLatin1String("S"));
        BtnElimina->setVisible(flags.mid(2, 1) == QLatin1String("S"));
        m_base->setDefaultAction(gridClass->formName() == Normativa ? QStringLiteral("Print2") : QStringLiteral("Update"));
        if (!findChild<DataControl *>(QStringLiteral("adodc"), Qt::FindDirectChildrenOnly))
            new DataControl(gridGeneric, m_base, this);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormGridable_Init"), true);
    }
}

void frmGenericGrid::Refresh()
{
    m_base->Refresh();
}

void frmGenericGrid::Requery(const QString &requeryCommand)
{
    m_base->Requery(requeryCommand);
}

void frmGenericGrid::Reset()
{
    m_base->Reset();
}

void frmGenericGrid::PressButton(const QString &, const QString &)
{
}

void frmGenericGrid::LoadToolbar()
{
    Navigator::current()->ShowToolbar(Navigator::GridToolbar, false);
}

void frmGenericGrid::setResize(ResizeHelper *resize)
{
    if (m_resize)
        disconnect(m_resize, nullptr, this, nullptr);
    m_resize = resize;
    if (m_resize)
        connect(m_resize, &ResizeHelper::CustomResize, this, &frmGenericGrid::m_resize_CustomResize);
}

QObject *frmGenericGrid::resizer()
{
    return ActiveResize1;
}

void frmGenericGrid::runButton(bool (GridBase::*action)(), const QString &procedure)
{
    try {
        if (!(m_base->*action)())
            throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("L'operazione non è stata eseguita."));
    } catch (const KvError &error) {
        report(error, procedure, false);
        ErrorReporter::instance().ShowErrors();
    }
}

void frmGenericGrid::BtnNuovo_Click()
{
    runButton(&GridBase::NewRecord, QStringLiteral("BtnNuovo_Click"));
}

void frmGenericGrid::BtnModifica_Click()
{
    runButton(&GridBase::ModifyRecord, QStringLiteral("BtnModifica_Click"));
}

void frmGenericGrid::BtnElimina_Click()
{
    runButton(&GridBase::DeleteRecord, QStringLiteral("BtnElimina_Click"));
}

void frmGenericGrid::Update()
{
    try {
        if (!m_base->ModifyRecord())
            throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("L'operazione non è stata eseguita."));
    } catch (const KvError &error) {
        report(error, QStringLiteral("Update"), true);
    }
}

void frmGenericGrid::Print2()
{
    try {
        IGridClass *gridClass = m_base->gridClass();
        const KvValue bookmark = gridGeneric->bookmark();
        if (!bookmark.hasValue())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessuna riga selezionata."));
        const QString value = gridGeneric->column(1).cellText(bookmark.toInt());
        // The list opens the named document of the regulations folder, and nothing else.
        if (gridClass->formName() == Normativa && !insideFolder(value))
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("Il documento \"%1\" non si trova nella cartella Normativa.").arg(value));
        gridClass->fieldsClass()->item(2).setValue(value);
        gridClass->PrinterCommand();
    } catch (const KvError &error) {
        report(error, QStringLiteral("Print2"), true);
    }
}

void frmGenericGrid::m_resize_CustomResize(double factorX, double)
{
    try {
        ModuloMain::ScalaColonne(*gridGeneric, m_base->gridClass()->fieldsClass(), factorX);
    } catch (const KvError &error) {
        report(error, QStringLiteral("m_resize_CustomResize"), true);
    }
}
