#include "main/documents/ModificaModelli_C.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SettingsCollection.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"
#include "shared/system/Utility.h"

#include <QDir>

namespace {

void riporta(const KvError &error, const char *procedure)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".ModificaModelli_C.") + QString::fromLatin1(procedure),
                                     ErrorEntry::Failure, true, 0);
}

} // namespace

ModificaModelli_C::ModificaModelli_C(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ModificaModelli_C"));
}

QString ModificaModelli_C::cartellaModelli()
{
    return CommonApplication::instance().environment().settings()->item(QStringLiteral("PathModelli")).value().toString();
}

QString ModificaModelli_C::sqlCommand() const
{
    return QStringLiteral("Select * from ") + CommonApplication::instance().databaseManager().TableName(QStringLiteral("Modelli"), -1, 0)
           + QStringLiteral(" order by filemodello");
}

void ModificaModelli_C::InitMember()
{
    DatabaseManager &databases = CommonApplication::instance().databaseManager();
    ErrorReporter &reporter = ErrorReporter::instance();
    try {
        const bool quiet = reporter.quiet();
        databases.CreateTempTable(QStringLiteral("modelli"));
        databases.tempConnection().Execute(QStringLiteral("DELETE FROM ") + databases.TableName(QStringLiteral("modelli"), -1, 0));
        reporter.setQuiet(true);
        reporter.Clear();
        reporter.setQuiet(quiet);

        m_fields = std::make_unique<DataFields>();
        DataField &modello = m_fields->Add(QStringLiteral("Modello"));
        modello.setWidth(11000);
        modello.setCaption(QStringLiteral("Modello"));
        DataField &file = m_fields->Add(QStringLiteral("fileModello"));
        file.setWidth(-1);
        file.setCaption(QStringLiteral("fileModello"));

        const QString folder = cartellaModelli();
        if (!FileSystemObject::FolderExists(folder))
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Cartella modelli '") + folder + QStringLiteral("' Inesistente  !"));
        TransactionManager &transactions = databases.tempTransactions();
        transactions.BeginTrans();
        try {
            const QString insert =
                QStringLiteral("INSERT INTO %1 (modello, filemodello) VALUES (?, ?)").arg(databases.TableName(QStringLiteral("Modelli"), -1, 0));
            for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Unsorted))
                BoundStatement::execute(databases.tempConnection(), insert, {QString(name).remove(QStringLiteral(".rtf")), name});
            transactions.CommitTrans();
        } catch (const KvError &) {
            transactions.RollbackTrans();
            throw;
        }
    } catch (const KvError &error) {
        riporta(error, "IGridClass_InitMember");
    }
}

void ModificaModelli_C::PrinterCommand()
{
    try {
        const QString path = FileSystemObject::BuildPath(cartellaModelli(), m_fields->item(QStringLiteral("filemodello")).value().toString());
        if (!FileSystemObject::FileExists(path))
            throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("Impossibile trovare il file: ") + path);
        QString errorText;
        Utility::MyShellExecute(nullptr, QStringLiteral("OPEN"), path, QString(), QString(), 1, errorText);
    } catch (const KvError &error) {
        riporta(error, "IGridClass_PrinterCommand");
    }
}
