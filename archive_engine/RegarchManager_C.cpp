/*
 * Turns the manager's public calls into complete operations on the archive. Writing calls pass
 * through frame, which catches exceptions, while their steps open a transaction, check the current
 * state under the lock, let the engine write, ask about the findings and commit; chiusura rolls
 * back what was left open. Calls that only ask a question mostly go through reading. Manager and
 * engine share Common's working set, operation kind and error list. Findings of a call are those
 * placed after m_primo, the length of that list when the outermost call began; m_depth counts the
 * nesting.
 */
#include "archive_engine/RegarchManager_C.h"
#include "archive_engine/Common.h"
#include "platform/common/CommonUtility.h"
#include "platform/common/DatabaseConnection.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/Interaction.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"

#include <QHash>

namespace {

// Goes with AlreadyReported, where the cause is already in the error list and this text only
// closes the operation.
const QString kNotDone = QStringLiteral("L'operazione sull'archivio non è stata eseguita.");
// giaRegistrata recognises this case by comparing the text of an entry with this constant, so the
// entry must carry it unchanged, without a number or name added.
const QString kAlreadyRegistered =
    QStringLiteral("La prestazione è già stata registrata nell'archivio da un'altra postazione: questa registrazione non è stata eseguita.");
const QString kChangedElsewhere =
    QStringLiteral("La registrazione è stata modificata da un'altra postazione: riaprirla e ripetere la modifica.");
const QString kCancelledElsewhere = QStringLiteral("La registrazione è stata annullata da un'altra postazione.");
// Starts with AND, so it can only be appended to a query that already has a WHERE condition.
const QString kInForce = QStringLiteral(" AND idStato IN(@:TSt_Nuovo@,@:TSt_VariatoNuovo@,@:TSt_VariatoNuovoRagSoc@)");

// registrationSet selects these columns twice, once for each person of a row. One name holds an
// accented letter, which is why they are decoded as UTF-8: read as Latin-1, its two bytes would
// become two characters and the column would not be found.
const char *const kSubjectColumns[] = {
    "DataIdentificazione", "TipoSoggetto", "CodiceFiscale", "PartitaIVA", "Cognome", "Nome", "Denominazione",
    "lnkTipoDocumento", "lnkNaturaGiuridica", "TipoIdentificazione", "AttivitaLavorativa", "AutoritàRilascio",
    "CapResidenza", "ComuneResidenza", "ComuneNascita", "DataRilascio", "DataNascita", "Sesso", "IDSoggetto",
    "IndirizzoResidenza", "NumeroDocumento", "PaeseEsteroResidenza", "ProvinciaResidenza", "DataCostituzione",
    "SiglaProvinciaNascita", "Sigla", "idSoggettoRegarch", "IndirizzoDomicilioSedeLegale", "CAPSedeLegale",
    "ComuneSedeLegale", "PaeseEsteroSedeLegale", "ProvinciaSedeLegale", "SiglaProvinciaSedeLegale",
    "IDRappresentanteLegale"};

// The service with its persons, their titles, their clients (C) and the persons the
// clients act for (L). Made once: the text is the same at every registration.
const QString &registrationSet()
{
    static const QString text = [] {
        QString sql = QStringLiteral(" SELECT P.IDPrestazione, P.Descrizione, P.idValute, P.ImportoEuro, P.DataRegistrazione,"
                                     " P.DataFinePrestazione, P.NumeroRegistrazione");
        for (const char *alias : {"C", "L"})
            for (const char *column : kSubjectColumns)
                sql += QStringLiteral(", %1.%2").arg(QLatin1String(alias), QString::fromUtf8(column));
        // The left joins keep a service that has no detail rows, or a detail without a client, as
        // a row with nulls. Otherwise there is one row per detail: a service with three details
        // gives three rows, which inserisci turns into three archive rows of type 2 when the
        // service is not split.
        sql += QStringLiteral(", D.idCliente, D.idSoggetto AS idRappresentato, T.Codice"
                              " FROM ((((:otpPrestazioni P LEFT JOIN :otpDettaglioPrestazioni D ON P.IDPrestazione = D.IDPrestazione)"
                              " LEFT JOIN :otpTitoloRappresentanza T ON T.IDTitoloRappresentanza = D.IDTitoloRappresentanza)"
                              " LEFT JOIN :otpSoggetto C ON D.IDCliente = C.IDSoggetto)"
                              " LEFT JOIN :otpSoggetto L ON D.IDSoggetto = L.IDSoggetto)"
                              " WHERE P.IDPrestazione = :idPrestazioneAO order by IDDettaglioPrestazione");
        return sql;
    }();
    return text;
}

ErrorReporter &reporter()
{
    // The pointer is filled by the constructor of RegarchEngine_C, so nothing here may run before
    // an engine has been created.
    return *Common::context().errors;
}

// The registration of an archive row (its number in its year), its rows in force.
const QString kGroup = QStringLiteral(" SELECT idPrestazione,idProgressivo,Multipla,idFrazione FROM :otpregarchPrestazioni"
                                      " WHERE idStato IN(@:TSt_Nuovo@,@:TSt_VariatoNuovo@,@:TSt_VariatoNuovoRagSoc@)"
                                      " AND (idProgressivo,AnnoProgressivo)=(SELECT idProgressivo,AnnoProgressivo FROM :otpregarchPrestazioni"
                                      " WHERE idPrestazione=:idPrestazioneRegarch)");

// One archive row of a registration. multipla names the service the row belongs to and stays a
// KvValue, so that it can be compared directly with the value read from the archive.
struct GroupRow
{
    int idPrestazione;
    KvValue multipla;
    int frazione;
};

QList<GroupRow> groupRows(const QString &sqlTemplate, int idPrestazioneRegarch)
{
    // The rows are copied out before the caller goes on, so the caller can write to the same table
    // while it walks the list. The template must select idPrestazione, Multipla and idFrazione.
    QList<GroupRow> rows;
    auto read = Common::openArchive(sqlTemplate, {{QStringLiteral(":idPrestazioneRegarch"), QString::number(idPrestazioneRegarch)}});
    for (; !read->eof(); read->MoveNext())
        rows.append({read->value(QStringLiteral("idPrestazione")).toInt(), read->value(QStringLiteral("Multipla")),
                     read->value(QStringLiteral("idFrazione")).toInt()});
    return rows;
}

// What stops the other services of a call when one of them is refused: the subjects and
// services its findings name, and what the operator can do.
QString bloccoInvio(int first, bool frazionata, qsizetype restanti)
{
    QStringList nomi;
    // Entries are numbered from 1 and first is the count before the call, so with first 2 and a
    // count of 4 the new entries are 3 and 4. The second prefix is the one inserisci puts on the
    // line after its refusal of a duplicate person.
    for (int i = first + 1; i <= reporter().count(); ++i)
        for (const QString &riga : reporter().item(i).description.split(QStringLiteral("\r\n")))
            if ((riga.startsWith(QLatin1String("Soggetto: ")) || riga.startsWith(QLatin1String("Prestazione n.: "))) && !nomi.contains(riga))
                nomi << riga;
    // Empty when no finding names anyone, so the message then shows no empty brackets.
    const QString chi = nomi.isEmpty() ? QString() : QStringLiteral(" (") + nomi.join(QStringLiteral("; ")) + QLatin1Char(')');
    if (frazionata)
        return QStringLiteral("Nessuna prestazione del gruppo frazionato è stata registrata: le prestazioni di un gruppo si registrano "
                              "tutte insieme. Correggere i dati segnalati%1 e consolidare di nuovo il gruppo.")
            .arg(chi);
    // The names go in last because they are free text: a "%1" inside them would be taken for a
    // marker by a later arg. restanti counts the services not yet tried: if the second of five is
    // refused, the loop stops at index 2 and passes 3.
    return QStringLiteral("Nessuna delle prestazioni inviate insieme è stata registrata: una registrazione rifiutata ferma "
                          "l'intero invio, e le prestazioni che la seguono (%1) non sono state controllate. Correggere i dati "
                          "segnalati%2, oppure togliere la spunta alla prestazione rifiutata, e consolidare di nuovo.")
        .arg(restanti)
        .arg(chi);
}

// Whether the only error found since first is that another workstation registered the service.
bool giaRegistrata(int first)
{
    // Warnings are skipped, a single different error gives false, and so does a list without
    // errors, since the flag is set only when the text matches.
    bool registrata = false;
    for (int i = first + 1; i <= reporter().count(); ++i) {
        if (!reporter().item(i).isError())
            continue;
        if (reporter().item(i).description != kAlreadyRegistered)
            return false;
        registrata = true;
    }
    return registrata;
}

// The rows of this program's changes that took registrations out of force, by archive file,
// with the fraction (its position in its registration, 0 for a single) the change went through.
QHash<int, int> &ritirateQui()
{
    // Being static, the memory lasts as long as the program and is shared by its managers. It is
    // keyed by file path because row ids repeat from one archive file to another; the first use of
    // a file creates its empty entry.
    static QHash<QString, QHash<int, int>> righe;
    return righe[Common::context().regarchConnection->filePath()];
}

} // namespace

