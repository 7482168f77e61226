#include "main/clients/fcSoggettoDataEntry.h"
#include "platform/common/DataField.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"

DataFields *fcSoggettoDataEntry::fieldsClass()
{
    if (!m_fields)
        m_fields = std::make_unique<DataFields>();
    return m_fields.get();
}

void fcSoggettoDataEntry::InitMember()
{
    try {
        DataField &id = fieldsClass()->Add(QStringLiteral("IDSoggetto"));
        id.setType(DataField::WholeNumber);
        id.setKey(true);
        id.setTable(QStringLiteral("Soggetto"));
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QLatin1Char('.') + QString::fromLatin1(metaObject()->className())
                                             + QStringLiteral(".IFormClass_InitMember"),
                                         ErrorEntry::Failure, true, 0);
    }
}
