#include "main/users/PuntiDiRipristinoGrid_F.h"
#include "main/common/FormHelpers.h"
#include "main/controls/FormTitle.h"
#include "main/common/FormLayout.h"
#include "main/common/Shape.h"
#include "main/controls/HoverControl.h"
#include "main/users/PuntiDiRipristino_C.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SettingsCollection.h"
#include "platform/components/RestorePointManager.h"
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
#include "platform/os/LockFileUsers.h"
#include "platform/os/SessionLock.h"
#include "shared/system/Utility.h"
#include "platform/os/SavedFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStyle>
#include <filesystem>

namespace {

const QString kSafetySuffix = QStringLiteral(".prima-del-ripristino");

QString setting(const char *name)
{
    return CommonApplication::instance().environment().settings()->item(QString::fromLatin1(name)).value().toString();
}

// The parts joined, a separator added only where the part before has none.
QString joined(const QStringList &parts)
{
    QString path;
    for (const QString &part : parts) {
        if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
            path += QDir::separator();
        path += part;
    }
    return path;
}

// Copies a file over another in one step: beside it first, then renamed over it.
void replaceFile(const QString &from, const QString &to)
{
    QString reason;
    if (!SavedFile::copy(from, to, &reason))
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Impossibile sostituire '%1' con '%2': %3").arg(to, from, reason));
}

} // namespace

PuntiDiRipristinoGrid_F::PuntiDiRipristinoGrid_F(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PuntiDiRipristinoGrid_F"));
    Twips::setGeometry(this, QRectF(0, 0, 11100, 8325));

    const FormTitle title = makeFormTitle(this, 11100);
    titolo = title.titolo;
    shSepTitolo = title.shSepTitolo;
    shTitolo = title.shTitolo;
    LblHeaders = title.LblHeaders;

    gridGeneric = new DataGrid(this);
    gridGeneric->setObjectName(QStringLiteral("gridGeneric"));
    Twips::setGeometry(gridGeneric, QRectF(360, 720, 10455, 6615));

    Bottoniera = new QFrame(this);
    Bottoniera->setObjectName(QStringLiteral("Bottoniera"));
    Bottoniera->setProperty("Tag", QStringLiteral("Ex_All"));
    Twips::setGeometry(Bottoniera, QRectF(0, 8325 - 855, 11100, 855));
    Nuovo_B = makeBarButton(Bottoniera, "Nuovo_B", QStringLiteral("Nuovo"), 2310, QStyle::SP_FileIcon);
    Ripristina_B = makeBarButton(Bottoniera, "Ripristina_B", QStringLiteral("Ripristina"), 4785, QStyle::SP_BrowserReload);
    Elimina_B = makeBarButton(Bottoniera, "Elimina_B", QStringLiteral("Elimina"), 7425, QStyle::SP_TrashIcon);
    connect(Nuovo_B, &HoverControl::Click, this, &PuntiDiRipristinoGrid_F::Nuovo_B_Click);
    connect(Ripristina_B, &HoverControl::Click, this, &PuntiDiRipristinoGrid_F::Ripristina_B_Click);
    connect(Elimina_B, &HoverControl::Click, this, &PuntiDiRipristinoGrid_F::Elimina_B_Click);

    ActiveResize = new ResizeControl(this);
    ActiveResize->setObjectName(QStringLiteral("ActiveResize"));
    try {
        ErrorReporter::instance().Clear();
        Utility::LayoutFormGrid(this);
    } catch (const KvError &error) {
        report(error, QStringLiteral("Form_Load"), false);
        ErrorReporter::instance().ShowErrors();
    }
}

PuntiDiRipristinoGrid_F::~PuntiDiRipristinoGrid_F()
{
    if (m_base)
        m_base->FormClosing();
}

void PuntiDiRipristinoGrid_F::report(const KvError &error, const QString &procedure, bool flag) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".PuntiDiRipristinoGrid_F.") + procedure,
                                     ErrorEntry::Failure, flag, 0);
}

RestorePointManager &PuntiDiRipristinoGrid_F::manager()
{
    if (!m_manager) {
        m_manager = std::make_unique<RestorePointManager>();
        m_manager->Init(setting("PathDatabase"));
    }
    return *m_manager;
}

QWidget *PuntiDiRipristinoGrid_F::controlGrid()
{
    return gridGeneric;
}

void PuntiDiRipristinoGrid_F::Init()
{
    try {
        manager();
        LblHeaders->setText(QStringLiteral("Punti di ripristino"));
        LblHeaders->adjustSize();
        // Sized to its text, the title stays over the middle of the caption box.
        LblHeaders->move(shTitolo->geometry().center().x() - LblHeaders->width() / 2, LblHeaders->y());
        setWindowTitle(LblHeaders->text());
    } catch (const KvError &error) {
        report(error, QStringLiteral("IFormGridable_Init"), true);
    }
}

