#include "main/users/Operatori_C.h"
#include "main/common/FormHelpers.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SettingsCollection.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"

const QString Operatori_C::Principale = QStringLiteral("Professionista");

bool Operatori_C::principale(const QString &descrizione)
{
    return descrizione.trimmed().compare(Principale, Qt::CaseInsensitive) == 0;
}

bool Operatori_C::operatoreAttualePrincipale()
{
    const SettingsCollection *settings = CommonApplication::instance().environment().settings();
    if (!settings || !settings->contains(QStringLiteral("Operatore")))
        return false;
    return principale(settings->item(QStringLiteral("Operatore")).value().toString());
}

void Operatori_C::report(const KvError &error, const QString &member)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".Operatori_C.IGridClass_") + member,
                                     ErrorEntry::Failure, false, 0);
    ErrorReporter::instance().ShowErrors();
}

QString Operatori_C::sqlCommand() const
{
    return QStringLiteral("Select * from ")
        + CommonApplication::instance().databaseManager().TableName(QStringLiteral("TabellaOperatori"), -1, 0);
}

void Operatori_C::InitMember()
{
    try {
        auto fields = std::make_unique<DataFields>();
        DataField &id = fields->Add(QStringLiteral("IDOperatore"));
        id.setCaption(QStringLiteral("Codice Operatore"));
        id.setType(2);
        id.setWidth(2000);
        DataField &name = fields->Add(QStringLiteral("Descrizione"));
        name.setCaption(QStringLiteral("Descrizione"));
        name.setType(1);
        name.setWidth(8000);
        m_fields = std::move(fields);
    } catch (const KvError &error) {
        report(error, QStringLiteral("InitMember"));
    }
}

QString Operatori_C::buttonsVisible() const
{
    ErrorReporter::instance().Clear();
    return operatoreAttualePrincipale() ? QStringLiteral("SSSNN") : QStringLiteral("NNNNN");
}

bool Operatori_C::DeleteCommand()
{
    try {
        ErrorReporter::instance().Clear();
        if (!m_fields)
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Nessun operatore selezionato."));
        if (!operatoreAttualePrincipale()) {
            Interaction::instance().msgBox(QStringLiteral("Solo l'utente ") + Principale + QStringLiteral(" può eliminare gli operatori."),
                                           Interaction::Exclamation);
            return true;
        }
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        const QString table = manager.TableName(QStringLiteral("TabellaOperatori"), -1, 0);
        const qint64 id = m_fields->item(QStringLiteral("IDOperatore")).value().toLongLong();
        // The stored name decides, not only the row the grid showed.
        QString stored = m_fields->item(QStringLiteral("Descrizione")).value().toString();
        auto row = BoundStatement::open(manager.mainConnection(),
                                        QStringLiteral("SELECT Descrizione FROM %1 WHERE IDOperatore = ?").arg(table), {id});
        if (row && !row->eof())
            stored = row->value(QStringLiteral("Descrizione")).toString();
        if (principale(stored) || principale(m_fields->item(QStringLiteral("Descrizione")).value().toString())) {
            Interaction::instance().msgBox(QStringLiteral("Non è possibile eliminare l'utente ") + Principale,
                                           Interaction::Exclamation);
            return true;
        }
        if (Interaction::instance().msgBox(ModuloMain::fnDomandaEliminazione(m_fields->item(QStringLiteral("Descrizione")).value().toString()),
                                           static_cast<int>(Interaction::YesNo) | Interaction::Exclamation)
            != Interaction::Yes)
            return true;
        BoundStatement::execute(manager.mainConnection(), QStringLiteral("DELETE FROM %1 WHERE IDOperatore = ?").arg(table), {id});
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("ButtonsVisible"));
        return false;
    }
}
