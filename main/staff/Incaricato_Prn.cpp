#include "main/staff/Incaricato_Prn.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/report/ReportControl.h"
#include "shared/system/Utility.h"

Incaricato_Prn::Incaricato_Prn(QWidget *parent) : QWidget(parent), VSR(new ReportControl(this))
{
    setObjectName(QStringLiteral("Incaricato_Prn"));
    VSR->setObjectName(QStringLiteral("VSR"));
}

QObject *Incaricato_Prn::reportObject()
{
    return VSR;
}

bool Incaricato_Prn::OpenReport()
{
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        VSR->Load(CommonApplication::instance().environment().layoutFolder() + QStringLiteral("incaricati.xml"),
                  QStringLiteral("incaricati"));
        VSR->dataSource().setConnectionString(manager.regarchConnection().adoConnection().connectionString());
        // The firm and the staff share column names: the layout reads them under names of their own.
        VSR->dataSource().setRecordSource(
            QStringLiteral("select *, s.Cognome AS StudioCognome, s.Nome AS StudioNome, s.CodiceFiscale AS StudioCodiceFiscale, "
                           "i.Cognome AS IncaricatoCognome, i.Nome AS IncaricatoNome, i.CodiceFiscale AS IncaricatoCodiceFiscale "
                           "from %1 s,%2 i")
                .arg(manager.TableName(QStringLiteral("Studio"), -1, 0), manager.TableName(QStringLiteral("incaricato"), -1, 0)));
        return true;
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".Incaricato_Prn.IFormPrintable_OpenReport"),
                                         ErrorEntry::Failure, true, 0);
        return false;
    }
}
