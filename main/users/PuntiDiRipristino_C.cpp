#include "main/users/PuntiDiRipristino_C.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SettingsCollection.h"
#include "platform/components/RestorePointManager.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"

#include <QLocale>
#include <algorithm>

namespace {

QString setting(const char *name)
{
    return CommonApplication::instance().environment().settings()->item(QString::fromLatin1(name)).value().toString();
}

} // namespace

PuntiDiRipristino_C::PuntiDiRipristino_C(QObject *parent) : QObject(parent) {}

PuntiDiRipristino_C::~PuntiDiRipristino_C() = default;

QString PuntiDiRipristino_C::sqlCommand() const
{
    try {
        // The rows go in oldest first: the shown date is regional text and does not sort.
        return QStringLiteral("select * from ")
            + CommonApplication::instance().databaseManager().TableName(QStringLiteral("pdr"), -1, 0)
            + QStringLiteral(" order by rowid");
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".PuntiDiRipristino_C.IGridClass_SqlCommand"),
                                         ErrorEntry::Failure, true, 0);
        return QString();
    }
}

void PuntiDiRipristino_C::riempiLista(RestorePointManager &manager, const QString &firmCode)
{
    DatabaseManager &databases = CommonApplication::instance().databaseManager();
    databases.TempTableName(QStringLiteral("pdr"));
    databases.CreateTempTable(QStringLiteral("pdr"), QString(), true);
    ErrorReporter::instance().Clear();
    const QString table = databases.TableName(QStringLiteral("pdr"), -1, 0);

    const QMap<QString, RestorePoint> listed = manager.List(firmCode);
    // An archive that cannot be read is told; the others are listed all the same.
    if (!manager.lastError().isEmpty())
        ErrorReporter::instance().Add(ErrorNumbers::UserMessage, manager.lastError(),
                                      Utility::ProgramName() + QStringLiteral(".PuntiDiRipristino_C.riempiLista"),
                                      ErrorEntry::Warning);
    QList<QString> files = listed.keys();
    std::stable_sort(files.begin(), files.end(), [&listed](const QString &a, const QString &b) {
        return listed.value(a).DateTime < listed.value(b).DateTime;
    });

    TransactionManager &transactions = databases.tempTransactions();
    transactions.BeginTrans();
    try {
        const QString insert = QStringLiteral("INSERT INTO %1 (zipfile, codicestudio, dataora, descrizione, tipo, versione) "
                                              "VALUES (?, ?, ?, ?, ?, ?)").arg(table);
        for (const QString &file : files) {
            const RestorePoint point = listed.value(file);
            BoundStatement::execute(databases.tempConnection(), insert,
                                    {file, point.FirmCode, point.DateTime.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                     point.Description,
                                     point.Kind == RestorePoint::Automatic ? QStringLiteral("Automatico") : QStringLiteral("Manuale"),
                                     point.Version});
        }
        transactions.CommitTrans();
    } catch (const KvError &) {
        transactions.RollbackTrans();
        throw;
    }
}

void PuntiDiRipristino_C::InitMember()
{
    try {
        if (!m_manager)
            m_manager = std::make_unique<RestorePointManager>();
        m_manager->Init(setting("PathDatabase"));
        riempiLista(*m_manager, setting("CodiceStudio"));

        auto fields = std::make_unique<DataFields>();
        const struct
        {
            const char *key;
            const char *caption;
            int width;
        } columns[] = {{"zipfile", "Zip file", -1},
                       {"dataora", "Data", 2000},
                       {"descrizione", "Descrizione", 6000},
                       {"tipo", "Tipo", 1000},
                       {"versione", "Versione archivi", 2000}};
        for (const auto &column : columns) {
            DataField &field = fields->Add(QString::fromLatin1(column.key));
            field.setWidth(column.width);
            field.setCaption(QString::fromUtf8(column.caption));
        }
        fields->item(QStringLiteral("versione")).setAlignment(1);
        m_fields = std::move(fields);
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".PuntiDiRipristino_C.IGridClass_InitMember"),
                                         ErrorEntry::Failure, true, 0);
    }
}
