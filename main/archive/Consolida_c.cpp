#include "main/archive/Consolida_c.h"
#include "main/services/PreElaborazionePrestazioni.h"
#include "main/services/PrestazioniLavoro.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

namespace {

// One branch of the candidates: the same columns, its own condition.
QString ramo(const QString &condizione)
{
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    const SqlDialect &dialect = manager.driver().sqlDialect();
    const QString importo = dialect.IIfExpression(QStringLiteral("p.ImportoEuro=0"),
                                                  dialect.textDelimiter() + QStringLiteral("non determinabile  ") + dialect.textDelimiter(),
                                                  QStringLiteral("p.ImportoEuro"));
    return QStringLiteral(" SELECT P.IDPrestazione, P.NumeroRegistrazione, P.DataRegistrazione, ") + importo
           + QStringLiteral("  as ImportoEuro, p.Descrizione, p.Frazione From ") + manager.TableName(QStringLiteral("PRESTAZIONI"))
           + QStringLiteral(" AS P Where") + condizione;
}

} // namespace

Consolida_c::Consolida_c(QObject *parent) : QObject(parent) {}

void Consolida_c::report(const KvError &error, const QString &member)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".Consolida_c.") + member, ErrorEntry::Failure, true, 0);
}

QString Consolida_c::sqlCommand() const
{
    try {
        const QString soglia = QString::number(ModuloMain::SogliaFrazionate, 'f', 0);
        // One selection of both conditions: a service of an undetermined amount of 15,000 or
        // more meets both and is listed once, and an index gives the order a page at a time.
        return ramo(QStringLiteral(" (P.ImportoEuro >= ") + soglia + QStringLiteral(") OR (P.ImportoEuro > 0 and P.ImportoEuro <")
                    + soglia + QStringLiteral(" And P.Frazione <> 0) OR P.ImportoIndeterminato <>0"))
               + QStringLiteral(" ORDER BY Frazione, Descrizione, DataRegistrazione");
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_SqlCommand"));
        throw;
    }
}

void Consolida_c::InitMember()
{
    try {
        m_fields.Clear();
        PrestazioniLavoro::AggiungiCampi(m_fields, {{"Sel", " ", 400, DataField::WholeNumber, 0},
                                                    {"IDPrestazione", nullptr, -1, DataField::WholeNumber, 0},
                                                    {"NumeroRegistrazione", "Numero", 1000, DataField::WholeNumber, DataField::Right},
                                                    {"DataRegistrazione", "Data", 1500, DataField::Date, DataField::Centre},
                                                    {"ImportoEuro", "Importo", 2000, DataField::Amount, DataField::Right},
                                                    {"Descrizione", nullptr, 5500, DataField::Text, DataField::Left},
                                                    {"Frazione", nullptr, -1, 0, 0}});
        // The tick column has no query column of its own.
        m_fields.item(QStringLiteral("Sel")).setSourceField(QString());
        m_fields.item(QStringLiteral("IDPrestazione")).setKey(true);
        m_parameters = std::make_shared<ParameterCollection>();
        m_parameters->Add(QStringLiteral("ModificaEliminaRegarch")).setValue(false);
        PrestazioniLavoro::LeggiPerPagina(m_extended, QStringLiteral("IDPrestazione"));
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_InitMember"));
        throw;
    }
}

bool Consolida_c::DeleteCommand()
{
    try {
        if (!PrestazioniLavoro::ConfermaEliminazione())
            return true;
        // Not registered yet: only the working rows go, with the titles of its persons.
        PrestazioniLavoro::Elimina(PrestazioniLavoro::Chiave(m_fields));
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_DeleteCommand"));
        throw;
    }
}

void Consolida_c::PrinterCommand()
{
    try {
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("PrinterCommand non è implementato in questa classe."));
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_PrinterCommand"));
        throw;
    }
}
