/*
 * Carries out the archive work for the manager by combining three helpers: one writes persons, one
 * writes registrations and one checks the rows just written. Operations that insert rows take
 * their data from Common's shared working set, which must be loaded beforehand. Exceptions are
 * caught here and left as entries in the error list. No transaction is opened at this level, so
 * the caller has to hold one around a writing call and consult the error list before it commits.
 */
#include "archive_engine/RegarchEngine_C.h"
#include "archive_engine/Common.h"
#include "platform/common/CommonApplication.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"

// The error reporter is set first and outside the try, because the handler reports through it. The
// pointers are borrowed from CommonApplication; if one database object cannot be obtained, the
// pointers after it keep the values they had.
RegarchEngine_C::RegarchEngine_C()
{
    CommonApplication &application = CommonApplication::instance();
    Common::EngineContext &context = Common::context();
    context.errors = &application.errorReporter();
    try {
        context.utility = &application.utility();
        DatabaseManager &databases = application.databaseManager();
        context.databases = &databases;
        context.dialect = &databases.driver().sqlDialect();
        context.regarchTransactions = &databases.regarchTransactions();
        context.regarchConnection = &databases.regarchConnection();
        context.mainTransactions = &databases.mainTransactions();
        context.mainConnection = &databases.mainConnection();
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".RegarchEngine_C.Class_Initialize"));
    }
}

// Emptying the number makes the next SalvaRegistrazione draw a new one, so a split group cannot
// continue under the number of the group before it.
void RegarchEngine_C::setFrazionata(bool frazionata)
{
    m_prestazioni.setFrazionata(frazionata);
    m_prestazioni.setIdProgressivo(QString());
}

void RegarchEngine_C::scriviRighe(int idRettificato, const QString &dataRettifica)
{
    if (!Common::workingSet)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("La prestazione da registrare non è stata letta."));
    Recordset &righe = *Common::workingSet;
    // Only what this registration found stops it: an entry an earlier call left in the
    // list, or an earlier service of the same call, is not its own.
    const int primo = Common::context().errors->count();
    for (; !righe.eof(); righe.MoveNext()) {
        // The same inserisci serves both persons of the row, and the two calls differ only in
        // Common::rowRole. That role is shared state, so it goes back to PlainRow before the
        // service row is written.
        Common::rowRole = Common::ClientRow;
        const int cliente = m_soggetti.inserisci(dataRettifica);
        Common::rowRole = Common::LinkedRow;
        const int collegato = m_soggetti.inserisci(dataRettifica);
        Common::rowRole = Common::PlainRow;
        const int riga = m_prestazioni.inserisci(idRettificato, dataRettifica);
        m_verifica.verificaPrestazione(riga);
        // A failed insert returns 0 and does not throw, so this test is what ends the loop. The
        // persons are checked only once their service has added no error.
        if (Verifica_C::erroriDopo(primo))
            throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("L'operazione non è stata eseguita per gli errori segnalati."));
        m_verifica.verificaSoggetto(cliente);
        m_verifica.verificaSoggetto(collegato);
    }
}

void RegarchEngine_C::SalvaRegistrazione()
{
    try {
        // One number per service; the services of a split group keep the first one's.
        if (m_prestazioni.idProgressivo().isEmpty() || !m_prestazioni.frazionata()) {
            const int failures = Common::failuresReported();
            // Fetched in a statement of its own because numberYear has to be read after it, an
            // order C++ does not promise between two arguments of one call. If the first service
            // of a split group of three gets number 41, the other two find it held and skip this
            // block.
            const QString numero = Common::value(QStringLiteral("pro"));
            m_prestazioni.setIdProgressivo(numero, Common::numberYear);
            // A refused numbering has said why: rows without a number would only add
            // findings about the missing number.
            if (Common::failuresReported() != failures) {
                Common::rowRole = Common::PlainRow;
                return;
            }
        }
        scriviRighe(0, QStringLiteral(":spc8"));
    } catch (...) {
        // The role outlives this call, so each way out of the method puts it back to PlainRow;
        // here that happens before the error is reported.
        Common::rowRole = Common::PlainRow;
        Common::reportCurrent(QStringLiteral(".RegarchEngine_C.salvaRegistrazione"));
    }
    Common::rowRole = Common::PlainRow;
}

void RegarchEngine_C::ModificaPrestazione(int idPrestazioneRegarch, const QString &dataRettifica)
{
    try {
        // Marking comes before writing: the new rows take the same number and year, and marking by
        // those two afterwards would reach them as well.
        m_prestazioni.modifica(idPrestazioneRegarch, dataRettifica);
        scriviRighe(idPrestazioneRegarch, dataRettifica);
    } catch (...) {
        Common::rowRole = Common::PlainRow;
        Common::reportCurrent(QStringLiteral(".RegarchEngine_C.modificaPrestazione"));
    }
    Common::rowRole = Common::PlainRow;
}

void RegarchEngine_C::EliminaPrestazione(int idPrestazioneRegarch, const QString &dataRettifica)
{
    try {
        m_prestazioni.elimina(idPrestazioneRegarch, dataRettifica);
        m_verifica.verificaPrestazione(idPrestazioneRegarch);
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".RegarchEngine_C.eliminaPrestazione"));
    }
}

void RegarchEngine_C::ModificaSoggetto(const QString &dataRettifica)
{
    try {
        // The working set must hold a single person's record here, not the joined set of a
        // registration.
        const int versione = m_soggetti.inserisci(dataRettifica);
        m_verifica.verificaSoggetto(versione);
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".RegarchEngine_C.modificaSoggetto"));
    }
}

void RegarchEngine_C::EliminaSoggetto(int idSoggettoRegarch, const QString &dataRettifica)
{
    try {
        auto soggetto = Common::openMain(
            QStringLiteral("SELECT idCodice,Denominazione FROM :otpregarchSoggetti WHERE idSoggetto=:idSoggettoRegarch "
                           " AND idStato IN(@:TSt_Nuovo@,@:TSt_VariatoNuovo@,@:TSt_VariatoNuovoRagSoc@)"),
            {{QStringLiteral(":idSoggettoRegarch"), QString::number(idSoggettoRegarch)}});
        // The version's id finds the row, but the question is asked with idCodice, the person's
        // code, because links to registrations belong to the person and not to one version.
        if (!m_soggetti.SoggettoEliminabile(soggetto->value(QStringLiteral("idCodice")).toString()))
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Il soggetto ") + soggetto->value(QStringLiteral("Denominazione")).toString()
                                                         + QStringLiteral(" non è eliminabile perchè collegato a prestazioni consolidate!"));
        m_soggetti.elimina(idSoggettoRegarch, dataRettifica);
        m_verifica.verificaSoggetto(idSoggettoRegarch);
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".RegarchEngine_C.eliminaSoggetto"));
    }
}

bool RegarchEngine_C::EsisteSoggetto()
{
    try {
        return m_soggetti.esiste();
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".RegarchEngine_C.esisteSoggetto"));
        // A failure gives the same false as a plain no; the manager's reading tells them apart by
        // counting the failures reported.
        return false;
    }
}

bool RegarchEngine_C::SoggettoEliminabile(const QString &idSoggetto)
{
    try {
        return m_soggetti.SoggettoEliminabile(idSoggetto);
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".RegarchEngine_C.soggettoEliminabile"));
        return false;
    }
}
