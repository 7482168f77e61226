#include "main/archive/EliminaRegarch_C.h"
#include "main/users/VerificaPIN.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SettingsCollection.h"
#include "platform/controls/Interaction.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/LockFileUsers.h"
#include "shared/system/INIWrapper.h"
#include "shared/system/Utility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kConferma = int(Interaction::YesNo) | Interaction::Critical | Interaction::DefaultButton2;

QString setting(const char *name)
{
    const KvValue value = CommonApplication::instance().environment().settings()->item(QString::fromLatin1(name)).value();
    return value.isNull() ? QString() : value.toString();
}

// A folder's own path, links resolved; "" when it does not exist.
QString percorsoReale(const QString &folder)
{
    return QFileInfo(FileSystemObject::native(folder)).canonicalFilePath();
}

} // namespace

EliminaRegarch_C::EliminaRegarch_C(QObject *parent) : QObject(parent)
{
}

void EliminaRegarch_C::report(const KvError &error, const QString &procedure) const
{
    if (error.number() != ErrorNumbers::AlreadyReported)
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".EliminaRegarch_C.") + procedure,
                                         ErrorEntry::Failure, true, 0);
}

QString EliminaRegarch_C::etichetta() const
{
    return QStringLiteral(" <") + setting("CodiceStudio") + QStringLiteral(" - ") + setting("NomeStudio") + QStringLiteral("> ");
}

void EliminaRegarch_C::Elimina()
{
    Interaction &desk = Interaction::instance();
    ErrorReporter &errors = ErrorReporter::instance();
    bool chiusi = false;
    try {
        errors.Clear();
        if (!richieste())
            return;
        controlli();
        disconnetteDittaCorrente();
        chiusi = true;
        eliminaRegarch();
    } catch (const KvError &error) {
        m_marca.rilascia();
        report(error, QStringLiteral("Elimina"));
        errors.ShowErrors();
        // While the databases are open the program goes on with the firm untouched.
        if (!chiusi)
            return;
        desk.endProgram(0);
        return;
    }
    m_marca.rilascia();
    if (!m_residui.isEmpty()) {
        for (const QString &residuo : std::as_const(m_residui))
            errors.Report(ErrorNumbers::UserMessage, 0, residuo, Utility::ProgramName() + QStringLiteral(".EliminaRegarch_C.Elimina"),
                          ErrorEntry::Failure, false, 0);
        errors.ShowErrors();
    }
    desk.msgBox(QStringLiteral("L'archivio è stato eliminato!") + kCrLf
                    + QStringLiteral("La procedura verrà chiusa per consentire l'accesso in nuovo archivio."),
                Interaction::Information);
    desk.endProgram(0);
}

bool EliminaRegarch_C::richieste()
{
    try {
        Interaction &desk = Interaction::instance();
        QString prima = QStringLiteral("Si desidera confermare l'ELIMINAZIONE dello studio @Studio?");
        if (desk.msgBox(prima.replace(QStringLiteral("@Studio"), etichetta()), kConferma) == Interaction::No)
            return false;
        QString seconda = QStringLiteral("L'eliminazione dello studio @Studiocomporta anche l'eliminazione dell'Regarch ed è IRREVERSIBILE.")
                          + kCrLf + kCrLf + QStringLiteral("Si consiglia di effettuare le copie di backup prima di proseguire.") + kCrLf
                          + kCrLf + QStringLiteral("Proseguire?");
        if (desk.msgBox(seconda.replace(QStringLiteral("@Studio"), etichetta()), kConferma) == Interaction::No)
            return false;
        return richiestaPin();
    } catch (const KvError &error) {
        report(error, QStringLiteral("richieste"));
        throw;
    }
}

bool EliminaRegarch_C::richiestaPin()
{
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        auto rows = BoundStatement::open(manager.mainConnection(),
                                         QStringLiteral("SELECT CodicePIN FROM %1 WHERE idStudio=?").arg(manager.TableName(QStringLiteral("Studio"))),
                                         {CommonApplication::instance().environment().settings()->item(QStringLiteral("IDStudio")).value()});
        const KvValue pin = rows->eof() ? KvValue::null() : rows->value(QStringLiteral("CodicePIN"));
        rows->Close();
        const QString memorizzato = pin.isNull() ? QString() : pin.toString();
        // Without a firm record or its PIN nobody can be told apart: the deletion is refused.
        if (memorizzato.trimmed().isEmpty()) {
            Interaction::instance().msgBox(QStringLiteral("Il codice PIN non è presente!") + kCrLf + kCrLf
                                               + QStringLiteral("Non è possibile continuare con questa procedura."),
                                           Interaction::Critical);
            return false;
        }
        return Utility::ChiediPIN(memorizzato);
    } catch (const KvError &error) {
        report(error, QStringLiteral("richiestaPin"));
        throw;
    }
}