QList<int> RegarchManager_C::gruppoInVigore(const QList<int> &IDPrestazioni)
{
    QStringList ids;
    for (const int id : IDPrestazioni)
        ids << QString::number(id);
    // Without ids the query would end in "IN ()", so an empty selection is handed back as it came.
    if (ids.isEmpty())
        return IDPrestazioni;
    // Number and date are kept only for the warning about a member that has left the group.
    struct Membro
    {
        int id;
        qint64 frazione;
        QString numero;
        QString data;
    };
    QList<Membro> membri;
    auto letti = Common::openMain(QStringLiteral("SELECT IDPrestazione, Frazione, NumeroRegistrazione, DataRegistrazione FROM :otpPrestazioni"
                                                 " WHERE IDPrestazione IN (")
                                  + ids.join(QLatin1Char(',')) + QLatin1Char(')'));
    for (; !letti->eof(); letti->MoveNext())
        membri.append({letti->field(0).value().toInt(), letti->field(1).value().toLongLong(), letti->field(2).value().toString(),
                       letti->field(3).value().toString()});
    // The group the members still share: a member another workstation has registered is gone
    // from the working register and is the registration's to tell.
    qint64 gruppo = 0;
    // The first selected service still carrying a group decides. When none does, because they were
    // detached or are gone, the selection is returned unchanged and each service is judged by its
    // own registration.
    for (const Membro &membro : std::as_const(membri))
        if (membro.frazione != 0) {
            gruppo = membro.frazione;
            break;
        }
    if (gruppo == 0)
        return IDPrestazioni;
    // The group is read again by its number and not taken from the selection, so a service that
    // joined later comes along. With 10, 11 and 12 selected, 11 now detached and 13 added, the
    // result is 10, 12 and 13, ordered by date and then id, plus a warning about 11.
    QList<int> prestazioni;
    for (auto righe = Common::openMain(QStringLiteral("SELECT IDPrestazione FROM :otpPrestazioni WHERE Frazione = :gruppo"
                                                      " ORDER BY DataRegistrazione, IDPrestazione"),
                                       {{QStringLiteral(":gruppo"), QString::number(gruppo)}});
         !righe->eof(); righe->MoveNext())
        prestazioni << righe->field(0).value().toInt();
    for (const Membro &membro : std::as_const(membri))
        if (membro.frazione != gruppo)
            reporter().Add(ErrorNumbers::EngineWarnings,
                           QStringLiteral("La prestazione n. %1 del %2 non fa più parte del gruppo frazionato: è stata staccata dal gruppo "
                                          "da un'altra postazione dopo la selezione. Il gruppo viene registrato senza di essa; la "
                                          "prestazione resta una prestazione singola, da consolidare a parte.")
                               .arg(membro.numero.trimmed(), Common::context().utility->DateToDisplay(membro.data)),
                           Common::LibraryName, ErrorEntry::Warning);
    return prestazioni;
}

