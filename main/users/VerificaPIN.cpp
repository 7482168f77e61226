#include "main/users/VerificaPIN.h"
#include "main/firm/CodicePIN_f.h"
#include "main/firm/PinRequest.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/TableRecord.h"
#include "platform/components/PasswordHash.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"

#include <QLabel>
#include <memory>

namespace {

void report(const KvError &error, const QString &source)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(), Utility::ProgramName() + source,
                                     ErrorEntry::Failure, true, 0);
}

Setting &setting(const QString &name)
{
    return CommonApplication::instance().environment().settings()->item(name);
}

// The setting holds the firm record's numeric key; it reaches SQL only as a number.
qint64 idStudio()
{
    const KvValue value = setting(QStringLiteral("IDStudio")).value();
    bool ok = false;
    const qint64 id = value.toString().trimmed().toLongLong(&ok);
    if (!ok && !value.isBlank())
        throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Tipo non corrispondente: IDStudio = ") + value.toString());
    return id;
}

bool principale()
{
    return setting(QStringLiteral("Operatore")).value().toString().trimmed().toUpper() ==
           QStringLiteral("PROFESSIONISTA");
}

} // namespace

namespace Utility {

bool PinVerificato = false;

bool ChiediPIN(const QString &memorizzato)
{
    auto dialog = std::make_unique<CodicePIN_f>();
    dialog->lbl_Firmatario->setText(QStringLiteral("Inserire il codice P.I.N."));
    // The tries are unlimited, as a mistyped PIN only delays the operator.
    for (;;) {
        dialog->exec();
        if (!dialog->Confermato)
            return false;
        if (PasswordHash::verify(memorizzato, dialog->CodicePIN()))
            return true;
        Interaction::instance().msgBox(QStringLiteral("Codice P.I.N. errato!"), Interaction::Information);
        dialog->Confermato = false;
    }
}

bool VerificaPIN()
{
    const QString errore =
        QStringLiteral("Per poter continuare è necessario inserire il codice P.I.N. dal lavoro anagrafica studio!");
    const QString avviso = QStringLiteral("Per poter continuare è necessario inserire il codice P.I.N.") +
                           QStringLiteral("\r\n\r\n") +
                           QStringLiteral("Il P.I.N. è un codice di sicurezza che verrà richiesto ogni volta ") +
                           QStringLiteral("\r\n") +
                           QStringLiteral("che si tenterà di effettuare una registrazione nell'Archivio Unico");
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        auto rows = manager.mainConnection().OpenRecordset(
            QStringLiteral("SELECT RichiestaPinSingolarmente,CodicePIN FROM %1 WHERE idStudio=%2")
                .arg(manager.TableName(QStringLiteral("Studio")))
                .arg(idStudio()),
            2, 0, 100, 0, 0, 0);
        const bool vuoto = rows->eof();
        const QString memorizzato = vuoto ? QString() : rows->value(QStringLiteral("CodicePIN")).toString();
        const KvValue richiesta = vuoto ? KvValue() : rows->value(QStringLiteral("RichiestaPinSingolarmente"));
        rows->Close();

        if (memorizzato.trimmed().isEmpty()) {
            if (!principale())
                throw KvError(ErrorNumbers::UserMessage, errore);
            Interaction::instance().msgBox(avviso, Interaction::Information);
            if (!ModuloMain::ManageInsertPIN())
                throw KvError(ErrorNumbers::UserMessage, errore);
            return true;
        }
        // Only a stored 0 asks once per run; Null counts as another value.
        if (!richiesta.isNull() && richiesta.toLongLong() == 0 && PinVerificato)
            return true;

        if (!ChiediPIN(memorizzato))
            return false;
        PinVerificato = true;
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral(".Utility.VerificaPIN"));
        return false;
    }
}

} // namespace Utility

namespace ModuloMain {

bool ManageInsertPIN()
{
    try {
        bool annullato = false;
        for (;;) {
            const QString pin = RequestInsertPIN(false, annullato).trimmed();
            if (!pin.isEmpty()) {
                TableRecord record;
                record.setTableName(QStringLiteral("Studio"));
                const qint64 id = idStudio();
                if (id != 0) {
                    record.fields().item(QStringLiteral("idStudio")).setValue(id);
                    if (!record.Read(true))
                        throw KvError(ErrorNumbers::AlreadyReported, QString());
                }
                record.fields().item(QStringLiteral("CodicePIN")).setValue(PasswordHash::hash(pin));
                if (!record.Save())
                    throw KvError(ErrorNumbers::AlreadyReported, QString());
                if (id == 0)
                    setting(QStringLiteral("IDStudio")).setValue(record.fields().item(QStringLiteral("idStudio")).value());
                return true;
            }
            if (annullato)
                throw KvError(ErrorNumbers::UserMessage, QStringLiteral("La procedura è stata annullata dall'utente!"));
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral(".ModuloMain.ManageInsertPIN"));
        return false;
    }
}

} // namespace ModuloMain