void EliminaRegarch_C::controlli()
{
    m_codice = setting("CodiceStudio");
    m_database = setting("PathDatabase");
    if (!QRegularExpression(QStringLiteral("^[0-9]{3,}$")).match(m_codice).hasMatch())
        throw KvError(ErrorNumbers::UserMessage,
                      QStringLiteral("Il codice dello studio \"%1\" non è valido: lo studio non viene eliminato.").arg(m_codice));
    const QString radice = percorsoReale(m_database);
    m_cartella = percorsoReale(m_database + m_codice);
    // The firm's folder is the one named by its code directly inside the database folder.
    if (radice.isEmpty() || m_cartella.isEmpty() || !QFileInfo(m_cartella).isDir()
        || QFileInfo(m_cartella).dir().canonicalPath() != radice || QFileInfo(m_cartella).fileName() != m_codice)
        throw KvError(ErrorNumbers::UserMessage,
                      QStringLiteral("La cartella dello studio %1 non si trova nella cartella degli archivi %2: lo studio non "
                                     "viene eliminato.").arg(FileSystemObject::native(m_database + m_codice),
                                                             FileSystemObject::native(m_database)));
    // The mark comes first: a workstation connecting from now on sees it and leaves, one
    // connected before is in the registers looked at below.
    if (!m_marca.prendi(m_database, m_codice))
        throw KvError(ErrorNumbers::UserMessage,
                      QStringLiteral("Lo studio %1 è già in corso di eliminazione su un'altra postazione, oppure il file %2 non "
                                     "può essere creato: lo studio non viene eliminato.")
                          .arg(m_codice, FileSystemObject::native(MarcaEliminazione::percorso(m_database, m_codice))));
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    const QStringList files{manager.mainConnection().filePath(), manager.regarchConnection().filePath()};
    const QStringList altri = LockFileUsers::OtherUsers(files);
    if (!altri.isEmpty()) {
        m_marca.rilascia();
        throw KvError(ErrorNumbers::UserMessage,
                      QStringLiteral("Lo studio non può essere eliminato mentre altre postazioni sono collegate:") + kCrLf
                          + altri.join(kCrLf));
    }
    m_forzati.clear();
    for (const QString &file : files) {
        const QString reale = QFileInfo(file).canonicalFilePath();
        if (!reale.isEmpty() && !reale.startsWith(m_cartella + QLatin1Char('/')))
            m_forzati << reale;
    }
}

void EliminaRegarch_C::disconnetteDittaCorrente()
{
    try {
        if (Navigator *navigator = Navigator::current())
            navigator->ReleaseCaches();
        CommonApplication::instance().databaseManager().Close();
    } catch (const KvError &error) {
        report(error, QStringLiteral("disconnetteDittaCorrente"));
        throw;
    }
}

void EliminaRegarch_C::eliminaRegarch()
{
    m_residui.clear();
    // Out of the way first: a firm that stays listed keeps its folder whole.
    m_rinominata = m_cartella + QStringLiteral(".eliminazione");
    if (QFileInfo::exists(m_rinominata))
        FileSystemObject::DeleteFolder(m_rinominata, m_database);
    if (!QDir().rename(m_cartella, m_rinominata))
        throw KvError(ErrorNumbers::UserMessage,
                      QStringLiteral("La cartella %1 non può essere eliminata: lo studio non è stato eliminato.")
                          .arg(FileSystemObject::native(m_cartella)));
    try {
        eliminaDittaCorrente();
    } catch (const KvError &error) {
        report(error, QStringLiteral("eliminaDittaCorrente"));
        if (!QDir().rename(m_rinominata, m_cartella))
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("La cartella dello studio è rimasta come %1.")
                                                         .arg(FileSystemObject::native(m_rinominata)));
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Lo studio non è stato eliminato: la sua cartella è intatta."));
    }
    eliminaCartellaDittaCorrente();
}

void EliminaRegarch_C::eliminaDittaCorrente()
{
    INIWrapper elenco;
    elenco.setFilename(m_database + QStringLiteral("studio.ini"));
    if (!elenco.DeleteSection(m_codice))
        throw KvError(ErrorNumbers::UserMessage,
                      QStringLiteral("Lo studio %1 non è stato tolto dall'elenco degli studi.").arg(m_codice));
    elenco.CloseFile();
}

void EliminaRegarch_C::eliminaCartellaDittaCorrente()
{
    try {
        FileSystemObject::DeleteFolder(m_rinominata, m_database);
    } catch (const KvError &error) {
        m_residui << QStringLiteral("Non è stato possibile eliminare del tutto la cartella %1: %2")
                         .arg(FileSystemObject::native(m_rinominata), error.description());
    }
    for (const QString &file : std::as_const(m_forzati)) {
        if (!QFile::remove(file))
            m_residui << QStringLiteral("Non è stato possibile eliminare l'archivio %1.").arg(FileSystemObject::native(file));
        QFile::remove(LockFileUsers::registerOf(file));
    }
}
