#include "main/documents/frmModelliGrid.h"
#include "main/common/FormHelpers.h"
#include "main/common/FormLayout.h"
#include "main/common/Shape.h"
#include "main/controls/FormTitle.h"
#include "main/controls/HoverControl.h"
#include "main/documents/ModificaModelli_C.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/SettingsCollection.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/Navigator.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/ProgramNames.h"
#include "platform/os/Shell.h"
#include "shared/system/Utility.h"
#include "platform/os/SavedFile.h"

#include <QFile>
#include <QLabel>
#include <QStyle>

frmModelliGrid::frmModelliGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmModelliGrid"));
    Twips::setGeometry(this, QRectF(0, 0, 11700, 7500));
    const FormTitle title = makeFormTitle(this, 11700);
    titolo = title.titolo;
    shSepTitolo = title.shSepTitolo;
    shTitolo = title.shTitolo;
    LblHeaders = title.LblHeaders;
    gridGeneric = new DataGrid(this);
    gridGeneric->setObjectName(QStringLiteral("gridGeneric"));
    Twips::setGeometry(gridGeneric, QRectF(360, 720, 11000, 5700));
    Bottoniera = new QFrame(this);
    Bottoniera->setObjectName(QStringLiteral("Bottoniera"));
    Twips::setGeometry(Bottoniera, QRectF(0, 7500 - 855, 11700, 855));
    BtnModifica = makeBarButton(Bottoniera, "BtnModifica", QStringLiteral("Modifica"), 3000, QStyle::SP_FileDialogDetailedView);
    BtnElimina = makeBarButton(Bottoniera, "BtnElimina", QStringLiteral("Ripristina originale"), 5800, QStyle::SP_BrowserReload);
    Twips::setGeometry(BtnElimina, QRectF(5800, 30, 2700, 735));
    connect(BtnModifica, &HoverControl::Click, this, [this] {
        Modifica();
        ErrorReporter::instance().ShowErrors();
    });
    connect(BtnElimina, &HoverControl::Click, this, &frmModelliGrid::BtnElimina_Click);
    ActiveResize1 = new ResizeControl(this);
    ActiveResize1->setObjectName(QStringLiteral("ActiveResize1"));
    Utility::LayoutFormGrid(this);
}

frmModelliGrid::~frmModelliGrid()
{
    if (m_base)
        m_base->FormClosing();
}

void frmModelliGrid::riporta(const KvError &error, const QString &procedure, bool collect) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".frmModelliGrid.") + procedure, ErrorEntry::Failure,
                                     collect, 0);
}

QWidget *frmModelliGrid::controlGrid()
{
    return gridGeneric;
}

void frmModelliGrid::Init()
{
    try {
        if (!m_base)
            return;
        IGridClass *grid = m_base->gridClass();
        LblHeaders->setText(grid->formName());
        setWindowTitle(grid->formName());
        const QString buttons = grid->buttonsVisible();
        BtnModifica->setVisible(buttons.mid(1, 1) == QLatin1String("S"));
        BtnElimina->setVisible(buttons.mid(2, 1) == QLatin1String("S"));
        m_base->setDefaultAction(QStringLiteral("Modifica"));
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("IFormGridable_Init"), true);
    }
}

void frmModelliGrid::Refresh()
{
    if (m_base)
        m_base->Refresh();
}

void frmModelliGrid::Requery(const QString &text)
{
    if (m_base)
        m_base->Requery(text);
}

void frmModelliGrid::Reset()
{
    if (m_base)
        m_base->Reset();
}

void frmModelliGrid::LoadToolbar()
{
    if (Navigator *navigator = Navigator::current())
        navigator->ShowToolbar(navigator->currentToolbar(), false);
}

void frmModelliGrid::setResize(ResizeHelper *resize)
{
    if (m_resize)
        disconnect(m_resize, nullptr, this, nullptr);
    m_resize = resize;
    if (m_resize)
        connect(m_resize, &ResizeHelper::CustomResize, this, &frmModelliGrid::m_resize_CustomResize);
}

QObject *frmModelliGrid::resizer()
{
    return ActiveResize1;
}

void frmModelliGrid::m_resize_CustomResize(double factorX, double)
{
    try {
        ModuloMain::ScalaColonne(*gridGeneric, m_base ? m_base->gridClass()->fieldsClass() : nullptr, factorX);
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("m_resize_CustomResize"), true);
    }
}

QString frmModelliGrid::fileSelezionato() const
{
    if (!m_base || m_base->recordCount() == 0 || gridGeneric->columnCount() < 2)
        return QString();
    return gridGeneric->column(1).value().toString();
}

void frmModelliGrid::Modifica()
{
    try {
        const QString file = fileSelezionato();
        if (file.isEmpty())
            return;
        const QString path = FileSystemObject::BuildPath(ModificaModelli_C::cartellaModelli(), file);
        if (Interaction::instance().msgBox(
                QStringLiteral("I cambiamenti apportati al documento modificheranno le stampe future. Continuare?"),
                static_cast<int>(Interaction::YesNo) | Interaction::Exclamation | Interaction::DefaultButton2, QStringLiteral("Attenzione!!"))
            != Interaction::Yes)
            return;
        const QString program = FileSystemObject::BuildPath(
            CommonApplication::instance().environment().settings()->item(QStringLiteral("PathOrvaldaCommon")).value().toString(),
            QStringLiteral("QXWordProc.Exe"));
        // Started and left to run: the list goes on meanwhile.
        const QString found = ProgramNames::resolve(program);
        if (found.isEmpty() || Shell::run(found, {path}) <= 32)
            throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("Impossibile avviare il programma: ") + program);
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("Modifica"), true);
    }
}

void frmModelliGrid::Print2()
{
    try {
        if (!m_base)
            return;
        m_base->gridClass()->fieldsClass()->item(QStringLiteral("fileModello")).setValue(fileSelezionato());
        m_base->gridClass()->PrinterCommand();
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("Print2"), true);
    }
}

void frmModelliGrid::BtnElimina_Click()
{
    try {
        const QString file = fileSelezionato();
        if (file.isEmpty())
            return;
        const QString path = FileSystemObject::BuildPath(ModificaModelli_C::cartellaModelli(), file);
        if (Interaction::instance().msgBox(
                QStringLiteral("Verrà ripristinata la versione originale del documento:\r\n\r\n") + FileSystemObject::GetBaseName(path)
                    + QStringLiteral("\r\n\r\nEventuali personalizzazioni dell'utente andranno perse in maniera irreversibile. Continuare?"),
                static_cast<int>(Interaction::YesNo) | Interaction::Exclamation | Interaction::DefaultButton2, QStringLiteral("Attenzione!!"))
            != Interaction::Yes)
            return;
        const QString original = FileSystemObject::BuildPath(
            CommonApplication::instance().environment().settings()->item(QStringLiteral("PathModelliOriginali")).value().toString(), file);
        if (!QFile::exists(original))
            throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("Impossibile trovare il file: ") + original);
        // The customised template stays until the original has replaced it whole.
        QString reason;
        if (!SavedFile::copy(original, path, &reason))
            throw KvError(FileSystemObject::PermissionDenied, QStringLiteral("Impossibile sostituire il file %1: %2").arg(path, reason));
        Interaction::instance().msgBox(QStringLiteral("Ripristino effettuato con successo!"), Interaction::Information,
                                       QStringLiteral("Informazione"));
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("BtnElimina_Click"), false);
        ErrorReporter::instance().ShowErrors();
    }
}
