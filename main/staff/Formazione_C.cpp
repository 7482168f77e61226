#include "main/staff/Formazione_C.h"
#include "main/controls/DataControl.h"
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

#include <QWidget>

void Formazione_C::report(const KvError &error, const QString &member, bool flag)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".Formazione_C.") + member,
                                     ErrorEntry::Failure, flag, 0);
    if (!flag)
        ErrorReporter::instance().ShowErrors();
}

QString Formazione_C::sqlCommand() const
{
    try {
        return QStringLiteral("Select * from ")
               + CommonApplication::instance().databaseManager().TableName(QStringLiteral("formazione"), -1, 0);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_SqlCommand"), true);
        return QString();
    }
}

void Formazione_C::colonnePiani(DataFields &fields, const char *durata)
{
    fields.Clear();
    // The hours are shown as stored, with their decimal.
    PrestazioniLavoro::AggiungiCampi(fields, {{"idFormazione", "idFormazione", -1, DataField::WholeNumber, DataField::Left},
                                              {"Data", "Data", 1500, DataField::Date, DataField::Left},
                                              {"durata", durata, 1500, DataField::Text, DataField::Right},
                                              {"Descrizione", "Descrizione", 7500, DataField::Text, DataField::Left}});
    fields.item(QStringLiteral("idFormazione")).setKey(true);
}

void Formazione_C::InitMember()
{
    try {
        colonnePiani(m_fields, "Durata h");
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_InitMember"), false);
    }
}

bool Formazione_C::DeleteCommand()
{
    ErrorReporter::instance().Clear();
    if (Interaction::instance().msgBox(QStringLiteral("Si desidera eliminare il piano di formazione selezionato?"),
                                       static_cast<int>(Interaction::YesNo) | Interaction::Exclamation)
        != Interaction::Yes)
        return true;
    try {
        Personale::eliminaInTransazione({"formazione", "formazioneincaricati"}, QStringLiteral("idformazione"),
                                        KvValue(m_fields.item(QStringLiteral("idformazione")).value().toLongLong()));
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_DeleteCommand"), false);
        return false;
    }
}

void Formazione_C::PrinterCommand()
{
    try {
        QWidget *form = Navigator::current()->activeForm();
        auto *adodc = form ? form->findChild<DataControl *>(QStringLiteral("adodc")) : nullptr;
        if (!adodc)
            throw KvError(ErrorNumbers::GenericMessage, QStringLiteral("Nessun elenco di piani di formazione aperto."));
        const KvValue segnalibro = adodc->Bookmark();
        QStringList chiavi;
        for (; !adodc->eof(); adodc->MoveNext()) {
            const QString chiave = QString::number(adodc->value(QStringLiteral("idformazione")).toLongLong());
            if (!chiavi.contains(chiave))
                chiavi << chiave;
        }
        adodc->setBookmark(segnalibro);
        PrintRequest stampa = Navigator::current()->PrintObject(QStringLiteral("formazione_prn"));
        if (!stampa.isValid())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        stampa.parameters()->Add(QStringLiteral("filtro")).setValue(chiavi.join(QLatin1Char(',')));
        stampa.Run();
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_PrinterCommand"), true);
    }
}
