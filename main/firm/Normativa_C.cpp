#include "main/firm/Normativa_C.h"
#include "main/common/FormHelpers.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SettingsCollection.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"

#include <QDir>
#include <QFileInfo>

namespace {

DatabaseManager &manager()
{
    return CommonApplication::instance().databaseManager();
}

QString folder()
{
    return CommonApplication::instance().environment().settings()->item(QStringLiteral("PathNormativa")).value().toString();
}

void report(const KvError &error, const QString &procedure)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".Normativa_C.") + procedure,
                                     ErrorEntry::Failure, true, 0);
}

} // namespace

QString Normativa_C::sqlCommand() const
{
    return QStringLiteral("Select * from ") + manager().TableName(QStringLiteral("Normativa"), -1, 0) +
           QStringLiteral(" order by filenormativa");
}

void Normativa_C::InitMember()
{
    ErrorReporter &errors = ErrorReporter::instance();
    bool begun = false;
    try {
        const bool quiet = errors.quiet();
        try {
            manager().CreateTempTable(QStringLiteral("normativa"), QString(), true);
            manager().tempConnection().Execute(QStringLiteral("delete from ") + manager().TableName(QStringLiteral("normativa")));
        } catch (const KvError &) {
            // Dropped below: an unusable table fails on its own at the inserts.
        }
        errors.setQuiet(true);
        errors.Clear();
        errors.setQuiet(quiet);

        const QString path = folder();
        const QDir dir(path);
        if (path.isEmpty() || !dir.exists())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Cartella Normativa '") + path + QStringLiteral("' Inesistente  !"));

        manager().tempTransactions().BeginTrans();
        begun = true;
        const QString table = manager().TableName(QStringLiteral("normativa"));
        for (const QString &file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
            QString title = file;
            title.remove(QStringLiteral("pdf"), Qt::CaseSensitive);
            manager().tempConnection().Execute(QStringLiteral("insert into %1 (normativa, filenormativa) values ('%2', '%3')")
                                                   .arg(table, ModuloCommon::s2sql(title), ModuloCommon::s2sql(file)));
        }
        manager().tempTransactions().CommitTrans();
        begun = false;

        m_fields = std::make_unique<DataFields>();
        DataField &titolo = m_fields->Add(QStringLiteral("Normativa"));
        titolo.setWidth(11000);
        titolo.setCaption(QStringLiteral("Normativa"));
        DataField &file = m_fields->Add(QStringLiteral("fileNormativa"));
        file.setWidth(-1);
        file.setCaption(QStringLiteral("fileNormativa"));
    } catch (const KvError &error) {
        // A failed insert must not leave the temporary database's transaction open.
        if (begun) {
            try {
                manager().tempTransactions().RollbackTrans();
            } catch (const KvError &) {
            }
        }
        report(error, QStringLiteral("IGridClass_InitMember"));
    }
}

void Normativa_C::PrinterCommand()
{
    try {
        const QString file = folder() + (m_fields ? m_fields->item(QStringLiteral("filenormativa")).value().toString() : QString());
        if (!QFileInfo(file).isFile())
            throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("File non trovato: ") + file);
        QString errorText;
        // A file the desktop cannot open shows nothing, as the list stays usable.
        Utility::MyShellExecute(nullptr, QStringLiteral("OPEN"), file, QString(), QString(), 5, errorText);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_PrinterCommand"));
    }
}