void PuntiDiRipristinoGrid_F::LoadToolbar()
{
    try {
        Navigator *navigator = Navigator::current();
        navigator->ShowToolbar(navigator->currentToolbar(), false);
        // The list has nothing to print.
        navigator->HideToolbarButton(Navigator::GridToolbar, QStringLiteral("stampa"));
    } catch (const KvError &error) {
        report(error, QStringLiteral("IRequestToolbar_LoadToolbar"), true);
    }
}

void PuntiDiRipristinoGrid_F::setResize(ResizeHelper *resize)
{
    if (m_resize)
        disconnect(m_resize, nullptr, this, nullptr);
    m_resize = resize;
    if (m_resize)
        connect(m_resize, &ResizeHelper::CustomResize, this, &PuntiDiRipristinoGrid_F::pResize_CustomResize);
}

QObject *PuntiDiRipristinoGrid_F::resizer()
{
    return ActiveResize;
}

void PuntiDiRipristinoGrid_F::pResize_CustomResize(double factorX, double)
{
    try {
        ModuloMain::ScalaColonne(*gridGeneric, m_base ? m_base->gridClass()->fieldsClass() : nullptr, factorX);
    } catch (const KvError &error) {
        report(error, QStringLiteral("pResize_CustomResize"), true);
    }
}

void PuntiDiRipristinoGrid_F::aggiornaLista()
{
    try {
        PuntiDiRipristino_C::riempiLista(manager(), setting("CodiceStudio"));
        if (m_base)
            m_base->Refresh();
    } catch (const KvError &error) {
        report(error, QStringLiteral("aggiornaLista"), true);
    }
}

void PuntiDiRipristinoGrid_F::Nuovo_B_Click()
{
    nuovoPDR();
    aggiornaLista();
}

void PuntiDiRipristinoGrid_F::nuovoPDR()
{
    try {
        const QString description =
            Interaction::instance()
                .inputBox(QStringLiteral("Inserire la descrizione del punto di ripristino:"), QStringLiteral("Attenzione"))
                .trimmed();
        if (description.isEmpty())
            return;
        RestorePoint point;
        point.DateTime = QDateTime::currentDateTime();
        point.FirmCode = setting("CodiceStudio");
        point.Kind = RestorePoint::Manual;
        point.Version = Utility::GetDBVersion(setting("PathDBStudioMdb"), QStringLiteral("Versione")) + QStringLiteral(" ; ")
                        + Utility::GetDBVersion(setting("PathDBRegarchMdb"), QStringLiteral("regarchVersione"));
        point.Description = description;
        if (!manager().Create(point))
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("Il punto di ripristino non è stato creato: ") + manager().lastError());
        Interaction::instance().msgBox(
            QStringLiteral("E' stato creato il punto di ripristino dei dati presenti attualmente negli archivi."),
            Interaction::Information);
    } catch (const KvError &error) {
        report(error, QStringLiteral("nuovoPDR"), false);
        ErrorReporter::instance().ShowErrors();
    }
}

QString PuntiDiRipristinoGrid_F::archivioSelezionato() const
{
    if (!m_base || m_base->recordCount() == 0)
        return QString();
    const int column = m_base->ColumnIndex(QStringLiteral("zipfile"));
    if (column < 0 || column >= gridGeneric->columnCount())
        return QString();
    const QString file = gridGeneric->column(column).value().toString();
    if (file.isEmpty())
        return QString();
    return joined({setting("PathDatabase"), QStringLiteral("Ripristino"), setting("CodiceStudio"), file});
}

void PuntiDiRipristinoGrid_F::ripristina(const QString &archive, const QStringList &files)
{
    for (const QString &file : files)
        replaceFile(file, file + kSafetySuffix);
    if (manager().Restore(archive))
        return;
    const QString reason = manager().lastError();
    for (const QString &file : files)
        replaceFile(file + kSafetySuffix, file);
    throw KvError(ErrorNumbers::UserMessage,
                  QStringLiteral("Il punto di ripristino non è stato recuperato: %1\r\nGli archivi sono rimasti quelli "
                                 "presenti prima del recupero.").arg(reason));
}

