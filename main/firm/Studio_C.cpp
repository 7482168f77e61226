/*
 * Builds the field list, whose one field is the key IDStudio, and reports a KvError instead of
 * passing it on.
 */
#include "main/firm/Studio_C.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"

void Studio_C::InitMember()
{
    try {
        // Replaces any earlier list, so pointers taken from fieldsClass before this call become
        // invalid.
        m_fields = std::make_unique<DataFields>();
        m_fields->Add(QStringLiteral("IDStudio")).setType(2);
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".fcAnagraficaStudio.IFormClass_InitMember"),
                                         ErrorEntry::Failure, true, 0);
    }
}
