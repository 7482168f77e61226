#include "main/ministry/mefEffettuate_C.h"
#include "main/common/FormHelpers.h"
#include "main/services/PrestazioniLavoro.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"
#include "platform/navigator/PrintBase.h"
#include "shared/system/Utility.h"

mefEffettuate_C::mefEffettuate_C(QObject *parent) : QObject(parent), m_parameters(std::make_shared<ParameterCollection>())
{
    m_parameters->Add(QStringLiteral("cltID"));
}

void mefEffettuate_C::report(const KvError &error, const QString &member)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".mefEffettuate_C.") + member,
                                     ErrorEntry::Failure, true, 0);
}

QString mefEffettuate_C::sqlCommand() const
{
    try {
        return QStringLiteral("Select idComunicazione,NumeroIdentificativo, Data, Prestazione, Violazione, DataSpedizione from ")
               + CommonApplication::instance().databaseManager().TableName(QStringLiteral("mefComunicazioni"), -1, 0);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_SqlCommand"));
        return QString();
    }
}

void mefEffettuate_C::InitMember()
{
    try {
        m_fields.Clear();
        PrestazioniLavoro::AggiungiCampi(m_fields,
                                         {{"idComunicazione", "ID", -1, DataField::WholeNumber, DataField::Right},
                                          {"NumeroIdentificativo", "Numero", 1000, DataField::WholeNumber, DataField::Right},
                                          {"Data", "Data Comunicazione", 1500, DataField::Date, DataField::Centre},
                                          {"Prestazione", nullptr, 4000, DataField::Text, DataField::Left},
                                          {"Violazione", nullptr, 4000, DataField::Text, DataField::Left},
                                          {"Dataspedizione", "Data Spedizione Com.", 1500, DataField::Date, DataField::Centre}});
        m_fields.item(QStringLiteral("idComunicazione")).setKey(true);
        m_fields.item(QStringLiteral("NumeroIdentificativo")).setKey(true);
        PrestazioniLavoro::LeggiPerPagina(m_extended, QStringLiteral("idComunicazione"));
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_InitMember"));
    }
}

bool mefEffettuate_C::DeleteCommand()
{
    // The communication chosen is named: the operator sees which one a "Sì" deletes.
    const DataField *numero = m_fields.find(QStringLiteral("NumeroIdentificativo"));
    const DataField *data = m_fields.find(QStringLiteral("Data"));
    const QString nome = numero && data ? ModuloMain::fnNomeNumerato(QStringLiteral("comunicazione"), numero->value(), data->value()) : QString();
    if (Interaction::instance().msgBox(ModuloMain::fnDomandaEliminazione(nome),
                                       static_cast<int>(Interaction::YesNo) | Interaction::Exclamation | Interaction::DefaultButton2)
        != Interaction::Yes)
        return true;
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    TransactionManager &transactions = manager.regarchTransactions();
    try {
        const qint64 id = m_fields.item(QStringLiteral("idComunicazione")).value().toLongLong();
        transactions.BeginTrans();
        for (const char *table : {"mefcomunicazioni", "mefStudio", "mefprestazionisegnalate"})
            BoundStatement::execute(manager.regarchConnection(),
                                    QStringLiteral("DELETE FROM %1 where IDComunicazione = ?")
                                        .arg(manager.TableName(QString::fromLatin1(table), -1, 0)),
                                    {id});
        transactions.CommitTrans();
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_DeleteCommand"));
        if (transactions.inTransaction())
            transactions.RollbackTrans();
        return false;
    }
}

void mefEffettuate_C::PrinterCommand()
{
    try {
        PrintRequest stampa = Navigator::current()->PrintObject(QStringLiteral("ComunicazioniMef_Prn"));
        if (!stampa.isValid())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        stampa.parameters()->item(QStringLiteral("IDComunicazione")).setValue(m_fields.item(QStringLiteral("IDcomunicazione")).value());
        stampa.parameters()->item(QStringLiteral("DataSegnalazione")).setValue(m_fields.item(QStringLiteral("Data")).value());
        stampa.Run();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_PrinterCommand"));
    }
}