// Runs the steps of one writing call and lets none of their exceptions out. A nested call that
// fails therefore does not interrupt the outer one, which has to notice it through the error list,
// with erroriDopo or askWarnings. m_lastCallFailed is cleared only by the outermost call, so one
// failed member marks the whole group as failed.
bool RegarchManager_C::frame(const QString &suffix, const std::function<void(Call &)> &steps)
{
    // A group's single calls count towards the group's outcome.
    if (m_depth++ == 0) {
        m_lastCallFailed = false;
        m_primo = reporter().count();
        Common::runDatesAsked = m_dateChieste;
    }
    Call call;
    try {
        steps(call);
    } catch (...) {
        // Kept and not reported yet, because chiusura first has to end the operation and roll
        // back.
        call.pending = Common::currentError();
    }
    const bool failed = chiusura(call, suffix);
    if (failed)
        m_lastCallFailed = true;
    if (--m_depth == 0)
        Common::runDatesAsked = false;
    // A question the operator declined before anything began is no failure: nothing was
    // done, and the caller goes on.
    return failed || call.declined;
}

// The flag is set after BeginOperation has returned, so chiusura ends only an operation that
// really began.
void RegarchManager_C::beginOperation(Call &call)
{
    reporter().BeginOperation();
    call.operation = true;
}

void RegarchManager_C::beginTrans(Call &call)
{
    // Work outside the transaction could not be rolled back.
    if (!Common::beginTrans())
        throw KvError(ErrorNumbers::AlreadyReported, kNotDone);
    call.began = true;
}

// began is cleared whether the commit worked or not, so chiusura does not roll back after a failed
// commit; the exception then makes the call count as failed.
void RegarchManager_C::commitTrans(Call &call)
{
    const bool committed = Common::commitTrans();
    call.began = false;
    if (!committed)
        throw KvError(ErrorNumbers::AlreadyReported, kNotDone);
}

// Asks about everything found since the outermost call began, nested calls included. A refusal
// travels as Abandoned with an empty text, and chiusura then clears the findings.
void RegarchManager_C::askWarnings()
{
    if (!m_verifica.vediWarning(m_primo))
        throw KvError(ErrorNumbers::Abandoned, QString());
}

// The lighter counterpart of frame: it opens no transaction or operation and does not count
// towards m_depth. Comparing the failure counts also catches errors the engine reported without
// throwing, which the catch alone would miss.
void RegarchManager_C::reading(const QString &suffix, const std::function<void()> &steps)
{
    // A question fails when the library reported anything while answering it.
    const int failures = Common::failuresReported();
    try {
        steps();
    } catch (...) {
        Common::reportCurrent(suffix);
    }
    m_lastCallFailed = Common::failuresReported() != failures;
}

// Closes a call and tells whether it failed. The order matters: the operation ends first, findings
// of an abandoned call are dropped next, then the transaction is rolled back, and the pending
// error is reported last, even if the rollback itself failed.
bool RegarchManager_C::chiusura(const Call &call, const QString &suffix)
{
    if (call.operation)
        reporter().EndOperation();
    if (!call.pending)
        return false;
    // What the call collected has been shown or declined; what its caller's list held before stays.
    if (call.pending->number() == ErrorNumbers::Abandoned)
        while (reporter().count() > m_primo)
            reporter().Remove(reporter().count());
    if (call.began) {
        try {
            Common::rollbackTrans();
        } catch (...) {
            Common::reportCurrent(suffix);
        }
    }
    Common::report(*call.pending, suffix);
    return true;
}

