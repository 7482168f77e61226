#include "main/documents/Errori_Prn.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/report/ReportControl.h"
#include "shared/system/Utility.h"

Errori_Prn::Errori_Prn(QWidget *parent) : QWidget(parent), VSR(new ReportControl(this))
{
    setObjectName(QStringLiteral("Errori_Prn"));
    VSR->setObjectName(QStringLiteral("VSR"));
}

QObject *Errori_Prn::reportObject()
{
    return VSR;
}

bool Errori_Prn::OpenReport()
{
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        VSR->Load(CommonApplication::instance().environment().layoutFolder() + QStringLiteral("errori.xml"), QStringLiteral("errori"));
        VSR->dataSource().setConnectionString(manager.regarchConnection().adoConnection().connectionString());
        VSR->dataSource().setRecordSource(
            QStringLiteral("SELECT E.IDSoggetto, E.Errore, S.Denominazione FROM %1 E LEFT JOIN %2 S ON S.IDSoggetto = E.IDSoggetto")
                .arg(manager.TableName(QStringLiteral("Errori")), manager.TableName(QStringLiteral("Soggetto"))));
        // A check that found nothing would print a page of headings only.
        if (!VSR->HasRecords()) {
            Interaction::instance().msgBox(QStringLiteral("Nessuna anomalia riscontrata"), Interaction::Information);
            return false;
        }
        return true;
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".Errori_Prn.IFormPrintable_OpenReport"),
                                         ErrorEntry::Failure, true, 0);
        return false;
    }
}
