/*
 * Saves a client for both client forms, which pass their record, boxes and own checks in a
 * FormSoggetto. fnSalva makes the refusals and runs the validators and checks, then hands over to
 * fnSaveData, which asks its questions, opens a transaction on the main and on the archive
 * connection, repeats the checks that another workstation may have overturned, and writes.
 * Failures travel as KvError: the step that reports one throws "already reported" with no
 * description, and the outer handlers then only undo and show. The state update runs after the
 * commit, so its failure leaves the saved client in place.
 */
#include "main/clients/ModuloSoggetti.h"
#include "archive_engine/Regarch.h"
#include "main/common/ChangeTracking.h"
#include "main/controls/QXTextBox.h"
#include "main/controls/Richiesta_F.h"
#include "main/users/VerificaPIN.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/TableRecord.h"
#include "platform/common/TransactionManager.h"
#include "platform/components/IOmnigestLink.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/FormBase.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"

namespace {

// Key of the form parameter that marks an opening from the imported-clients grid;
// fnApertoDaOmnigest accepts it even when it holds nothing.
const QString kOmnigestDiff = QStringLiteral("OmnigestDiff");
const QString kConsolidatoAltrove = QStringLiteral("Il soggetto è stato consolidato da un'altra postazione durante il salvataggio: "
                                                   "salvare di nuovo per registrarne la variazione in archivio.");

DatabaseManager &manager()
{
    return CommonApplication::instance().databaseManager();
}

// Throws the error again when it says nothing new: it was shown where it was reported.
void segnala(const ModuloSoggetti::FormSoggetto &form, const KvError &error, const QString &procedure)
{
    // Skips only an "already reported" error without a description, which the throwing step has
    // already recorded; any other error is recorded here under the given procedure.
    if (error.number() != ErrorNumbers::AlreadyReported || !error.description().isEmpty())
        form.report(error, procedure);
}

// The differences handed in by the imported-clients grid change the tax code of a client
// that the archive holds under its stored code.
bool codiceFiscaleConsolidato(const FormBase *base)
{
    // The form base and its fields must exist here even when there are no differences, because
    // idFiscale is read in either case. Callers in a save test fnApertoDaOmnigest first.
    const auto differences = ModuloSoggetti::differenze(base);
    return !ModuloMain::fnCodiceFiscaleModificabile(differences.get(), base->fields()->item(QStringLiteral("idFiscale")).value().toString());
}

void avvisaCodiceFiscaleConsolidato()
{
    Interaction::instance().msgBox(
        QStringLiteral("Il soggetto risulta già consolidato con un codice fiscale diverso.") + QStringLiteral("\r\n\r\n")
            + QStringLiteral("Questa modifica può essere effettuata esclusivamente dalla gestione Identificazione Cliente."),
        Interaction::Exclamation, QStringLiteral("Attenzione!!"));
}

bool fnSaveData(const ModuloSoggetti::FormSoggetto &form)
{
    const bool modifica = form.base->mode() == 1;
    // How far the save got, for the handler below: iniziate means there are transactions to roll
    // back, scritto that the record must forget its save, consolidato that a message is still owed
    // to the operator.
    bool iniziate = false, scritto = false, consolidato = false;
    try {
        DataFields &fields = form.record->fields();
        const int id = static_cast<int>(fields.item(QStringLiteral("IDSoggetto")).value().toLongLong());
        // A client deleted by another workstation since its card was opened: asked before
        // the questions, which read its row, and again under the lock.
        const auto eliminato = [&] {
            if (modifica && !form.record->Exists())
                throw KvError(ErrorNumbers::UserMessage, Navigator::ElementoEliminato);
        };
        eliminato();
        form.sbAssociazioneCampiSganciati();
        // Every question comes before the first transaction level locks the other workstations out.
        bool inArchivio = false, rettifica = false;
        QString dataRettifica;
        std::unique_ptr<_RegarchManager_C> archivio;
        if (modifica) {
            archivio = Regarch::createManager();
            inArchivio = archivio->EsisteSoggetto(id);
            // A False from EsisteSoggetto may also come from a failed call, so the failure is
            // tested before the answer is used.
            if (archivio->lastCallFailed())
                throw KvError(ErrorNumbers::AlreadyReported, QString());
            // The PIN and the date are asked only when the archive holds the client and the form
            // says the change concerns it; otherwise the save goes on without them.
            rettifica = inArchivio && form.verificaSeSalvare();
            if (rettifica && !ModuloSoggetti::fnChiediRettifica(form.form, form.dataIdentificazione->text(), dataRettifica))
                throw KvError(ErrorNumbers::Abandoned, QStringLiteral("Operazione annullata dall'utente"));
        }

        manager().mainTransactions().BeginTrans();
        manager().regarchTransactions().BeginTrans();
        iniziate = true;
        eliminato();
        // Asked again now that no other workstation can save the same client.
        ErrorReporter &errors = ErrorReporter::instance();
        // fnDecidiControlli left the reporter quiet; it is switched back on just for this repeated
        // check.
        errors.setQuiet(false);
        const int presente = form.fnVerificaGiàPresente();
        errors.setQuiet(true);
        // Both bits of 10 (8 and 2) must be set to block. A warning code of 48 gives 48 & 10 = 0
        // and passes.
        if ((presente & 10) == 10)
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        // Consolidated meanwhile by another workstation under its stored tax code: the
        // imported change of that code is refused here too (shown once the lock is released).
        consolidato = ModuloSoggetti::fnApertoDaOmnigest(form.base) && codiceFiscaleConsolidato(form.base);
        if (consolidato)
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        // Registered meanwhile by another workstation: the change must reach the archive,
        // and the PIN and the date are asked only outside the lock, by the next save.
        if (modifica && !inArchivio && form.verificaSeSalvare()) {
            const bool registrato = archivio->EsisteSoggetto(id);
            if (archivio->lastCallFailed())
                throw KvError(ErrorNumbers::AlreadyReported, QString());
            if (registrato)
                throw KvError(ErrorNumbers::UserMessage, kConsolidatoAltrove);
        }
        // Set before the call, so that a Save that fails partway is also undone in the record.
        scritto = true;
        if (!form.record->Save())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        if (!modifica) {
            try {
                // The key is read again from the record, because id was taken before the row was
                // written.
                ModuloSoggetti::fnSegnaNonConsolidato(fields.item(QStringLiteral("IDSoggetto")).value().toLongLong());
            } catch (const KvError &error) {
                form.report(error, QStringLiteral("fnSegnaNonConsolidato"));
                // Already recorded under its own procedure name on the line above, so it goes on
                // with an empty description and is not recorded twice.
                throw KvError(ErrorNumbers::AlreadyReported, QString());
            }
        }
        // True only for a modified client, so archivio has been created and dataRettifica filled
        // in. The archive is changed after the row and inside the same pair of transactions, so a
        // failure here rolls back both.
        if (rettifica) {
            archivio->ModificaSoggetto(id, dataRettifica);
            if (archivio->lastCallFailed())
                throw KvError(ErrorNumbers::AlreadyReported, QString());
        }
        if (form.sbAggiornaCollegati)
            form.sbAggiornaCollegati();
        manager().mainTransactions().CommitTrans();
        manager().regarchTransactions().CommitTrans();
        return true;
    } catch (const KvError &error) {
        segnala(form, error, QStringLiteral("fnSaveData"));
        if (iniziate) {
            manager().mainTransactions().RollbackTrans();
            manager().regarchTransactions().RollbackTrans();
        }
        // The record forgets what was undone, so that the next try writes it again.
        if (scritto)
            form.record->UndoSave();
        // The message box waits for the operator, so it opens only after the rollback.
        if (consolidato)
            avvisaCodiceFiscaleConsolidato();
        ErrorReporter::instance().ShowSaveErrors();
        return false;
    }
}

} // namespace