bool RegarchManager_C::leggiRegistrazioneAO(int idPrestazione, bool copia)
{
    try {
        QString sql = registrationSet();
        const Common::Placeholders servizio{{QStringLiteral(":idPrestazioneAO"), QString::number(idPrestazione)}};
        // For a change, the same query runs on the temporary copy made by RecuperaPrestazione, so
        // the engine sees the same columns in both cases. The replacements act on a local copy of
        // the text, and the person tables stay the real ones. The leading ":otp" keeps the first
        // replacement from touching the name of the detail table.
        if (copia) {
            sql.replace(QLatin1String(":otpPrestazioni"), QLatin1String(":otptmpPrestazioni"));
            sql.replace(QLatin1String(":otpDettaglioPrestazioni"), QLatin1String(":otptmpDettaglioPrestazioni"));
            sql.replace(QLatin1String(":otpTitoloRappresentanza"), QLatin1String(":otptmpTitoloRappresentanza"));
            Common::workingSet = Common::openArchive(sql, servizio);
        } else {
            Common::workingSet = Common::openMain(sql, servizio);
        }
        return true;
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".RegarchManager_C.leggiRegistrazioneAO"));
        return false;
    }
}

// Returns the reason why a row can no longer be changed, or an empty text when it is in force. The
// archive row cannot tell which workstation retired it, so ritirateQui is consulted before the
// change is put down to another one.
QString RegarchManager_C::fuoriVigore(int idPrestazioneRegarch)
{
    auto riga = Common::openArchive(QStringLiteral("SELECT idStato IN(@:TSt_Nuovo@,@:TSt_VariatoNuovo@,@:TSt_VariatoNuovoRagSoc@),"
                                                   " idStato=@:TSt_Eliminato@ FROM :otpregarchPrestazioni WHERE idPrestazione=:idPrestazioneRegarch"),
                                    {{QStringLiteral(":idPrestazioneRegarch"), QString::number(idPrestazioneRegarch)}});
    // A row that is not there at all is the writer's to refuse.
    if (riga->eof() || riga->field(0).value().toInt() != 0)
        return QString();
    // Cancellation is tested first, since its message holds no matter where it was done.
    if (riga->field(1).value().toInt() != 0)
        return kCancelledElsewhere;
    // This program's own change retired it: through another fraction of its group, or from a
    // form still open on the version before.
    if (const auto qui = ritirateQui().constFind(idPrestazioneRegarch); qui != ritirateQui().cend())
        return *qui > 0 ? QStringLiteral("La registrazione è stata modificata da questa postazione, attraverso la frazione %1: "
                                         "riaprirla dall'elenco.")
                              .arg(*qui)
                        : QStringLiteral("La registrazione è stata modificata da questa postazione: riaprirla dall'elenco.");
    return kChangedElsewhere;
}

// Reports the refusal but does not throw, so the caller can still show it with the other findings
// before it gives up.
bool RegarchManager_C::inVigore(int idPrestazioneRegarch, const QString &suffix)
{
    const QString rifiuto = fuoriVigore(idPrestazioneRegarch);
    if (rifiuto.isEmpty())
        return true;
    Common::report(KvError(ErrorNumbers::UserMessage, rifiuto), suffix);
    return false;
}

// Returns how many service rows were deleted, 0 when the service was already gone and -1 when a
// failure was reported. The count of detail rows is not part of the result. Both deletions rely on
// the caller's transaction to stand or fall together.
int RegarchManager_C::eliminaRegistrazioneAO(int idPrestazione)
{
    try {
        const Common::Placeholders servizio{{QStringLiteral(":idPrestazioneAO"), QString::number(idPrestazione)}};
        const int deleted = Common::executeMain(QStringLiteral("DELETE FROM :otpPrestazioni WHERE IDPrestazione=:idPrestazioneAO"), servizio);
        Common::executeMain(QStringLiteral("DELETE FROM :otpDettaglioPrestazioni WHERE IDPrestazione=:idPrestazioneAO"), servizio);
        return deleted;
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".RegarchManager_C.eliminaRegistrazioneAO"));
        return -1;
    }
}

void RegarchManager_C::SalvaRegistrazione(int idPrestazione)
{
    frame(QStringLiteral(".RegarchManager_C.SalvaRegistrazione"), [&](Call &call) {
        Common::operationKind = Common::Registering;
        beginOperation(call);
        // The service is read under the write lock: another workstation may have registered
        // it since this one listed it.
        beginTrans(call);
        // A failed read has already been reported, so only a successful read without rows gets the
        // message that the service was registered elsewhere.
        const bool letta = leggiRegistrazioneAO(idPrestazione, false);
        const bool daRegistrare = letta && Common::hasCurrentRow();
        if (letta && !daRegistrare)
            Common::report(KvError(ErrorNumbers::UserMessage, kAlreadyRegistered), QStringLiteral(".RegarchManager_C.SalvaRegistrazione"));
        if (daRegistrare)
            m_engine.SalvaRegistrazione();
        if (m_vediWarningSingolo)
            askWarnings();
        // The deletion comes after askWarnings, so a single registration the operator declines
        // never gets this far. It must remove exactly one row: -1 has been reported already, and 0
        // means that someone else took the service.
        if (daRegistrare) {
            // A registration whose working service stays, or was already gone, would be registered twice.
            const int deleted = eliminaRegistrazioneAO(idPrestazione);
            if (deleted < 0)
                throw KvError(ErrorNumbers::AlreadyReported, kNotDone);
            if (deleted != 1)
                throw KvError(ErrorNumbers::UserMessage, kAlreadyRegistered);
        }
        commitTrans(call);
    });
}

