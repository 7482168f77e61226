#include "main/archive/ModificaEliminaRegarch_C.h"
#include "main/services/PrestazioniLavoro.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

namespace {

void report(const KvError &error, const char *member)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".ModificaEliminaRegarch_C.") + QString::fromLatin1(member),
                                     ErrorEntry::Failure, true, 0);
}

} // namespace

ModificaEliminaRegarch_C::ModificaEliminaRegarch_C(QObject *parent)
    : QObject(parent), m_parameters(std::make_shared<ParameterCollection>())
{
    m_parameters->Add(QStringLiteral("ModificaEliminaRegarch")).setValue(true);
    m_parameters->Add(QStringLiteral("IDPrestazioneRegarch")).setValue(0);
}

QString ModificaEliminaRegarch_C::sqlCommand() const
{
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        const SqlDialect &dialect = manager.driver().sqlDialect();
        const QString quote = dialect.textDelimiter();
        const auto text = [&quote](const char *value) { return quote + QString::fromLatin1(value) + quote; };
        // One row a registration in force, its group's last row, by number: the number's
        // index orders the rows and a page reads only its own.
        return PrestazioniLavoro::RegistrazioniInVigore(
                   manager.TableName(QStringLiteral("regarchPrestazioni"), -1, 0),
                   QStringLiteral("r.IDPrestazione AS IDPrestazione, r.Data AS Data, r.Descrizione AS Descrizione, ")
                       + dialect.IIfExpression(QStringLiteral("r.Importo=0"), text("non determinabile  "), QStringLiteral("r.Importo"))
                       + QStringLiteral(" AS importo, r.idStato AS idStato, r.IDProgressivo AS Numero"),
                   {QStringLiteral("Data"), QStringLiteral("Descrizione"), QStringLiteral("Importo"), QStringLiteral("idStato"),
                    QStringLiteral("Multipla")})
               + QStringLiteral(" ORDER BY Numero");
    } catch (const KvError &error) {
        report(error, "IGridClass_SqlCommand");
        throw;
    }
}

void ModificaEliminaRegarch_C::InitMember()
{
    try {
        m_fields.Clear();
        m_fields.Add(QStringLiteral("IDProgressivo")).setType(DataField::Text);
        m_fields.item(QStringLiteral("IDProgressivo")).setWidth(-1);
        DataField &id = m_fields.Add(QStringLiteral("IDPrestazione"));
        id.setKey(true);
        id.setWidth(-1);
        DataField &stato = m_fields.Add(QStringLiteral("idStato"));
        stato.setCaption(QStringLiteral(" "));
        stato.setType(DataField::WholeNumber);
        stato.setWidth(-1);
        const auto colonna = [this](const char *name, const QString &caption, int type, int width, int alignment) {
            DataField &field = m_fields.Add(QString::fromLatin1(name));
            if (!caption.isNull())
                field.setCaption(caption);
            field.setType(type);
            field.setWidth(width);
            field.setAlignment(alignment);
        };
        colonna("Numero", QStringLiteral("Numero"), DataField::Text, 1000, DataField::Right);
        colonna("Data", QStringLiteral("Data"), DataField::Date, 1500, DataField::Centre);
        colonna("Importo", QStringLiteral("Importo"), DataField::Amount, 2000, DataField::Right);
        colonna("Descrizione", QString(), DataField::Text, 6500, DataField::Left);
        PrestazioniLavoro::LeggiPerPagina(m_extended, QStringLiteral("IDPrestazione"));
    } catch (const KvError &error) {
        report(error, "IGridClass_InitMember");
        throw;
    }
}
