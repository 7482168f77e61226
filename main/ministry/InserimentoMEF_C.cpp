#include "main/ministry/InserimentoMEF_C.h"
#include "main/services/PrestazioniLavoro.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

InserimentoMEF_C::InserimentoMEF_C(QObject *parent) : QObject(parent), m_parameters(std::make_shared<ParameterCollection>())
{
    ErrorReporter::instance().Clear();
    m_parameters->Add(QStringLiteral("cltID"));
}

void InserimentoMEF_C::report(const KvError &error, const QString &member)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".InserimentoMef_C.") + member,
                                     ErrorEntry::Failure, false, 0);
    ErrorReporter::instance().ShowErrors();
}

QString InserimentoMEF_C::sqlCommand() const
{
    try {
        return PrestazioniLavoro::RegistrazioniDaScegliere(
            CommonApplication::instance().databaseManager().TableName(QStringLiteral("regarchPrestazioni"), -1, 0));
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_SqlCommand"));
        return QString();
    }
}

void InserimentoMEF_C::InitMember()
{
    try {
        m_fields.Clear();
        PrestazioniLavoro::AggiungiCampi(m_fields, {{"Sel", " ", 400, 0, 0},
                                                    {"Numero", "Numero", 1000, DataField::Text, DataField::Right},
                                                    {"Data", "Data", 1500, DataField::Date, DataField::Centre},
                                                    {"Importo", "Importo", 1500, DataField::Amount, DataField::Right},
                                                    {"Descrizione", nullptr, 6400, DataField::Text, DataField::Left},
                                                    {"IDProgressivo", nullptr, -1, DataField::Text, 0},
                                                    {"IDPrestazione", nullptr, -1, 0, 0}});
        // The tick column has no query column of its own.
        m_fields.item(QStringLiteral("Sel")).setSourceField(QString());
        m_fields.item(QStringLiteral("Importo")).setSourceField(QStringLiteral("importo"));
        m_fields.item(QStringLiteral("IDPrestazione")).setKey(true);
        PrestazioniLavoro::LeggiPerPagina(m_extended, QStringLiteral("IDPrestazione"));
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_InitMember"));
    }
}