void RegarchManager_C::SalvaRegistrazioni(const QList<int> &IDPrestazioni, bool frazionata)
{
    frame(QStringLiteral(".RegarchManager_C.SalvaRegistrazioni"), [&](Call &call) {
        Common::operationKind = Common::Registering;
        beginOperation(call);
        // Must come before the loop: it empties the number held, so the first service draws one
        // and the rest of a split group reuse it.
        m_engine.setFrazionata(frazionata);
        beginTrans(call);
        // The single calls below stay silent, and the operator is asked once for the whole list.
        m_vediWarningSingolo = false;
        // The call is one transaction: once a service is refused none is registered, and
        // the services after it would only be refused for its findings. The operator is
        // told which registration stops the others and what to do.
        const int first = reporter().count();
        // The group as the working register holds it now, under the lock.
        const QList<int> prestazioni = frazionata ? gruppoInVigore(IDPrestazioni) : IDPrestazioni;
        for (qsizetype i = 0; i < prestazioni.size(); ++i) {
            // Tested at the start of each turn, so a refusal of the last service adds no blocking
            // message: there is nothing left to stop.
            if (Verifica_C::erroriDopo(first)) {
                // Registered by another workstation meanwhile: the whole group went with it,
                // and nothing is left to correct.
                if (!(frazionata && giaRegistrata(first)))
                    reporter().Add(ErrorNumbers::UserMessage, bloccoInvio(first, frazionata, prestazioni.size() - i), Common::LibraryName);
                break;
            }
            SalvaRegistrazione(prestazioni.at(i));
        }
        askWarnings();
        commitTrans(call);
    });
    // Stands outside the steps because frame holds their exceptions back, so the flag is restored
    // after a failed call too.
    m_vediWarningSingolo = true;
}

bool RegarchManager_C::ConfermaDateConsolidamento(const QList<int> &IDPrestazioni)
{
    bool conferma = false;
    reading(QStringLiteral(".RegarchManager_C.ConfermaDateConsolidamento"), [&] {
        QStringList ids;
        for (const int id : IDPrestazioni)
            ids << QString::number(id);
        if (ids.isEmpty()) {
            conferma = true;
            return;
        }
        // Dates are yyyymmdd text, so the smallest text is the earliest day: 20240115 comes before
        // 20240203. The GLOB pattern matches a value with a character other than a digit, and NOT
        // drops such values.
        const KvValue prima = Common::openMain(QStringLiteral("SELECT MIN(DataRegistrazione) FROM :otpPrestazioni WHERE IDPrestazione IN (")
                                               + ids.join(QLatin1Char(','))
                                               // A malformed date is refused by its own registration, compared with nothing.
                                               + QStringLiteral(") AND length(DataRegistrazione) = 8 AND DataRegistrazione NOT GLOB '*[^0-9]*'"))
                                  ->field(0)
                                  .value();
        // MIN yields null when no well-formed date is left; there is then nothing to ask and the
        // answer is yes.
        conferma = !prima.hasValue() || prima.toString().trimmed().isEmpty() || m_verifica.confermaDateCiclo(prima.toString());
    });
    // Remembered for the calls that follow: frame passes it to Common::runDatesAsked while an
    // outermost call runs. A failed reading does not count as a confirmation.
    m_dateChieste = conferma && !m_lastCallFailed;
    return m_dateChieste;
}

