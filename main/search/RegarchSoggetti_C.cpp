#include "main/search/RegarchSoggetti_C.h"
#include "main/common/FormHelpers.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

QString RegarchSoggetti_C::sqlCommand() const
{
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        return QStringLiteral("          SELECT Val(CLIENTI.idCodice) as idCodice, CLIENTI.idStato, CLIENTI.DataRettifica, CLIENTI.Denominazione, ")
               + QStringLiteral("        CLIENTI.CodiceFiscale, CLIENTI.idSoggetto ") + QStringLiteral(" FROM ")
               + manager.TableName(QStringLiteral("regarchSoggetti")) + QStringLiteral(" CLIENTI ") + QStringLiteral(" LEFT JOIN ")
               + manager.TableName(QStringLiteral("sgnSoggetti")) + QStringLiteral(" CLIENTIEXT ")
               + QStringLiteral(" ON CLIENTI.idSoggetto = CLIENTIEXT.idSoggettoRegarch ");
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".regarchSoggetti_C.IGridClass_SqlCommand"),
                                         ErrorEntry::Failure, true, 0);
        return QString();
    }
}

void RegarchSoggetti_C::InitMember()
{
    try {
        if (m_fields.count() == 0) {
            ModuloMain::sbCreateNavField(m_fields.Add(QStringLiteral("idCodice")), QStringLiteral("Codice"), 2, false, 1000);
            ModuloMain::sbCreateNavField(m_fields.Add(QStringLiteral("idStato")), QString(), 2, false, -1);
            ModuloMain::sbCreateNavField(m_fields.Add(QStringLiteral("DataRettifica")), QStringLiteral("Data Rettifica"), 4, false, 1500);
            ModuloMain::sbCreateNavField(m_fields.Add(QStringLiteral("Denominazione")), QString(), 1, false, 5000);
            ModuloMain::sbCreateNavField(m_fields.Add(QStringLiteral("CodiceFiscale")), QStringLiteral("Codice Fiscale"), 1, false, 2000);
            ModuloMain::sbCreateNavField(m_fields.Add(QStringLiteral("idSoggetto")), QStringLiteral("idSoggetto"), 2, true, -1);
        }
        if (!m_extended)
            return;
        const std::pair<const char *, KvValue> properties[] = {
            {"SortCondition", QStringLiteral("idCodice ASC, DataRettifica ASC")}, {"AllowSort", true}, {"AllowMultipleSort", true}};
        for (const auto &[key, value] : properties) {
            const QString name = QString::fromLatin1(key);
            if (!m_extended->contains(name))
                m_extended->Add(name);
            m_extended->item(name).setValue(value);
        }
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".RegarchSoggetti_C.IGridClass_InitMember"),
                                         ErrorEntry::Failure, true, 0);
    }
}
