#include "main/reports/InserimentoSgn_C.h"
#include "main/services/PrestazioniLavoro.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

InserimentoSgn_C::InserimentoSgn_C(QObject *parent) : QObject(parent), m_parameters(std::make_shared<ParameterCollection>())
{
    clear();
    m_parameters->Add(QStringLiteral("StatoForm")).setValue(0);
    m_parameters->Add(QStringLiteral("cltID"));
}

void InserimentoSgn_C::clear()
{
    ErrorReporter::instance().Clear();
}

void InserimentoSgn_C::report(const KvError &error, const QString &procedure)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".InserimentoSgn_C.") + procedure,
                                     ErrorEntry::Failure, false, 0);
    ErrorReporter::instance().ShowErrors();
}

std::shared_ptr<ParameterCollection> InserimentoSgn_C::parametersClass()
{
    clear();
    return m_parameters;
}

QString InserimentoSgn_C::formName() const
{
    clear();
    return QStringLiteral("Inserimento Segnalazioni Sospette");
}

DataFields *InserimentoSgn_C::fieldsClass()
{
    clear();
    return &m_fields;
}

QString InserimentoSgn_C::sqlCommand() const
{
    clear();
    // One row per registration in force; cancelled and superseded ones never show.
    return PrestazioniLavoro::RegistrazioniDaScegliere(
        CommonApplication::instance().databaseManager().TableName(QStringLiteral("regarchPrestazioni")));
}

QString InserimentoSgn_C::formAction() const
{
    clear();
    return QStringLiteral("Segnalazioni_F");
}

QString InserimentoSgn_C::formFilter() const
{
    clear();
    return QString();
}

bool InserimentoSgn_C::DeleteCommand()
{
    clear();
    return true;
}

QString InserimentoSgn_C::buttonsVisible() const
{
    clear();
    return QStringLiteral("SNNNS");
}

void InserimentoSgn_C::InitMember()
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
        m_fields.item(QStringLiteral("IDPrestazione")).setKey(true);
        // The tick column has no query column of its own.
        m_fields.item(QStringLiteral("Sel")).setSourceField(QString());
        PrestazioniLavoro::LeggiPerPagina(m_extended, QStringLiteral("IDPrestazione"));
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_InitMember"));
    }
}