// Makes an editable copy of one archived service in the temporary tables and returns its id, or 0
// on failure. ModificaPrestazione later reads the rows to write from that copy.
int RegarchManager_C::RecuperaPrestazione(int idPrestazioneRegarch)
{
    int copia = 0;
    const bool failed = frame(QStringLiteral(".RegarchManager_C.RecuperaRegistrazione"), [&](Call &call) {
        DatabaseManager &databases = *Common::context().databases;
        databases.CreateTempTable(QStringLiteral("Prestazioni"), QStringLiteral("tmpPrestazioni"), true);
        databases.CreateTempTable(QStringLiteral("DettaglioPrestazioni"), QStringLiteral("tmpDettaglioPrestazioni"), true);
        databases.CreateTempTable(QStringLiteral("TitoloRappresentanza"), QStringLiteral("tmpTitoloRappresentanza"), true);
        // The tables are emptied because the copy's id is found below with MAX, which would pick
        // up an earlier copy with a higher id.
        for (const char *table : {"tmpPrestazioni", "tmpDettaglioPrestazioni", "tmpTitoloRappresentanza"})
            databases.tempConnection().Execute(QStringLiteral("DELETE FROM ") + QLatin1String(table), 0, 0);
        beginTrans(call);
        // Changed or cancelled by another workstation since it was listed here.
        if (const QString rifiuto = fuoriVigore(idPrestazioneRegarch); !rifiuto.isEmpty())
            throw KvError(ErrorNumbers::UserMessage, rifiuto);
        // A row without its year cannot tell its registration's rows from another year's.
        Prestazioni_C::registrazione(idPrestazioneRegarch);

        // The copy takes the service's Multipla as its id, so that the rows a rectification
        // writes from it keep the Multipla of the versions before them.
        const Common::Placeholder regarch{QStringLiteral(":idPrestazioneRegarch"), QString::number(idPrestazioneRegarch)};
        const KvValue multipla =
            Common::openArchive(QStringLiteral("SELECT Multipla FROM :otpregarchPrestazioni WHERE idPrestazione=:idPrestazioneRegarch"),
                                {regarch})
                ->field(0)
                .value();
        // A null Multipla has to stop here: SQL never finds null equal to anything, so the
        // comparison below would match no row at all.
        if (!multipla.hasValue())
            throw KvError(94, QStringLiteral("Uso non valido di Null"));
        // Number and year alone would take in the other services of a split group; adding Multipla
        // narrows the rows to the persons of this one service.
        const QString stessaPrestazione =
            QStringLiteral(" WHERE idStato IN(@:TSt_Nuovo@,@:TSt_VariatoNuovo@,@:TSt_VariatoNuovoRagSoc@)"
                           " AND (idProgressivo,AnnoProgressivo,Multipla)=(SELECT idProgressivo,AnnoProgressivo,Multipla"
                           " FROM :otpregarchPrestazioni WHERE idPrestazione=:idPrestazioneRegarch)");
        // The rows of one service repeat its data for each person, so one is enough. An amount of
        // 0 becomes an undetermined amount: importoindeterminato 1 and currency 0. An amount of
        // 150 keeps 0 in that field and the currency id found through Sigla.
        Common::executeArchive(
            QStringLiteral("INSERT INTO :otptmpPrestazioni (IDPrestazione,DataRegistrazione,Descrizione,idValute,importoindeterminato,"
                           "ImportoEuro,DataFinePrestazione) SELECT :idPrestazione,Data,Descrizione,iif(importo=0,0,idValute) as idvalute,"
                           "iif(importo=0,1,0) as importoindeterminato,Importo,DataFinePrestazione FROM :otpregarchPrestazioni"
                           " LEFT JOIN :otplckValute ON lckValute.Sigla=regarchPrestazioni.Divisa")
                + stessaPrestazione + QStringLiteral(" LIMIT 1"),
            {regarch, {QStringLiteral(":idPrestazione"), QString::number(multipla.toLongLong())}});

        const KvValue servizio = Common::openArchive(QStringLiteral("SELECT MAX(idPrestazione) AS ID FROM :otptmpPrestazioni"))->field(0).value();
        // MAX is null when the insert above found no row in force, so an empty copy is refused
        // instead of being returned as id 0.
        if (!servizio.hasValue())
            throw KvError(94, QStringLiteral("Uso non valido di Null"));
        const int idCopia = servizio.toInt();

        // One person's link as stored in the archive, kept as text because an absent person is
        // written there as a blank.
        struct Persona
        {
            QString codice;
            QString cliente;
            QString soggetto;
        };
        QList<Persona> persone;
        auto righe = Common::openArchive(QStringLiteral(" SELECT DISTINCT CodiceLegame,idCliente,idSoggetto FROM :otpregarchPrestazioni")
                                             + stessaPrestazione,
                                         {regarch});
        for (; !righe->eof(); righe->MoveNext())
            persone.append({righe->value(QStringLiteral("CodiceLegame")).toString(), righe->value(QStringLiteral("idCliente")).toString(),
                            righe->value(QStringLiteral("idSoggetto")).toString()});
        // Each link gets a title row of its own, and identity is read at once because the next
        // insert would replace it. The ids pass through Val, which makes a blank 0. Fifteen digits
        // are asked for because the default of six would write 1234567 as 1.23457e+06.
        for (const Persona &persona : persone) {
            Common::executeArchive(QStringLiteral("INSERT INTO :otptmpTitoloRappresentanza (Codice,Descrizione,Documentazione)VALUES(@:Codice@,' ',' ')"),
                                   {{QStringLiteral(":Codice"), persona.codice}});
            const int titolo = Common::identity();
            Common::executeArchive(QStringLiteral("INSERT INTO :otptmpDettaglioPrestazioni(idPrestazione,idTitoloRappresentanza,idCliente,idSoggetto)"
                                                  "VALUES(:idCopia,:idTitolo,:idClienteCopia,:idSoggettoCopia)"),
                                   {{QStringLiteral(":idCopia"), QString::number(idCopia)},
                                    {QStringLiteral(":idTitolo"), QString::number(titolo)},
                                    {QStringLiteral(":idClienteCopia"), QString::number(Common::Val(persona.cliente), 'g', 15)},
                                    {QStringLiteral(":idSoggettoCopia"), QString::number(Common::Val(persona.soggetto), 'g', 15)}});
        }
        commitTrans(call);
        // Set only after the commit, so a call that fails at an earlier step still returns 0.
        copia = idCopia;
    });
    return failed ? 0 : copia;
}

// Notes which rows the coming change will retire. It must run before they are marked, because
// kGroup finds only rows in force. The list stays pending in m_ritirande until the change has been
// committed.
void RegarchManager_C::ricordaRitirate(int idPrestazioneRegarch)
{
    // The fraction the change went through, by its position among the group's fractions.
    const QList<GroupRow> gruppo = groupRows(kGroup + QStringLiteral(" ORDER BY idFrazione"), idPrestazioneRegarch);
    QList<int> frazioni;
    int attraverso = 0;
    for (const GroupRow &riga : gruppo) {
        if (riga.frazione > 0 && !frazioni.contains(riga.frazione))
            frazioni << riga.frazione;
        if (riga.idPrestazione == idPrestazioneRegarch && riga.frazione > 0)
            attraverso = riga.frazione;
    }
    m_ritirande.clear();
    // The position is counted among the distinct fractions, not taken from the stored value: with
    // fractions 4, 5 and 6, a change through 5 gives 2. For an unsplit registration indexOf finds
    // nothing and returns -1, so the result is 0.
    for (const GroupRow &riga : gruppo)
        m_ritirande.insert(riga.idPrestazione, static_cast<int>(frazioni.indexOf(attraverso) + 1));
}

