#include "main/staff/grdAvvenutaFormazione_C.h"
#include "main/staff/Formazione_C.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

namespace {

void report(const KvError &error, const QString &member)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".grdAvvenutaFormazione_C.") + member,
                                     ErrorEntry::Failure, true, 0);
}

} // namespace

grdAvvenutaFormazione_C::grdAvvenutaFormazione_C(QObject *parent)
    : QObject(parent), m_parameters(std::make_shared<ParameterCollection>())
{
}

QString grdAvvenutaFormazione_C::sqlCommand() const
{
    try {
        return QStringLiteral("Select * from ")
               + CommonApplication::instance().databaseManager().TableName(QStringLiteral("formazione"), -1, 0);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_SqlCommand"));
        return QString();
    }
}

void grdAvvenutaFormazione_C::InitMember()
{
    try {
        // The column holds hours, as in the training plans.
        Formazione_C::colonnePiani(m_fields, "Durata h");
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_InitMember"));
    }
}
