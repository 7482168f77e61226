#include "main/staff/Incaricato_C.h"
#include "main/common/Progressivi.h"
#include "main/services/PrestazioniLavoro.h"
#include "main/staff/Personale.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/PrintBase.h"
#include "shared/system/Utility.h"

void Incaricato_C::report(const KvError &error, const QString &member)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".Incaricato_C.") + member,
                                     ErrorEntry::Failure, true, 0);
}

QString Incaricato_C::sqlCommand() const
{
    try {
        return QStringLiteral("select * from ")
               + CommonApplication::instance().databaseManager().TableName(QStringLiteral("incaricato"), -1, 0);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_SqlCommand"));
        return QString();
    }
}

void Incaricato_C::InitMember()
{
    try {
        m_fields.Clear();
        PrestazioniLavoro::AggiungiCampi(m_fields, {{"idincaricato", "idincaricato", -1, DataField::WholeNumber, DataField::Left},
                                                    {"Cognome", "Cognome", 4000, DataField::Text, DataField::Left},
                                                    {"Nome", "Nome", 4000, DataField::Text, DataField::Left},
                                                    {"CodiceFiscale", "Codice Fiscale", 2500, DataField::Text, DataField::Left}});
        m_fields.item(QStringLiteral("idincaricato")).setKey(true);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_InitMember"));
    }
}

bool Incaricato_C::DeleteCommand()
{
    ErrorReporter::instance().Clear();
    if (Interaction::instance().msgBox(QStringLiteral("Si desidera eliminare l'incaricato selezionato?"),
                                       static_cast<int>(Interaction::YesNo) | Interaction::Exclamation)
        != Interaction::Yes)
        return true;
    try {
        Personale::eliminaInTransazione({"incaricato", "formazioneincaricati"}, QStringLiteral("idincaricato"),
                                        KvValue(m_fields.item(QStringLiteral("idincaricato")).value().toLongLong()));
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_DeleteCommand"));
        return false;
    }
}

void Incaricato_C::PrinterCommand()
{
    try {
        if (!ModuloMain::DatiStudioInseriti())
            throw KvError(-1, QStringLiteral("Per stampare la lista degli incaricati è indispensabile inserire l'anagrafica studio"
                                             " (Menu Lavori di servizio > Anagrafica studio)"));
        PrintRequest stampa = Navigator::current()->PrintObject(QStringLiteral("incaricato_prn"));
        if (!stampa.isValid())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        stampa.Run();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_PrinterCommand"));
    }
}