void RegarchManager_C::ModificaPrestazione(int idPrestazioneAO, int idPrestazioneRegarch, const QString &DataRettifica)
{
    // Inside ModificaFrazionata the depth is already 1, and the list that method has prepared must
    // survive.
    if (m_depth == 0)
        m_ritirande.clear();
    const bool failed = frame(QStringLiteral(".RegarchManager_C.ModificaPrestazione"), [&](Call &call) {
        Common::operationKind = Common::Changing;
        beginOperation(call);
        beginTrans(call);
        // Read under the write lock: another workstation may have changed the registration
        // since this one made its editing copy.
        const bool daModificare = inVigore(idPrestazioneRegarch, QStringLiteral(".RegarchManager_C.ModificaPrestazione"));
        if (daModificare) {
            // Within the steps a depth of 1 means the outermost call; when nested,
            // ModificaFrazionata has already recorded the rows.
            if (m_depth == 1)
                ricordaRitirate(idPrestazioneRegarch);
            leggiRegistrazioneAO(idPrestazioneAO, true);
            m_engine.ModificaPrestazione(idPrestazioneRegarch, DataRettifica);
        }
        if (m_vediWarningSingolo)
            askWarnings();
        // Thrown only after the refusal has been shown, so that nothing is committed for a
        // registration that is no longer in force.
        if (!daModificare)
            throw KvError(ErrorNumbers::AlreadyReported, kNotDone);
        commitTrans(call);
    });
    // The depth is back to 0 only after an outermost call, so a nested change leaves publishing to
    // its caller. Rows enter ritirateQui after the commit, since a rolled-back change retired
    // nothing.
    if (m_depth == 0 && !failed)
        ritirateQui().insert(m_ritirande);
}

// Changes one service of a split group and keeps the group whole. The nested change retires the
// entire registration and writes only the changed service again; the other services are then
// copied from their retired rows, and the fractions are numbered anew from 1.
void RegarchManager_C::ModificaFrazionata(int idPrestazioneAO, int idPrestazioneRegarch, const QString &DataRettifica)
{
    m_ritirande.clear();
    const bool failed = frame(QStringLiteral(".RegarchManager_C.ModificaFrazionata"), [&](Call &call) {
        Common::operationKind = Common::Changing;
        beginOperation(call);
        beginTrans(call);
        // The group is read under the write lock, from the version still in force.
        if (!inVigore(idPrestazioneRegarch, QStringLiteral(".RegarchManager_C.ModificaFrazionata"))) {
            askWarnings();
            throw KvError(ErrorNumbers::AlreadyReported, kNotDone);
        }
        // Read before the nested change: afterwards the old rows are out of force and kGroup would
        // no longer return them.
        const QList<GroupRow> gruppo = groupRows(kGroup + QStringLiteral(" ORDER BY idFrazione"), idPrestazioneRegarch);
        ricordaRitirate(idPrestazioneRegarch);
        const KvValue multipla =
            Common::openArchive(QStringLiteral("SELECT Multipla FROM :otpregarchPrestazioni where idPrestazione=:idPrestazioneRegarch"),
                                {{QStringLiteral(":idPrestazioneRegarch"), QString::number(idPrestazioneRegarch)}})
                ->field(0)
                .value();
        m_vediWarningSingolo = false;
        ModificaPrestazione(idPrestazioneAO, idPrestazioneRegarch, DataRettifica);

        // With one-person services at fractions 1, 2 and 3 and a change to the second, the first
        // and third are restated as 1 and 2, and the changed one is left for the next loop, which
        // gives it 3.
        int frazione = 1;
        for (const GroupRow &riga : gruppo) {
            // The rows of the changed service are skipped, the other persons of that service
            // included, because the nested change has already written them.
            if (riga.idPrestazione == idPrestazioneRegarch || riga.multipla == multipla)
                continue;
            // The other services of the group are stated again unchanged, end date included.
            Common::executeArchive(
                QStringLiteral("INSERT INTO :otpregarchPrestazioni (Data, DataFinePrestazione, DataRettifica, Descrizione, Divisa, "
                               "idCliente, idFrazione, idProgressivo, idProfessionista, idRettificato, idSoggetto, idStato, idStudio, "
                               "Importo, TipoRegistrazione, CodiceLegame, Multipla, AnnoProgressivo) SELECT Data, DataFinePrestazione, @:DataRettifica@, "
                               "Descrizione, Divisa, idCliente, :idFrazione, idProgressivo, idProfessionista, :idRettificato, idSoggetto, "
                               "@:TSt_VariatoNuovo@, idStudio, Importo, TipoRegistrazione, CodiceLegame, Multipla, AnnoProgressivo "
                               "FROM :otpregarchPrestazioni WHERE idPrestazione=:idRiga"),
                {{QStringLiteral(":idRiga"), QString::number(riga.idPrestazione)},
                 {QStringLiteral(":DataRettifica"), DataRettifica},
                 {QStringLiteral(":idFrazione"), QString::number(frazione)},
                 {QStringLiteral(":idRettificato"), QString::number(idPrestazioneRegarch)}});
            ++frazione;
        }
        // The new rows are those written with fraction 0. The retired id still finds them, because
        // kGroup looks up number and year from that row whatever its state. TipoRegistrazione
        // becomes 1, the value inserisci gives to a fraction.
        for (const GroupRow &riga : groupRows(kGroup + QStringLiteral(" AND idFrazione=0"), idPrestazioneRegarch)) {
            Common::executeArchive(
                QStringLiteral("UPDATE :otpregarchPrestazioni SET idFrazione=:idFrazione, TipoRegistrazione=1 WHERE idPrestazione=:idPrestazione"),
                {{QStringLiteral(":idFrazione"), QString::number(frazione)},
                 {QStringLiteral(":idPrestazione"), QString::number(riga.idPrestazione)}});
            ++frazione;
        }
        askWarnings();
        commitTrans(call);
    });
    m_vediWarningSingolo = true;
    if (!failed)
        ritirateQui().insert(m_ritirande);
}

