#include "main/common/ModuleErrors.h"
#include "platform/errors/ErrorReporter.h"
#include "shared/system/Utility.h"

namespace ModuleErrors {

QString source(const QString &module, const QString &procedure)
{
    return Utility::ProgramName() + QLatin1Char('.') + module + QLatin1Char('.') + procedure;
}

void collect(const KvError &error, const QString &module, const QString &procedure)
{
    ErrorReporter::instance().Report(error, source(module, procedure), ErrorEntry::Failure, true);
}

} // namespace ModuleErrors
