#include "main/staff/Formazione_prn.h"
#include "main/clients/ElencoIdSoggetti.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/report/ReportControl.h"
#include "shared/system/Utility.h"

Formazione_prn::Formazione_prn(QWidget *parent) : QWidget(parent), VSR(new ReportControl(this))
{
    setObjectName(QStringLiteral("Formazione_prn"));
    VSR->setObjectName(QStringLiteral("VSR"));
}

QObject *Formazione_prn::reportObject()
{
    return VSR;
}

bool Formazione_prn::OpenReport()
{
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        // Only whole numbers reach the statement; no key, or no parameter, selects no plan.
        const QString filtro = m_parameters->contains(QStringLiteral("filtro"))
                                   ? m_parameters->item(QStringLiteral("filtro")).value().toString()
                                   : QString();
        const QString chiavi = ElencoIdSoggetti::perSql(ElencoIdSoggetti::leggi(filtro));
        VSR->Load(CommonApplication::instance().environment().layoutFolder() + QStringLiteral("formazione.xml"),
                  QStringLiteral("formazione"));
        VSR->dataSource().setConnectionString(manager.regarchConnection().adoConnection().connectionString());
        VSR->dataSource().setRecordSource(
            QStringLiteral("select *, Right(data,2) || '/' || Mid(data,5,2) || '/' || Left(data,4) as dataformazione from %1 s, %2 f"
                           " where %3")
                .arg(manager.TableName(QStringLiteral("studio"), -1, 0), manager.TableName(QStringLiteral("formazione"), -1, 0),
                     chiavi.isEmpty() ? QStringLiteral("0 = 1") : QStringLiteral("idformazione in(%1)").arg(chiavi)));
        return true;
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".Formazione_prn.IFormPrintable_OpenReport"),
                                         ErrorEntry::Failure, true, 0);
        return false;
    }
}