namespace ModuloSoggetti {

bool fnSalva(const FormSoggetto &form)
{
    ErrorReporter &errors = ErrorReporter::instance();
    try {
        errors.Clear();
        // These two refusals return without an error, since the operator has already had a message
        // or answered a question.
        if (fnApertoDaOmnigest(form.base) && !fnCodiceFiscaleModificabile(form.base))
            return false;
        // State 5 is a binned client. A Yes changes only the record in memory; the new state
        // reaches the table with the record's Save.
        if (form.record->fields().item(QStringLiteral("StatoSoggetto")).value().toLongLong() == 5
            && !fnRecuperaDalCestino(*form.record))
            return false;
        // The validators come before the form's own checks, and a failure stops the save before
        // any question about warnings.
        if (!form.controls->Validate(false))
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        errors.setQuiet(false);
        fnDecidiControlli(form.fnValidazioneDati());

        // Taken before the save because the mode is set to 0 further down, while the state update
        // at the end still needs to know.
        const bool modifica = form.base->mode() == 1;
        if (!fnSaveData(form))
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        // Copied before sbClearFields empties the form, since the key is used again for the state
        // update.
        const KvValue salvato = form.record->fields().item(QStringLiteral("IDSoggetto")).value();
        // The opener of a form run from a descriptor learns the new client's key.
        form.base->setRecordKey(salvato);
        // The form stays open for the next client: a new one, whatever it was opened on.
        form.base->setMode(0);
        form.base->setFields(nullptr);
        // With empty parameters fnApertoDaOmnigest answers False at the next save, so the fields
        // just set to null are not read for idFiscale.
        form.base->setParameters(std::make_shared<ParameterCollection>());
        form.codiceFiscale->setEnabled(true);
        form.sbClearFields();
        form.modifiche->sbAzzeraModifiche();
        if (modifica) {
            try {
                sbAggiornaStatoOmnigest(static_cast<int>(salvato.toLongLong()));
            } catch (const KvError &error) {
                // The client stays saved; only its state is missing.
                form.report(error, QStringLiteral("sbAggiornaStatoOmnigest"));
                errors.ShowSaveErrors();
            }
        }
        return true;
    } catch (const KvError &error) {
        segnala(form, error, QStringLiteral("IFormDataEntry_Save"));
        // An error thrown while the checks run leaves the reporter switched on; it is made quiet
        // again here.
        errors.setQuiet(true);
        errors.ShowSaveErrors();
        return false;
    }
}

bool fnApertoDaOmnigest(const FormBase *base)
{
    if (!base || !base->parameters() || !base->parameters()->contains(kOmnigestDiff))
        return false;
    const Parameter &parameter = base->parameters()->item(kOmnigestDiff);
    // A parameter holding something other than nothing or a differences dictionary does not count
    // as an opening from the grid.
    return parameter.value().isNothing() || parameter.object<ModuloMain::Differences>() != nullptr;
}

std::shared_ptr<ModuloMain::Differences> differenze(const FormBase *base)
{
    if (!base || !base->parameters())
        return nullptr;
    try {
        // A missing key makes item throw; the handler turns that into "no differences".
        return base->parameters()->item(kOmnigestDiff).object<ModuloMain::Differences>();
    } catch (const KvError &) {
        return nullptr;
    }
}

bool fnCodiceFiscaleModificabile(const FormBase *base)
{
    if (!codiceFiscaleConsolidato(base))
        return true;
    avvisaCodiceFiscaleConsolidato();
    return false;
}

bool fnRecuperaDalCestino(TableRecord &record)
{
    if (Interaction::instance().msgBox(QStringLiteral("L'anagrafica risulta 'Cestinata'.") + QStringLiteral("\r\n")
                                           + QStringLiteral("Si desidera recuperarla?"),
                                       static_cast<int>(Interaction::YesNo) + Interaction::Question)
        != Interaction::Yes)
        return false;
    record.fields().item(QStringLiteral("StatoSoggetto")).setValue(2);
    return true;
}

void fnDecidiControlli(int flags)
{
    ErrorReporter &errors = ErrorReporter::instance();
    // Codes are bits joined with OR. 58 (48 + 10) blocks here, whatever else passed; 49 (48 + 1)
    // goes on to the question; 1 goes straight through; 0 ends as abandoned.
    if ((flags & 10) == 10)
        throw KvError(ErrorNumbers::AlreadyReported, QString());
    if ((flags & 48) == 48)
        flags = errors.Answer();
    errors.setQuiet(true);
    errors.Clear();
    if ((flags & 1) != 1)
        throw KvError(ErrorNumbers::Abandoned, QStringLiteral("Operazione annullata dall'utente"));
}

bool fnChiediRettifica(QWidget *owner, const QString &dataIdentificazione, QString &dataRettifica)
{
    if (!Utility::VerificaPIN()) {
        Interaction::instance().doEvents();
        return false;
    }
    CommonUtility &utility = CommonApplication::instance().utility();
    Richiesta_F richiesta(owner);
    richiesta.AttivaControlliData = true;
    // The lower limit must be set before the dialog runs; it is the date shown in the form,
    // converted to the storage format.
    richiesta.DataMinima = utility.DateToStorage(dataIdentificazione);
    richiesta.DescrizioneData = QStringLiteral("Data di Identificazione");
    richiesta.PerfezionaSuggerimento();
    richiesta.setScopo(Richiesta_F::Scopo::Variazione);
    richiesta.exec();
    Interaction::instance().doEvents();
    // The dialog's result is not looked at: a blank date is what counts as a refusal, and
    // dataRettifica is then left untouched.
    const QString data = richiesta.Data_T->text().trimmed();
    if (data.isEmpty())
        return false;
    dataRettifica = utility.DateToStorage(data);
    return true;
}

void fnSegnaNonConsolidato(qint64 id)
{
    // Client 57 gets idSoggettoRegarch = -57. The negative sign keeps it out of the "> 0" test in
    // sbAggiornaStatoOmnigest, so it cannot reach state 4 until that link becomes positive.
    BoundStatement::execute(manager().mainConnection(),
                            QStringLiteral("UPDATE %1 SET idSoggettoRegarch = ? WHERE IDSoggetto = ?")
                                .arg(manager().TableName(QStringLiteral("Soggetto"))),
                            {KvValue(-id), KvValue(id)});
}

void sbAggiornaStatoOmnigest(int idSoggetto)
{
    const QString table = manager().TableName(QStringLiteral("Soggetto"));
    DatabaseConnection &main = manager().mainConnection();
    // The order of the two updates matters: state 2 is given first, then raised to 4 only where
    // the archive link is positive. Reversed, the client would always end at 2.
    if (IOmnigestLink::create()->DatiCompleti(idSoggetto)) {
        BoundStatement::execute(main, QStringLiteral("UPDATE %1 SET StatoSoggetto = 2 WHERE IDSoggetto = ?").arg(table), {KvValue(idSoggetto)});
        BoundStatement::execute(main, QStringLiteral("UPDATE %1 SET StatoSoggetto = 4 WHERE IDSoggetto = ? AND idSoggettoRegarch > 0").arg(table),
                                {KvValue(idSoggetto)});
    } else {
        BoundStatement::execute(main, QStringLiteral("UPDATE %1 SET StatoSoggetto = 3 WHERE IDSoggetto = ?").arg(table), {KvValue(idSoggetto)});
    }
}

QString fnRestituisciAcquisiteDa(int idIdentificazione)
{
    auto rows = BoundStatement::open(manager().regarchConnection(),
                                     QStringLiteral("SELECT Descrizione FROM %1 WHERE IDIdentificazione = ?")
                                         .arg(manager().TableName(QStringLiteral("regarchlckIdentificazione"))),
                                     {KvValue(idIdentificazione)});
    // The text is taken out before the rows are closed; an id without a row gives an empty text
    // rather than an error.
    const QString text = rows->eof() ? QString() : rows->value(QStringLiteral("Descrizione")).toString();
    rows->Close();
    return text;
}

} // namespace ModuloSoggetti