// Cancels the whole registration, since the engine marks by number and year: naming one fraction
// takes the others with it, hence the question for type 1. Returns true only when the cancellation
// was carried out.
bool RegarchManager_C::EliminaPrestazione(int idPrestazioneRegarch, const QString &DataRettifica)
{
    return !frame(QStringLiteral(".RegarchManager_C.EliminaPrestazione"), [&](Call &call) {
        Common::operationKind = Common::Cancelling;
        const KvValue tipo =
            Common::openMain(QStringLiteral("SELECT TipoRegistrazione FROM :otpregarchPrestazioni WHERE IDPrestazione=:idPrestazioneRegarch"),
                             {{QStringLiteral(":idPrestazioneRegarch"), QString::number(idPrestazioneRegarch)}})
                ->field(0)
                .value();
        // Asked before the transaction begins, so no lock is held while the box waits for an
        // answer.
        if (tipo.toInt() == 1
            && Interaction::instance().msgBox(QStringLiteral("Tutte le frazionate collegate a questa saranno eliminate!\r\nSi desidera proseguire?"),
                                              static_cast<int>(Interaction::YesNo) + Interaction::Exclamation + Interaction::DefaultButton2,
                                              Common::LibraryName)
                   != Interaction::Yes) {
            // Makes frame return true, and this method false, without marking the last call as
            // failed.
            call.declined = true;
            return;
        }
        beginOperation(call);
        beginTrans(call);
        // Another workstation may have changed or cancelled it since it was listed here.
        if (inVigore(idPrestazioneRegarch, QStringLiteral(".RegarchManager_C.EliminaPrestazione")))
            m_engine.EliminaPrestazione(idPrestazioneRegarch, DataRettifica);
        askWarnings();
        commitTrans(call);
    });
}

void RegarchManager_C::ModificaSoggetto(int idSoggettoAO, const QString &DataRettifica)
{
    frame(QStringLiteral(".RegarchManager_C.ModificaSoggetto"), [&](Call &call) {
        Common::operationKind = Common::Changing;
        beginOperation(call);
        beginTrans(call);
        // The engine takes the person's data from this shared set, so it has to be loaded before
        // the call.
        Common::workingSet = Common::openMain(QStringLiteral("SELECT * FROM :otpSoggetto WHERE IDSoggetto=:idSoggettoAO"),
                                              {{QStringLiteral(":idSoggettoAO"), QString::number(idSoggettoAO)}});
        m_engine.ModificaSoggetto(DataRettifica);
        askWarnings();
        commitTrans(call);
    });
}

void RegarchManager_C::EliminaSoggetto(int idSoggettoAO, const QString &DataRettifica)
{
    frame(QStringLiteral(".RegarchManager_C.EliminaSoggetto"), [&](Call &call) {
        Common::operationKind = Common::Cancelling;
        beginOperation(call);
        beginTrans(call);
        // The working register knows the person by code, the archive by version: the code leads to
        // the version in force, and that version's id is what gets retired.
        const int versione = Common::openMain(QStringLiteral("SELECT idSoggetto FROM :otpregarchSoggetti WHERE idCodice=@:id@") + kInForce,
                                              {{QStringLiteral(":id"), QString::number(idSoggettoAO)}})
                                 ->value(QStringLiteral("idSoggetto"))
                                 .toInt();
        m_engine.EliminaSoggetto(versione, DataRettifica);
        askWarnings();
        commitTrans(call);
    });
}

bool RegarchManager_C::EsisteSoggetto(int idSoggettoAO)
{
    bool esiste = false;
    reading(QStringLiteral(".RegarchManager_C.EsisteSoggetto"), [&] {
        Common::workingSet = Common::openMain(QStringLiteral("SELECT * FROM :otpSoggetto WHERE idSoggetto=:idSoggettoAO"),
                                              {{QStringLiteral(":idSoggettoAO"), QString::number(idSoggettoAO)}});
        // The answer stays false when the reading fails, so a caller has to look at the outcome of
        // the last call to tell an error from a person who is not there.
        esiste = m_engine.EsisteSoggetto();
    });
    return esiste;
}

bool RegarchManager_C::SoggettoEliminabile(int idSoggettoAO)
{
    bool eliminabile = false;
    reading(QStringLiteral(".RegarchManager_C.SoggettoEliminabile"), [&] {
        // The code is read from the version in force before the engine is asked, so the question
        // concerns the person as the archive holds it now.
        const QString codice = Common::openMain(QStringLiteral("SELECT idCodice FROM :otpregarchSoggetti WHERE idCodice=@:id@ ") + kInForce,
                                                {{QStringLiteral(":id"), QString::number(idSoggettoAO)}})
                                   ->field(0)
                                   .value()
                                   .toString();
        eliminabile = m_engine.SoggettoEliminabile(codice);
    });
    return eliminabile;
}
