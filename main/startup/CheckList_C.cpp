#include "main/startup/CheckList_C.h"
#include "platform/common/CommonApplication.h"
#include "platform/errors/ErrorReporter.h"
#include "shared/system/Utility.h"

void CheckList_C::Stampa()
{
    try {
        QString file = CommonApplication::instance().environment().programFolder()
                       + QStringLiteral("Check_list_fascicolo_clientela.pdf");
        QString switches;
        // Shows its own failures at once.
        Utility::LaunchPDF(file, switches);
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".CheckList_C.Stampa"),
                                         ErrorEntry::Failure, false, 0);
        ErrorReporter::instance().ShowErrors();
    }
}