QString PuntiDiRipristinoGrid_F::bloccaSessione(SessionLock &session)
{
    switch (session.beginOperation(QStringLiteral("il ripristino di un punto di ripristino dello studio ") + setting("CodiceStudio"))) {
    case SessionLock::Taken: return QString();
    case SessionLock::Failed:
        return QStringLiteral("Il punto di ripristino non può essere recuperato: il file delle sessioni %1 non si può bloccare (%2).")
            .arg(SessionLock::fileOf(setting("PathDatabase")), session.errorString());
    case SessionLock::Busy: break;
    }
    const QString operation = session.operation();
    if (!operation.isEmpty())
        return QStringLiteral("Il punto di ripristino non può essere recuperato mentre è in corso %1.").arg(operation);
    return QStringLiteral("Il punto di ripristino non può essere recuperato mentre altre postazioni sono collegate agli archivi:\r\n")
           + session.connected().join(QStringLiteral("\r\n"));
}

void PuntiDiRipristinoGrid_F::Ripristina_B_Click()
{
    Interaction &desk = Interaction::instance();
    bool closed = false;
    SessionLock *session = nullptr;
    std::unique_ptr<SessionLock> own;
    try {
        desk.msgBox(QStringLiteral("Il punto di ripristino selezionato sarà recuperato.\r\nTutti i dati presenti attualmente negli "
                                   "archivi saranno sostituiti da quelli presenti nel punto di ripristino."),
                    Interaction::Exclamation);
        if (desk.msgBox(QStringLiteral("E' necessario confermare il recupero del punto di ripristino. (Sarà necessario riavviare "
                                       "la procedura.)"),
                        static_cast<int>(Interaction::YesNo) | Interaction::Question | Interaction::DefaultButton2)
            != Interaction::Yes)
            return;
        if (desk.msgBox(QStringLiteral("Si desidera creare un punto di ripristino dei dati presenti attualmente negli archivi?"),
                        static_cast<int>(Interaction::YesNo) | Interaction::Question | Interaction::DefaultButton2)
            == Interaction::Yes)
            nuovoPDR();
        const QString archive = archivioSelezionato();
        if (archive.isEmpty()) {
            desk.msgBox(QStringLiteral("Nessun punto di ripristino selezionato."), Interaction::Exclamation);
            return;
        }
        // No workstation may work on the files while they are replaced, nor enter until the
        // program ends: the folder's session is held exclusive from here on.
        session = SessionLock::program();
        if (!session) {
            own = std::make_unique<SessionLock>(setting("PathDatabase"));
            session = own.get();
        }
        const QString rifiuto = bloccaSessione(*session);
        if (!rifiuto.isEmpty()) {
            session = nullptr;
            desk.msgBox(rifiuto, Interaction::Exclamation);
            return;
        }
        DatabaseManager &databases = CommonApplication::instance().databaseManager();
        const QStringList files{databases.mainConnection().filePath(), databases.regarchConnection().filePath()};
        // A program connected without a session of its own still has its line in the registers.
        const QStringList others = LockFileUsers::OtherUsers(files);
        if (!others.isEmpty()) {
            session->endOperation();
            desk.msgBox(QStringLiteral("Il punto di ripristino non può essere recuperato mentre altre postazioni sono collegate "
                                       "agli archivi:\r\n") + others.join(QStringLiteral("\r\n")),
                        Interaction::Exclamation);
            return;
        }
        if (Navigator *navigator = Navigator::current())
            navigator->ReleaseCaches();
        databases.Close();
        closed = true;
        ripristina(archive, files);
        desk.msgBox(QStringLiteral("Il punto di ripristino selezionato è stato recuperato.\r\nKestrova sarà chiuso: avviarlo "
                                   "nuovamente per lavorare sui dati recuperati."),
                    Interaction::Information);
    } catch (const KvError &error) {
        report(error, QStringLiteral("Ripristina_B_Click"), false);
        ErrorReporter::instance().ShowErrors();
        if (!closed) {
            if (session)
                session->endOperation();
            return;
        }
        desk.msgBox(QStringLiteral("Kestrova sarà chiuso: avviarlo nuovamente."), Interaction::Exclamation);
    }
    // The firm's connections are closed: the program cannot go on.
    desk.endProgram(0);
}

void PuntiDiRipristinoGrid_F::Elimina_B_Click()
{
    try {
        const QString archive = archivioSelezionato();
        if (archive.isEmpty()) {
            Interaction::instance().msgBox(QStringLiteral("Nessun punto di ripristino selezionato."), Interaction::Exclamation);
            return;
        }
        if (!manager().Delete(archive, true))
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("Il punto di ripristino non è stato eliminato: ") + manager().lastError());
        aggiornaLista();
        Interaction::instance().msgBox(QStringLiteral("Il punto di ripristino è stato spostato nel cestino.\r\nE' quindi possibile "
                                                      "recuperarlo usando l'apposita funzione del sistema operativo."),
                                       Interaction::Information);
    } catch (const KvError &error) {
        report(error, QStringLiteral("Elimina_B_Click"), false);
        ErrorReporter::instance().ShowErrors();
    }
}
